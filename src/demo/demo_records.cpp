/*
 * Lays out each feed record type as a fixed-width line. Every build function opens a RecordBuilder
 * with the two-letter kind, data kubun, make date and total length, writes each field at a fixed
 * offset, and returns the finished record from release. Race-keyed records write the key through
 * key() and continue at offset 28. The odds records share oddsHeader, and the pair and triple odds
 * records place every combination at the slot its odds_index function gives, so a combination's
 * position does not depend on the field size. A value of -1 in an odds or ninki field leaves that
 * field unwritten.
 */
#include "demo/demo_records.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/records/odds_index.h"
#include "demo/record_builder.h"

namespace velbrook::demo {

// The field positions below are this generator's own, written from the record layouts rather
// than taken from the readers in core/records. They stay that way on purpose: the demo tests read
// these records back through the readers, so an offset wrong on either side shows as a mismatch
// instead of being copied into both.

namespace {

// Pair and triple odds records have slots for 18 horse numbers; higher numbers are never written.
constexpr int kHorses = 18;

// Every race-keyed record writes the key the same way. The fields after it start at offset 28.
void key(RecordBuilder& b, const RaceKeyData& k) { b.raceKey(k.date, k.baba, k.kaiji, k.nichi, k.race); }

// Odds in tenths: -1 blank, 0 cancelled (dashes), else zero-padded and capped at the field.
void oddsField(RecordBuilder& b, int pos, int value, int len) {
    if (value < 0) return;
    if (value == 0) {
        b.ascii(pos, std::string(static_cast<std::size_t>(len), '-'), len);
        return;
    }
    // cap becomes 10^len, so a value with more digits than the field is written as all nines; with
    // len 4, 12345 becomes 9999.
    long long cap = 1;
    for (int i = 0; i < len; ++i) cap *= 10;
    b.num(pos, std::min<long long>(value, cap - 1), len);
}

// Same blank and dash rules as oddsField, but the value goes to num without a cap.
void ninkiField(RecordBuilder& b, int pos, int value, int len) {
    if (value < 0) return;
    if (value == 0) {
        b.ascii(pos, std::string(static_cast<std::size_t>(len), '-'), len);
        return;
    }
    b.num(pos, value, len);
}

// Any index outside v reads as -1, which the field writers leave blank.
int at(const std::vector<int>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(i)] : -1;
}

// An outer index out of range also reads as -1.
int at2(const std::vector<std::vector<int>>& v, int a, int b) {
    if (a < 0 || a >= static_cast<int>(v.size())) return -1;
    return at(v[static_cast<std::size_t>(a)], b);
}

// Shared head of the O records: key, announcement time, registered and starter counts and sale
// flag, ending at offset 40.
void oddsHeader(RecordBuilder& b, const OddsData& d) {
    key(b, d.key);
    b.ascii(28, d.happyo, 8);
    b.num(36, d.torokuTosu, 2);
    b.num(38, d.syussoTosu, 2);
    b.ch(40, d.saleFlag);
}

// Writes up to count entries, each entryLen wide: kumi text, a 9-digit pay, then ninki. Extra
// entries are dropped and absent ones leave their slots unwritten. Example: base 103 and entryLen
// 13 put the second entry's kumi at 116 and its pay at 118.
void payEntries(RecordBuilder& b, const std::vector<PayEntry>& entries, int base, int count, int entryLen, int kumiLen,
                int ninkiLen) {
    for (int i = 0; i < count && i < static_cast<int>(entries.size()); ++i) {
        const auto& e = entries[static_cast<std::size_t>(i)];
        int pos = base + entryLen * i;
        b.ascii(pos, e.kumi, kumiLen);
        b.num(pos + kumiLen, e.pay, 9);
        b.num(pos + kumiLen + 9, e.ninki, ninkiLen);
    }
}

// Six counts written back to back, each width digits.
void chakuBlock(RecordBuilder& b, int pos, const std::array<int, 6>& c, int width) {
    for (int i = 0; i < 6; ++i) b.num(pos + width * i, c[static_cast<std::size_t>(i)], width);
}

}  // namespace

std::string RaceKeyData::key() const {
    char buf[16];
    // Race 7 becomes "07", so the key has a fixed width for any race below 100.
    std::snprintf(buf, sizeof buf, "%02d", race);
    return date + baba + buf;
}

std::string buildRA(const RaData& d) {
    RecordBuilder b("RA", d.dataKubun, d.makeDate, 1272);
    key(b, d.key);
    b.ascii(28, d.youbi, 1);
    b.text(33, d.hondai, 60);
    b.text(573, d.ryakusyo10, 20);
    b.text(593, d.ryakusyo6, 12);
    b.text(605, d.ryakusyo3, 6);
    b.num(612, d.kai, 3);
    b.ch(615, d.grade);
    b.ascii(617, d.syubetu, 2);
    b.ascii(619, d.kigo, 3);
    b.ascii(622, d.jyuryo, 1);
    // Five joken codes, 3 digits apart.
    for (int i = 0; i < 5; ++i) b.num(623 + 3 * i, d.joken[static_cast<std::size_t>(i)], 3);
    b.num(698, d.kyori, 4);
    b.ascii(706, d.trackCd, 2);
    // Seven prize amounts, 8 digits apart.
    for (int i = 0; i < 7; ++i) b.num(714 + 8 * i, d.honsyokin[static_cast<std::size_t>(i)], 8);
    b.ascii(874, d.hassoTime, 4);
    b.num(882, d.torokuTosu, 2);
    b.num(884, d.syussoTosu, 2);
    b.num(886, d.nyusenTosu, 2);
    b.ch(888, d.tenko);
    b.ch(889, d.siba);
    b.ch(890, d.dirt);
    return b.release();
}

std::string buildSE(const SeData& d) {
    RecordBuilder b("SE", d.dataKubun, d.makeDate, 555);
    key(b, d.key);
    b.num(28, d.wak, 1);
    b.num(29, d.umaban, 2);
    b.ascii(31, d.ketto, 10);
    b.text(41, d.bamei, 36);
    b.ascii(77, d.umaKigo, 2);
    b.ch(79, d.sex);
    b.ch(80, '1');
    b.ascii(81, d.keiro, 2);
    b.num(83, d.age, 2);
    b.ch(85, d.tozai);
    b.ascii(86, d.chokCode, 5);
    b.text(91, d.chokRyaku, 8);
    b.ascii(99, d.banusiCode, 6);
    b.text(105, d.banusiName, 64);
    b.text(169, d.fukusyoku, 60);
    b.num(289, d.futan, 3);
    // A futanBefore of 0 leaves the field blank.
    if (d.futanBefore > 0) b.num(292, d.futanBefore, 3);
    b.ch(295, d.blinker ? '1' : '0');
    b.ascii(297, d.kisiCode, 5);
    b.ascii(302, d.kisiCodeBefore, 5);
    b.text(307, d.kisiRyaku, 8);
    b.text(315, d.kisiRyakuBefore, 8);
    b.ch(323, d.minarai);
    b.ch(324, d.minaraiBefore);
    // Weight and change are written only when weighed. A difference of 999 is written as it
    // stands, and others are right-aligned in three places, so 4 becomes "  4". A negative zogenSa
    // leaves the difference blank.
    if (d.batai > 0) {
        b.num(325, d.batai, 3);
        b.ch(328, d.zogenFugo);
        if (d.zogenSa >= 0) {
            std::string sa = d.zogenSa == 999 ? "999" : std::to_string(d.zogenSa);
            b.ascii(329, std::string(3 - std::min<std::size_t>(3, sa.size()), ' ') + sa, 3);
        }
    }
    b.ch(332, d.ijo);
    b.num(333, d.nyusen, 2);
    b.num(335, d.kakutei, 2);
    b.ch(337, '0');
    b.ch(338, '0');
    b.num(339, d.time, 4);
    b.ascii(343, d.chakusa, 3);
    for (int i = 0; i < 4; ++i) b.num(352 + 2 * i, d.corner[static_cast<std::size_t>(i)], 2);
    // Capped at 9999 to fit four digits.
    if (d.odds >= 0) b.num(360, std::min(d.odds, 9999), 4);
    if (d.ninki >= 0) b.num(364, d.ninki, 2);
    b.num(366, d.honsyokin, 8);
    b.num(374, d.fukasyokin, 8);
    if (d.haronL3 > 0) b.num(391, d.haronL3, 3);
    // Three horses' ketto and name, each block 46 apart.
    for (int i = 0; i < 3; ++i) {
        b.ascii(394 + 46 * i, d.chakuKetto[static_cast<std::size_t>(i)], 10);
        b.text(404 + 46 * i, d.chakuName[static_cast<std::size_t>(i)], 36);
    }
    // 9999 means no time difference and leaves the field blank. Otherwise a sign goes first, then
    // the magnitude capped at 999.
    if (d.timeDiff != 9999) {
        b.ch(532, d.timeDiff < 0 ? '-' : '+');
        b.num(533, std::min(std::abs(d.timeDiff), 999), 3);
    }
    // The data-mining block is written, with its flag '1', only when a predicted time exists.
    if (d.dmTime > 0) {
        b.ch(537, '1');
        b.num(538, d.dmTime, 5);
        b.num(543, d.dmGosaP, 4);
        b.num(547, d.dmGosaM, 4);
        b.num(551, d.dmRank, 2);
    }
    b.ch(553, d.kyakusitu);
    return b.release();
}

std::string buildHR(const HrData& d) {
    RecordBuilder b("HR", d.dataKubun, d.makeDate, 719);
    key(b, d.key);
    b.num(28, d.torokuTosu, 2);
    b.num(30, d.syussoTosu, 2);
    b.ascii(32, "000000000", 9);
    b.ascii(41, "000000000", 9);
    // A zero char among the 28 horse flags becomes '0', so every place is filled.
    for (int i = 0; i < 9; ++i) b.ch(50 + i, d.henkan[static_cast<std::size_t>(i)]);
    for (int i = 0; i < 28; ++i) {
        char c = d.henkanUma[static_cast<std::size_t>(i)];
        b.ch(59 + i, c ? c : '0');
    }
    b.ascii(87, "00000000", 8);
    b.ascii(95, "00000000", 8);
    // Each block starts where the last ends: 103 + 3*13 = 142, 142 + 5*13 = 207, and 246 + 3*16 =
    // 294.
    payEntries(b, d.tan, 103, 3, 13, 2, 2);
    payEntries(b, d.fuk, 142, 5, 13, 2, 2);
    payEntries(b, d.wak, 207, 3, 13, 2, 2);
    payEntries(b, d.uma, 246, 3, 16, 4, 3);
    payEntries(b, d.wide, 294, 7, 16, 4, 3);
    payEntries(b, d.tan2, 454, 6, 16, 4, 3);
    payEntries(b, d.fuk3, 550, 3, 18, 6, 3);
    payEntries(b, d.tan3, 604, 6, 19, 6, 4);
    return b.release();
}

std::string buildO1(const OddsData& d) {
    RecordBuilder b("O1", d.dataKubun, d.makeDate, 962);
    oddsHeader(b, d);
    b.ch(41, d.saleFlag);
    // The flag at 42 copies saleFlag only with 9 or more registered, else '0'. The one at 43 is
    // '3' with 8 or more registered, else '2'.
    b.ch(42, d.torokuTosu >= 9 ? d.saleFlag : '0');
    b.ch(43, d.torokuTosu >= 8 ? '3' : '2');
    // Per horse: number, tan and ninki in 8-char slots from 44, and the fuk low/high band and
    // ninki in 12-char slots from 268. Numbers above 28 are not written.
    for (int h = 1; h <= d.torokuTosu && h <= 28; ++h) {
        int pos = 44 + 8 * (h - 1);
        b.num(pos, h, 2);
        oddsField(b, pos + 2, at(d.tan, h - 1), 4);
        ninkiField(b, pos + 6, at(d.tanNinki, h - 1), 2);
        int fpos = 268 + 12 * (h - 1);
        b.num(fpos, h, 2);
        oddsField(b, fpos + 2, at(d.fukLow, h - 1), 4);
        oddsField(b, fpos + 6, at(d.fukHigh, h - 1), 4);
        ninkiField(b, fpos + 10, at(d.fukNinki, h - 1), 2);
    }
    // Frame pairs a<=c are written only up to min(8, torokuTosu) and only with 9 or more
    // registered. Negative values are skipped, and each slot is 9 chars from 604 at its WakIndex.
    int maxWak = std::min(8, d.torokuTosu);
    for (int a = 1; a <= 8; ++a) {
        for (int c = a; c <= 8; ++c) {
            if (a > maxWak || c > maxWak) continue;
            int v = d.wak[static_cast<std::size_t>(a)][static_cast<std::size_t>(c)];
            if (v < 0 || d.torokuTosu < 9) continue;
            int pos = 604 + 9 * (WakIndex(a, c) - 1);
            b.num(pos, a, 1);
            b.num(pos + 1, c, 1);
            oddsField(b, pos + 2, v, 5);
            ninkiField(b, pos + 7, d.wakNinki[static_cast<std::size_t>(a)][static_cast<std::size_t>(c)], 2);
        }
    }
    // Vote totals, 11 digits each.
    b.num(928, d.votesTan, 11);
    b.num(939, d.votesFuk, 11);
    b.num(950, d.votesWak, 11);
    return b.release();
}

namespace {

// Each pair a-c takes entryLen chars at 41 + entryLen*(index-1): the two 2-digit numbers, then
// what fill writes from pos+4. ordered walks every a≠c and places it by ExactaIndex; otherwise
// only a<c, by PairIndex. Pairs with a number above torokuTosu stay unwritten.
template <typename Fill>
std::string pairKind(const char* kind, const OddsData& d, int length, int entryLen, bool ordered, int votesPos,
                     long long votes, Fill fill) {
    RecordBuilder b(kind, d.dataKubun, d.makeDate, static_cast<std::size_t>(length));
    oddsHeader(b, d);
    for (int a = 1; a <= kHorses; ++a) {
        for (int c = ordered ? 1 : a + 1; c <= kHorses; ++c) {
            if (a == c || a > d.torokuTosu || c > d.torokuTosu) continue;
            int idx = ordered ? ExactaIndex(a, c) : PairIndex(a, c);
            int pos = 41 + entryLen * (idx - 1);
            b.num(pos, a, 2);
            b.num(pos + 2, c, 2);
            fill(b, pos + 4, a, c);
        }
    }
    b.num(votesPos, votes, 11);
    return b.release();
}

}  // namespace

std::string buildO2(const OddsData& d) {
    // Entry of 13 = 4 for the numbers, 6 for the odds, 3 for the ninki.
    return pairKind("O2", d, 2042, 13, false, 2030, d.votesUma, [&](RecordBuilder& b, int pos, int a, int c) {
        oddsField(b, pos, at2(d.uma, a, c), 6);
        ninkiField(b, pos + 6, at2(d.umaNinki, a, c), 3);
    });
}

std::string buildO3(const OddsData& d) {
    // Entry of 17 = 4 for the numbers, 5 for the low, 5 for the high, 3 for the ninki.
    return pairKind("O3", d, 2654, 17, false, 2642, d.votesWide, [&](RecordBuilder& b, int pos, int a, int c) {
        oddsField(b, pos, at2(d.wideLow, a, c), 5);
        oddsField(b, pos + 5, at2(d.wideHigh, a, c), 5);
        ninkiField(b, pos + 10, at2(d.wideNinki, a, c), 3);
    });
}

std::string buildO4(const OddsData& d) {
    // Ordered pairs, so both a-c and c-a get slots.
    return pairKind("O4", d, 4031, 13, true, 4019, d.votesTan2, [&](RecordBuilder& b, int pos, int a, int c) {
        oddsField(b, pos, at2(d.tan2, a, c), 6);
        ninkiField(b, pos + 6, at2(d.tan2Ninki, a, c), 3);
    });
}

// Triples a<c<e take 15-char slots from 41. The value vectors are indexed by the TrioIndex itself,
// while the slot uses index-1.
std::string buildO5(const OddsData& d) {
    RecordBuilder b("O5", d.dataKubun, d.makeDate, 12293);
    oddsHeader(b, d);
    int n = std::min(d.torokuTosu, kHorses);
    for (int a = 1; a <= n; ++a) {
        for (int c = a + 1; c <= n; ++c) {
            for (int e = c + 1; e <= n; ++e) {
                int idx = TrioIndex(a, c, e);
                int pos = 41 + 15 * (idx - 1);
                b.num(pos, a, 2);
                b.num(pos + 2, c, 2);
                b.num(pos + 4, e, 2);
                oddsField(b, pos + 6, at(d.fuk3, idx), 6);
                ninkiField(b, pos + 12, at(d.fuk3Ninki, idx), 3);
            }
        }
    }
    b.num(12281, d.votesFuk3, 11);
    return b.release();
}

// Every ordered triple of distinct numbers takes a 17-char slot: 6 for the numbers, 7 for the
// odds, 4 for the ninki.
std::string buildO6(const OddsData& d) {
    RecordBuilder b("O6", d.dataKubun, d.makeDate, 83285);
    oddsHeader(b, d);
    int n = std::min(d.torokuTosu, kHorses);
    for (int a = 1; a <= n; ++a) {
        for (int c = 1; c <= n; ++c) {
            for (int e = 1; e <= n; ++e) {
                if (a == c || a == e || c == e) continue;
                int idx = TrifectaIndex(a, c, e);
                int pos = 41 + 17 * (idx - 1);
                b.num(pos, a, 2);
                b.num(pos + 2, c, 2);
                b.num(pos + 4, e, 2);
                oddsField(b, pos + 6, at(d.tan3, idx), 7);
                ninkiField(b, pos + 13, at(d.tan3Ninki, idx), 4);
            }
        }
    }
    b.num(83273, d.votesTan3, 11);
    return b.release();
}

std::string buildUM(const UmData& d) {
    RecordBuilder b("UM", d.dataKubun, d.makeDate, 1577);
    b.ascii(12, d.ketto, 10);
    b.ch(22, '0');
    b.ascii(23, d.makeDate, 8);
    b.ascii(39, d.birthDate, 8);
    b.text(47, d.bamei, 36);
    b.text(83, d.bameiKana, 36);
    b.ch(179, '1');
    b.ascii(199, d.umaKigo, 2);
    b.ch(201, d.sex);
    b.ch(202, d.hinsyu);
    b.ascii(203, d.keiro, 2);
    // Fourteen ancestors, number and name, each block 44 apart.
    for (int i = 0; i < 14; ++i) {
        b.ascii(205 + 44 * i, d.ancestorNo[static_cast<std::size_t>(i)], 8);
        b.text(213 + 44 * i, d.ancestorName[static_cast<std::size_t>(i)], 36);
    }
    b.ch(821, d.tozai);
    b.ascii(822, d.chokCode, 5);
    b.text(827, d.chokRyaku, 8);
    b.ascii(855, d.breederCode, 6);
    b.text(861, d.breeder, 70);
    b.text(931, d.sanchi, 20);
    b.ascii(951, d.banusiCode, 6);
    b.text(957, d.banusi, 64);
    b.num(1021, d.honsyoHeichi, 9);
    b.num(1030, d.honsyoSyogai, 9);
    // The field at 1039 gets a tenth of honsyoHeichi, and the one at 1048 a zero.
    b.num(1039, d.honsyoHeichi / 10, 9);
    b.num(1048, 0, 9);
    b.num(1057, d.syutokuHeichi, 9);
    b.num(1066, d.syutokuSyogai, 9);
    chakuBlock(b, 1075, d.chakuSogo, 3);
    chakuBlock(b, 1093, d.chakuSogo, 3);  // central races only: the same counts
    for (int t = 0; t < 7; ++t) chakuBlock(b, 1111 + 18 * t, d.chakuBaba[static_cast<std::size_t>(t)], 3);
    for (int g = 0; g < 12; ++g) chakuBlock(b, 1237 + 18 * g, d.chakuJotai[static_cast<std::size_t>(g)], 3);
    for (int k = 0; k < 6; ++k) chakuBlock(b, 1453 + 18 * k, d.chakuKyori[static_cast<std::size_t>(k)], 3);
    for (int s = 0; s < 4; ++s) b.num(1561 + 3 * s, d.kyakusitu[static_cast<std::size_t>(s)], 3);
    // Total of the six counts, capped at 999 to fit three digits.
    b.num(1573,
          std::min(d.chakuSogo[0] + d.chakuSogo[1] + d.chakuSogo[2] + d.chakuSogo[3] + d.chakuSogo[4] + d.chakuSogo[5],
                   999),
          3);
    return b.release();
}

namespace {

// KS and CH share this layout and differ only in length and in the positions passed in. Only KS
// gets the chok fields. Up to three jusyo blocks are written 163 apart, then the chaku blocks for
// indexes 0, 1 and 2.
std::string buildPerson(const char* kind, const PersonData& d, std::size_t length, int kanaPos, int tozaiPos,
                        int jusyoBase, int honnenPos, int zennenPos, int ruikeiPos) {
    RecordBuilder b(kind, d.dataKubun, d.makeDate, length);
    b.ascii(12, d.code, 5);
    b.ch(17, '0');
    b.ascii(18, d.makeDate, 8);
    b.ascii(34, d.birthDate, 8);
    b.text(42, d.name, 34);
    b.text(kanaPos, d.kanaMyoji, 15);
    b.text(kanaPos + 15, d.kanaName, 15);
    b.text(kanaPos + 30, d.ryaku, 8);
    b.ch(tozaiPos, d.tozai);
    b.text(tozaiPos + 1, d.syotai, 20);
    if (std::string(kind) == "KS") {
        b.ascii(252, d.chokCode, 5);
        b.text(257, d.chokRyaku, 8);
    }
    for (std::size_t i = 0; i < d.jusyo.size() && i < 3; ++i) {
        int pos = jusyoBase + 163 * static_cast<int>(i);
        const auto& j = d.jusyo[i];
        b.ascii(pos, j.date, 8);
        b.text(pos + 76, j.ryakusyo10, 20);
        b.text(pos + 127, j.bamei, 36);
    }
    chakuBlock(b, honnenPos, d.chaku[0], 6);
    chakuBlock(b, zennenPos, d.chaku[1], 6);
    chakuBlock(b, ruikeiPos, d.chaku[2], 6);
    return b.release();
}

}  // namespace

std::string buildKS(const PersonData& d) { return buildPerson("KS", d, 4173, 110, 231, 527, 1060, 2112, 3164); }

std::string buildCH(const PersonData& d) { return buildPerson("CH", d, 3862, 76, 195, 216, 749, 1801, 2853); }

std::string buildBN(const BnData& d) {
    RecordBuilder b("BN", d.dataKubun, d.makeDate, 477);
    b.ascii(12, d.code, 6);
    b.text(18, d.name, 64);
    // The same name is written at both 18 and 82.
    b.text(82, d.name, 64);
    b.text(146, d.kana, 50);
    b.text(296, d.fukusyoku, 60);
    // Two yearly blocks, 60 apart: year, two prize amounts, then six counts.
    for (int y = 0; y < 2; ++y) {
        int base = 356 + 60 * y;
        b.num(base, d.setYear[static_cast<std::size_t>(y)], 4);
        b.num(base + 4, d.honsyokin[static_cast<std::size_t>(y)], 10);
        b.num(base + 14, d.fukasyokin[static_cast<std::size_t>(y)], 10);
        chakuBlock(b, base + 24, d.chaku[static_cast<std::size_t>(y)], 6);
    }
    return b.release();
}

std::string buildRC(const RcData& d) {
    RecordBuilder b("RC", d.dataKubun, d.makeDate, 501);
    // recInfoKubun at 12 pushes the key fields one place later, so they are written one by one
    // instead of through key().
    b.ch(12, d.recInfoKubun);
    b.ascii(13, d.key.date, 8);
    b.ascii(21, d.key.baba, 2);
    b.num(23, d.key.kaiji, 2);
    b.num(25, d.key.nichi, 2);
    b.num(27, d.key.race, 2);
    b.num(96, d.kyori, 4);
    b.ascii(100, d.trackCd, 2);
    b.ch(102, d.recKubun);
    b.num(103, d.recTime, 4);
    // Up to three holders, each block 130 apart.
    for (std::size_t i = 0; i < d.holders.size() && i < 3; ++i) {
        int pos = 110 + 130 * static_cast<int>(i);
        const auto& h = d.holders[i];
        b.ascii(pos, h.ketto, 10);
        b.text(pos + 10, h.bamei, 36);
        b.num(pos + 88, h.futan, 3);
        b.text(pos + 96, h.kisi, 34);
    }
    return b.release();
}

std::string buildHC(const HcData& d) {
    // Data kubun is always '1', and there is no race key, only date, time and ketto.
    RecordBuilder b("HC", '1', d.makeDate, 60);
    b.ch(12, d.tresen);
    b.ascii(13, d.date, 8);
    b.ascii(21, d.time, 4);
    b.ascii(25, d.ketto, 10);
    b.num(35, d.haron4, 4);
    b.num(39, d.lap4, 3);
    b.num(42, d.haron3, 4);
    b.num(46, d.lap3, 3);
    b.num(49, d.haron2, 4);
    b.num(53, d.lap2, 3);
    b.num(56, d.lap1, 3);
    return b.release();
}

std::string buildTK(const TkData& d) {
    RecordBuilder b("TK", d.dataKubun, d.makeDate, 21657);
    key(b, d.key);
    b.text(33, d.hondai, 60);
    b.text(573, d.ryakusyo10, 20);
    b.text(593, d.ryakusyo6, 12);
    b.ch(615, d.grade);
    b.ascii(617, d.syubetu, 2);
    b.num(634, d.jokenYoungest, 3);
    b.num(637, d.kyori, 4);
    b.ascii(641, d.trackCd, 2);
    // The entry count, then up to 300 entries of 70 chars from 656; a futan of 0 leaves that field
    // blank.
    b.num(653, static_cast<long long>(d.entries.size()), 3);
    for (std::size_t i = 0; i < d.entries.size() && i < 300; ++i) {
        const auto& e = d.entries[i];
        int pos = 656 + 70 * static_cast<int>(i);
        b.num(pos, e.no, 3);
        b.ascii(pos + 3, e.ketto, 10);
        b.text(pos + 13, e.bamei, 36);
        b.ascii(pos + 49, e.umaKigo, 2);
        b.ch(pos + 51, e.sex);
        b.ch(pos + 52, e.tozai);
        b.ascii(pos + 53, e.chokCode, 5);
        b.text(pos + 58, e.chokRyaku, 8);
        if (e.futan > 0) b.num(pos + 66, e.futan, 3);
        b.ch(pos + 69, e.koryu);
    }
    return b.release();
}

std::string buildWH(const WhData& d) {
    RecordBuilder b("WH", '1', d.makeDate, 847);
    key(b, d.key);
    b.ascii(28, d.happyo, 8);
    // Up to 18 entries of 45 chars from 36. The weight change is right-aligned the same way as in
    // the SE record.
    for (std::size_t i = 0; i < d.entries.size() && i < 18; ++i) {
        const auto& e = d.entries[i];
        int pos = 36 + 45 * static_cast<int>(i);
        b.num(pos, e.umaban, 2);
        b.text(pos + 2, e.bamei, 36);
        b.num(pos + 38, e.batai, 3);
        b.ch(pos + 41, e.fugo);
        std::string sa = e.sa == 999 ? "999" : std::to_string(e.sa);
        b.ascii(pos + 42, std::string(3 - std::min<std::size_t>(3, sa.size()), ' ') + sa, 3);
    }
    return b.release();
}

std::string buildDM(const DmData& d) {
    RecordBuilder b("DM", d.dataKubun, d.makeDate, 303);
    key(b, d.key);
    b.ascii(28, d.makeTime, 4);
    // Up to 18 entries of 15 chars from 32.
    for (std::size_t i = 0; i < d.entries.size() && i < 18; ++i) {
        const auto& e = d.entries[i];
        int pos = 32 + 15 * static_cast<int>(i);
        b.num(pos, e.umaban, 2);
        b.num(pos + 2, e.time, 5);
        b.num(pos + 7, e.gosaP, 4);
        b.num(pos + 11, e.gosaM, 4);
    }
    return b.release();
}

std::string buildWE(const WeData& d) {
    RecordBuilder b("WE", '1', d.makeDate, 42);
    // Keyed by date, track, kaiji and nichi with no race number, followed by the current
    // conditions and then the ones before the change.
    b.ascii(12, d.key.date, 8);
    b.ascii(20, d.key.baba, 2);
    b.num(22, d.key.kaiji, 2);
    b.num(24, d.key.nichi, 2);
    b.ascii(26, d.happyo, 8);
    b.ch(34, d.henko);
    b.ch(35, d.tenko);
    b.ch(36, d.siba);
    b.ch(37, d.dirt);
    b.ch(38, d.tenkoBefore);
    b.ch(39, d.sibaBefore);
    b.ch(40, d.dirtBefore);
    return b.release();
}

std::string buildAV(const AvData& d) {
    RecordBuilder b("AV", d.dataKubun, d.makeDate, 78);
    key(b, d.key);
    b.ascii(28, d.happyo, 8);
    b.num(36, d.umaban, 2);
    b.text(38, d.bamei, 36);
    // The three characters at 74 are always "000".
    b.ascii(74, "000", 3);
    return b.release();
}

std::string buildJC(const JcData& d) {
    RecordBuilder b("JC", '1', d.makeDate, 161);
    key(b, d.key);
    b.ascii(28, d.happyo, 8);
    b.num(36, d.umaban, 2);
    b.text(38, d.bamei, 36);
    // The new futan, jockey and minarai come first, then the values before the change.
    b.num(74, d.futan, 3);
    b.ascii(77, d.kisiCode, 5);
    b.text(82, d.kisi, 34);
    b.ch(116, d.minarai);
    b.num(117, d.futanBefore, 3);
    b.ascii(120, d.kisiCodeBefore, 5);
    b.text(125, d.kisiBefore, 34);
    b.ch(159, d.minaraiBefore);
    return b.release();
}

std::string buildTC(const TcData& d) {
    RecordBuilder b("TC", '1', d.makeDate, 45);
    key(b, d.key);
    b.ascii(28, d.happyo, 8);
    // New post time, then the one before the change.
    b.ascii(36, d.hassoTime, 4);
    b.ascii(40, d.hassoTimeBefore, 4);
    return b.release();
}

std::string buildCC(const CcData& d) {
    RecordBuilder b("CC", '1', d.makeDate, 50);
    key(b, d.key);
    b.ascii(28, d.happyo, 8);
    // New distance and track, then the ones before, then the reason.
    b.num(36, d.kyori, 4);
    b.ascii(40, d.trackCd, 2);
    b.num(42, d.kyoriBefore, 4);
    b.ascii(46, d.trackCdBefore, 2);
    b.ch(48, d.jiyu);
    return b.release();
}

}  // namespace velbrook::demo
