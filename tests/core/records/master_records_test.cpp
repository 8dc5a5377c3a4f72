/*
 * Tests for the fixed-width record readers: horse, jockey, trainer and owner masters, race record
 * times, hill gallop times and special registrations. Each test builds a record with RecordBuilder
 * at 1-based byte positions, then either hands it to setBytes or writes it to a TempDir file and
 * opens that file. The accessors are then checked against the values written. Layout helpers put
 * every value at the positions of one layout, so reading with the wrong table gives a visible
 * mismatch. The last test checks, for every kind, which record an open keeps and that a failed
 * open leaves the loaded record in place.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/records/jv_kisi.h"
#include "core/records/jv_rec.h"
#include "core/records/jv_slop.h"
#include "core/records/jv_tok.h"
#include "core/records/jv_uma.h"
#include "core/records/v_banusi.h"
#include "core/text/fixed_width.h"
#include "support/record_builder.h"
#include "support/temp_dir.h"

namespace velbrook {
namespace {

using test::RecordBuilder;
using test::TempDir;

// ---------------------------------------------------------------------------------------------
// Horse master: the older 1,577-byte layout and the current 1,609-byte layout.

// Every field of a UM record a test sets, written at the positions of one layout.
struct UmaValues {
    std::string ketto = "2019104567";
    std::string birth = "20190415";
    // Filled by sampleUma: 14 ancestor numbers and names, one per ancestor index 1..14.
    std::string ancestorNo[14];
    std::string ancestorName[14];
    std::string breeder = "ノーザンファーム";
    std::string sanchi = "安平町";
    std::string banusi = "サンデーレーシング";
    // Prize totals are stored as nine digits, and expectUma expects only the first seven back, so
    // "001234500" reads as "0012345".
    std::string honsyoHeiti = "001234500";
    std::string honsyoSyogai = "000000000";
    std::string syutokuHeichi = "000987600";
    std::string syutokuSyogai = "000000100";
};

// Builds the values for one horse; noDigits is the ancestor number width of the layout, 8 for the
// older one and 10 for the current one.
UmaValues sampleUma(const std::string& tag, int noDigits) {
    UmaValues v;
    for (int i = 0; i < 14; ++i) {
        // The number depends only on the tag's UTF-8 byte length, so "旧", "新" and "前" all give the
        // same numbers. For example, i = 2 with a 3-byte tag gives 1000002225, which keeps 8
        // digits as "00002225". Only the names tell records apart.
        std::string no = std::to_string(1000000000LL + i * 1111 + tag.size());
        v.ancestorNo[i] = no.substr(no.size() - static_cast<std::size_t>(noDigits));
        v.ancestorName[i] = tag + "祖先" + std::to_string(i + 1);
    }
    return v;
}

// Counts are written as "c" + row letter + column digit ("a11" ... ) so a misplaced read shows.
std::string countText(int table, int row, int col) {
    // Three characters, one for each byte of the 3-byte count fields: a table letter, a row letter
    // and a column digit. For example, countText(1, 3, 2) is "Bc2".
    return std::string(1, static_cast<char>('A' + table)) + static_cast<char>('a' + row - 1) +
           static_cast<char>('0' + col);
}

// Older layout: ancestors every 44 bytes, with an 8-byte number at 205 and the name at 213. The
// breeder field runs from 861 to 931, 70 bytes. The count tables follow: 6 totals at 1075, 7 track
// rows of 18 bytes at 1111, 12 condition rows at 1237, 6 distance rows at 1453 and 4 style cells
// at 1561.
std::string oldUma(const UmaValues& v) {
    RecordBuilder b("UM", 1577);
    // Byte 3 and the creation date at 4 come first, then the pedigree number at 12 and the birth
    // date at 39. These are the same in both layouts.
    b.put(3, "1").put(4, "20240110").put(12, v.ketto).put(39, v.birth);
    for (int i = 1; i <= 14; ++i) {
        b.put(205 + 44 * (i - 1), v.ancestorNo[i - 1]);
        b.text(213 + 44 * (i - 1), v.ancestorName[i - 1]);
    }
    b.text(861, v.breeder).text(931, v.sanchi).text(957, v.banusi);
    b.put(1021, v.honsyoHeiti).put(1030, v.honsyoSyogai).put(1057, v.syutokuHeichi).put(1066, v.syutokuSyogai);
    for (int c = 1; c <= 6; ++c) b.put(1075 + 3 * (c - 1), countText(0, 1, c));
    for (int t = 1; t <= 7; ++t)
        for (int c = 1; c <= 6; ++c) b.put(1111 + 18 * (t - 1) + 3 * (c - 1), countText(1, t, c));
    for (int g = 1; g <= 12; ++g)
        for (int c = 1; c <= 6; ++c) b.put(1237 + 18 * (g - 1) + 3 * (c - 1), countText(2, g, c));
    for (int k = 1; k <= 6; ++k)
        for (int c = 1; c <= 6; ++c) b.put(1453 + 18 * (k - 1) + 3 * (c - 1), countText(3, k, c));
    for (int s = 1; s <= 4; ++s) b.put(1561 + 3 * (s - 1), countText(4, 1, s));
    return b;
}

// Current layout: ancestors every 46 bytes, with a 10-byte number at 205 and the name at 215. An
// 8-byte breeder code comes before a 72-byte breeder name. Every field from the prize totals on
// sits 32 bytes later than in the older layout (1053 against 1021), which matches the 32-byte
// length difference.
std::string newUma(const UmaValues& v) {
    RecordBuilder b("UM", 1609);
    b.put(3, "1").put(4, "20240110").put(12, v.ketto).put(39, v.birth);
    for (int i = 1; i <= 14; ++i) {
        b.put(205 + 46 * (i - 1), v.ancestorNo[i - 1]);
        b.text(215 + 46 * (i - 1), v.ancestorName[i - 1]);
    }
    b.put(883, "01234567");  // breeder code before the name
    b.text(891, v.breeder).text(963, v.sanchi).text(989, v.banusi);
    b.put(1053, v.honsyoHeiti).put(1062, v.honsyoSyogai).put(1089, v.syutokuHeichi).put(1098, v.syutokuSyogai);
    for (int c = 1; c <= 6; ++c) b.put(1107 + 3 * (c - 1), countText(0, 1, c));
    for (int t = 1; t <= 7; ++t)
        for (int c = 1; c <= 6; ++c) b.put(1143 + 18 * (t - 1) + 3 * (c - 1), countText(1, t, c));
    for (int g = 1; g <= 12; ++g)
        for (int c = 1; c <= 6; ++c) b.put(1269 + 18 * (g - 1) + 3 * (c - 1), countText(2, g, c));
    for (int k = 1; k <= 6; ++k)
        for (int c = 1; c <= 6; ++c) b.put(1485 + 18 * (k - 1) + 3 * (c - 1), countText(3, k, c));
    for (int s = 1; s <= 4; ++s) b.put(1593 + 3 * (s - 1), countText(4, 1, s));
    return b;
}

// A stored text padded with spaces to its field width, as the members return it.
std::string padded(const std::string& utf8, int width) {
    // Widths count record bytes as SjisLen measures them, not UTF-8 bytes. So "安平町" in a 20-byte
    // field gets as many spaces as SjisLen leaves under 20.
    return utf8 + std::string(static_cast<std::size_t>(width - SjisLen(utf8)), ' ');
}

// Checks every member of a loaded UM record against the values written.
void expectUma(const JvUma& u, const UmaValues& v, int noWidth, int breederWidth) {
    EXPECT_EQ(u.KettoNo(), v.ketto);
    EXPECT_EQ(u.BirthDateYear(), "2019");
    EXPECT_EQ(u.BirthDay(), "2019/04/15");
    EXPECT_EQ(u.LuckeyNumber(), 4);  // 2+0+1+9+0+4+1+5 = 22 -> 4
    for (int i = 1; i <= 14; ++i) {
        EXPECT_EQ(u.KettoHansyokuNo(i), v.ancestorNo[i - 1]) << i;
        // Ancestor names come back at their full 36-byte width, trailing spaces kept.
        EXPECT_EQ(u.KettoBamei(i), padded(v.ancestorName[i - 1], 36)) << i;  // not trimmed
    }
    // The ancestor number width follows the layout that was loaded, which shows which table the
    // reader picked.
    EXPECT_EQ(u.KettoHansyokuNo(1).size(), static_cast<std::size_t>(noWidth));
    EXPECT_EQ(u.Breeder(), padded(v.breeder, breederWidth));
    EXPECT_EQ(u.Sanchi(), padded(v.sanchi, 20));
    EXPECT_EQ(u.Banusi(), padded(v.banusi, 64));
    EXPECT_EQ(u.RuikeiHonsyoHeiti(), "0012345");
    EXPECT_EQ(u.RuikeiHonsyoSyogai(), "0000000");
    EXPECT_EQ(u.RuikeiSyutokuHeichi(), "0009876");
    EXPECT_EQ(u.RuikeiSyutokuSyogai(), "0000001");
    for (int c = 1; c <= 6; ++c) {
        // Each count accessor must return the exact cell text, so a stride or base off by one cell
        // gives a different letter or digit.
        EXPECT_EQ(u.ChakuSogo(c), countText(0, 1, c));
        for (int t = 1; t <= 7; ++t) EXPECT_EQ(u.ChakuBaba(t, c), countText(1, t, c)) << t << "," << c;
        for (int g = 1; g <= 12; ++g) EXPECT_EQ(u.ChakuJotai(g, c), countText(2, g, c)) << g << "," << c;
        for (int k = 1; k <= 6; ++k) EXPECT_EQ(u.ChakuKyori(k, c), countText(3, k, c)) << k << "," << c;
    }
    for (int s = 1; s <= 4; ++s) EXPECT_EQ(u.Kyakusitu(s), countText(4, 1, s));
}

// Each file holds a leading "前" record and then the tested one. The checks expect the second, last
// record to be loaded.
TEST(JvUma, ReadsBothLayoutsFromTheirFiles) {
    TempDir tmp;
    const UmaValues ov = sampleUma("旧", 8);
    const UmaValues nv = sampleUma("新", 10);
    auto oldPath = tmp.write("UM/old.txt", oldUma(sampleUma("前", 8)) + oldUma(ov));
    auto newPath = tmp.write("UM/new.txt", newUma(sampleUma("前", 10)) + newUma(nv));

    JvUma u;
    ASSERT_TRUE(u.Jv_Open(oldPath));
    // File() reports the outcome of the last open as a Flag value, kTrue here.
    EXPECT_EQ(u.File(), kTrue);
    EXPECT_EQ(u.Count(), 2);
    // bytes() is exactly one record, without any following record.
    EXPECT_EQ(u.bytes().size(), 1577u);
    expectUma(u, ov, 8, 70);

    // The same instance then reads a current file with the current table.
    ASSERT_TRUE(u.Jv_Open(newPath));
    EXPECT_EQ(u.Count(), 2);
    EXPECT_EQ(u.bytes().size(), 1609u);
    expectUma(u, nv, 10, 72);

    // And back again.
    ASSERT_TRUE(u.Jv_Open(oldPath));
    // Reopening the older file brings back the 44-byte stride, checked at its last ancestor.
    EXPECT_EQ(u.KettoBamei(14), padded(ov.ancestorName[13], 36));
}

TEST(JvUma, CurrentFileIsNotReadWithTheOlderLength) {
    // 30 current records: read as 1,577-byte records the count would round to 31 and the last
    // record would start in the middle of another.
    TempDir tmp;
    std::string file;
    for (int n = 1; n <= 30; ++n) {
        UmaValues v = sampleUma("馬" + std::to_string(n), 10);
        file += newUma(v);
    }
    auto path = tmp.write("UM/many.txt", file);
    JvUma u;
    ASSERT_TRUE(u.Jv_Open(path));
    // 30 × 1609 = 48270 bytes. Read at the current length that is exactly 30 records.
    EXPECT_EQ(u.Count(), 30);
    // The open keeps the last record, horse 30.
    EXPECT_EQ(u.KettoBamei(1), padded("馬30祖先1", 36));
    EXPECT_EQ(u.Kyakusitu(4), countText(4, 1, 4));

    // loadIndex takes a 1-based record number, so 7 loads horse 7. loadFirst goes back to record
    // 1.
    ASSERT_TRUE(u.loadIndex(path, 7));
    EXPECT_EQ(u.KettoBamei(2), padded("馬7祖先2", 36));
    ASSERT_TRUE(u.loadFirst(path));
    EXPECT_EQ(u.KettoBamei(2), padded("馬1祖先2", 36));
    // Index 31 is past the count, so the load fails and File() turns kFalse.
    EXPECT_FALSE(u.loadIndex(path, 31));
    EXPECT_EQ(u.File(), kFalse);
}

TEST(JvUma, CutLastRecordFallsBackToTheLastWholeOne) {
    TempDir tmp;
    std::string second = newUma(sampleUma("二", 10));
    // One whole record plus the first 1200 bytes of a second.
    auto path = tmp.write("UM/cut.txt", newUma(sampleUma("一", 10)) + second.substr(0, 1200));
    JvUma u;
    ASSERT_TRUE(u.Jv_Open(path));
    EXPECT_EQ(u.Count(), 2);  // 2,809 / 1,609 rounds to 2
    // The loaded record is "一", the only whole one, even though the count rounds up to 2.
    EXPECT_EQ(u.KettoBamei(1), padded("一祖先1", 36));
}

TEST(JvUma, MissingFileKeepsTheRecordAndItsLayout) {
    TempDir tmp;
    const UmaValues nv = sampleUma("新", 10);
    auto path = tmp.write("UM/new.txt", newUma(nv));
    JvUma u;
    ASSERT_TRUE(u.Jv_Open(path));
    // A failed open sets File() to kFalse but keeps the bytes and the current layout. expectUma
    // still passes with the current widths.
    EXPECT_FALSE(u.Jv_Open(tmp.path() / "UM/none.txt"));
    EXPECT_EQ(u.File(), kFalse);
    expectUma(u, nv, 10, 72);
    // A file too short to hold a record keeps it as well.
    auto stub = tmp.write("UM/stub.txt", "UM1");
    // "UM1" is 3 bytes, shorter than a record, so the open fails and the ancestor names of the
    // record already loaded remain.
    EXPECT_FALSE(u.Jv_Open(stub));
    EXPECT_EQ(u.KettoBamei(3), padded(nv.ancestorName[2], 36));
}

// Valid ranges: ancestors 1..14, count columns 1..6, track rows 1..7, condition rows 1..12,
// distance rows 1..6 and style cells 1..4. Every case here goes one step outside a range.
TEST(JvUma, IndexesOutsideTheLayoutAreEmpty) {
    JvUma u;
    u.setBytes(newUma(sampleUma("新", 10)));
    // All accessors are called while the vector is built, on the same loaded record.
    const std::vector<std::pair<const char*, std::string>> cases{
        {"KettoHansyokuNo(0)", u.KettoHansyokuNo(0)}, {"KettoHansyokuNo(15)", u.KettoHansyokuNo(15)},
        {"KettoBamei(15)", u.KettoBamei(15)},         {"ChakuSogo(7)", u.ChakuSogo(7)},
        {"ChakuBaba(8,1)", u.ChakuBaba(8, 1)},        {"ChakuBaba(1,7)", u.ChakuBaba(1, 7)},
        {"ChakuJotai(13,1)", u.ChakuJotai(13, 1)},    {"ChakuKyori(7,6)", u.ChakuKyori(7, 6)},
        {"ChakuKyori(0,1)", u.ChakuKyori(0, 1)},      {"Kyakusitu(5)", u.Kyakusitu(5)},
    };
    for (const auto& [name, value] : cases) EXPECT_EQ(value, "") << name;
}

TEST(JvUma, EmptyAndGarbledRecordsGiveEmptyTexts) {
    JvUma u;  // nothing loaded yet
    // With no bytes loaded, texts are empty and LuckeyNumber is 0.
    EXPECT_EQ(u.BirthDay(), "");
    EXPECT_EQ(u.KettoBamei(1), "");
    EXPECT_EQ(u.LuckeyNumber(), 0);
    // 2 + 1 + 8 + 10 + 17 = 38 bytes, so the birth date starts at 39 as in the layouts. The 8-byte
    // date is "2019", a 2-byte month and the day "4 ". The record ends at byte 46.
    u.setBytes(std::string("UM1202401102019104567") + std::string(17, ' ') +
               "2019\x82\xA0"
               "4 ");  // ends after the birth date
    EXPECT_EQ(u.BirthDateYear(), "2019");
    // The month bytes are decoded as text ("あ"), and the day keeps its trailing space; the date is
    // not checked as digits.
    EXPECT_EQ(u.BirthDay(), "2019/あ/4 ");
    // The breeder field lies past the end of this short record, so it reads as empty.
    EXPECT_EQ(u.Breeder(), "");
}

// ---------------------------------------------------------------------------------------------
// Jockey and trainer masters share a layout family at different positions.

struct PersonPositions {
    // The record kind and total length, followed by 1-based start positions of the fields that
    // differ between jockey and trainer records.
    const char* kind;
    std::size_t length;
    int kana, ryaku, tozai, syotai, jusyo, honnen, zennen, ruikei;
};

// Jockey: 4173-byte records.
constexpr PersonPositions kKs{"KS", 4173, 110, 140, 231, 232, 527, 1060, 2112, 3164};
// Trainer: 3862-byte records, with the same field order at smaller positions.
constexpr PersonPositions kCh{"CH", 3862, 76, 106, 195, 196, 216, 749, 1801, 2853};

std::string personRecord(const PersonPositions& p, const std::string& made, const std::string& ryaku) {
    RecordBuilder b(p.kind, p.length);
    b.put(3, "1").put(4, made).put(12, "01234").put(34, "19850322");
    // The kana surname field is 15 bytes, since the given name starts at kana + 15.
    b.text(p.kana, "ﾀｹ").text(p.kana + 15, "ﾕﾀｶ").text(p.ryaku, ryaku);
    // Code "2" is the one expectPerson expects to read back as "西".
    b.put(p.tozai, "2").text(p.syotai, "栗東・フリー");
    for (int i = 1; i <= 3; ++i) {
        // Three graded-win blocks of 163 bytes each. Every block holds a 4-byte year, a 2-byte
        // month, a 2-byte day, a race name at +76 and a winner name at +127. For example, jockey
        // block 2 starts at 527 + 163 = 690.
        const int base = p.jusyo + 163 * (i - 1);
        b.put(base, "202" + std::to_string(i))
            .put(base + 4, "0" + std::to_string(i))
            .put(base + 6, "1" + std::to_string(i));
        b.text(base + 76, "重賞" + std::to_string(i)).text(base + 127, "勝ち馬" + std::to_string(i));
    }
    for (int c = 1; c <= 6; ++c) {
        // Three blocks of six 6-digit cells: this year, last year and career. For example, cell 2
        // of this year is "000012".
        b.put(p.honnen + 6 * (c - 1), "00001" + std::to_string(c));
        b.put(p.zennen + 6 * (c - 1), "00002" + std::to_string(c));
        b.put(p.ruikei + 6 * (c - 1), "00123" + std::to_string(c));
    }
    return b;
}

void expectPerson(const PersonMaster& r) {
    // Year, Month and Day come from the creation date at byte 4.
    EXPECT_EQ(r.Year(), "2024");
    EXPECT_EQ(r.Month(), "01");
    EXPECT_EQ(r.Day(), "05");
    EXPECT_EQ(r.JvDate(), "2024/01/05");
    EXPECT_EQ(r.BirthDate(), "1985/03/22");
    EXPECT_EQ(r.BirthYear(), "1985");
    // The region code "2" maps to "西".
    EXPECT_EQ(r.Tozai(), "西");
    EXPECT_EQ(r.Syotai(), "栗東・フリー");
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(r.Jusyo_Year(i), "202" + std::to_string(i));
        EXPECT_EQ(r.Jusyo_Month(i), "0" + std::to_string(i));
        EXPECT_EQ(r.Jusyo_Day(i), "1" + std::to_string(i));
        EXPECT_EQ(r.Jusyo_Ryaku10(i), "重賞" + std::to_string(i));
        EXPECT_EQ(r.Jusyo_Bamei(i), "勝ち馬" + std::to_string(i));
    }
    // Block indexes outside 1..3 give empty texts.
    EXPECT_EQ(r.Jusyo_Year(4), "");
    EXPECT_EQ(r.Jusyo_Bamei(0), "");
    for (int c = 1; c <= 6; ++c) {
        // Count cells come back with leading zeros turned into spaces, so "000011" becomes "
        // 11".
        EXPECT_EQ(r.ChakuKaisuHeichi_Honnen(c), "    1" + std::to_string(c));
        EXPECT_EQ(r.ChakuKaisuHeichi_Zennen(c), "    2" + std::to_string(c));
        EXPECT_EQ(r.ChakuKaisuHeichi_Ruikei(c), "  123" + std::to_string(c));
    }
    // Column 7 is past the six cells, so it reads as empty.
    EXPECT_EQ(r.ChakuKaisuHeichi_Ruikei(7), "");
}

TEST(PersonMasters, JockeyFileLoadsItsFirstRecord) {
    TempDir tmp;
    auto path =
        tmp.write("KS/KS01234.txt", personRecord(kKs, "20240105", "武豊") + personRecord(kKs, "20240301", "別人") +
                                        personRecord(kKs, "20240302", "別人"));
    JvKisi k;
    ASSERT_TRUE(k.Jv_Open(path));
    EXPECT_EQ(k.Count(), 3);
    EXPECT_EQ(k.KisiRyaku(), "武豊");
    EXPECT_EQ(k.KisiKanaMyoji(), "ﾀｹ");
    EXPECT_EQ(k.KisiKanaName(), "ﾕﾀｶ");
    expectPerson(k);  // the creation date of the first record
}

TEST(PersonMasters, TrainerFileLoadsItsFirstRecord) {
    TempDir tmp;
    auto path =
        tmp.write("CH/CH01234.txt", personRecord(kCh, "20240105", "調教師") + personRecord(kCh, "20240301", "別人"));
    JvChok c;
    ASSERT_TRUE(c.Jv_Open(path));
    EXPECT_EQ(c.Count(), 2);
    EXPECT_EQ(c.ChokRyaku(), "調教師");
    EXPECT_EQ(c.ChokKanaMyoji(), "ﾀｹ");
    EXPECT_EQ(c.ChokKanaName(), "ﾕﾀｶ");
    expectPerson(c);
}

TEST(PersonMasters, JockeyCareerBlockAndTrainerNameAreTheirOwnFields) {
    // Only the career block holds a count: the third block is read, not the first two.
    JvKisi k;
    // Only the career cell at 3164 and a trainer name at 257 are set; every other byte is blank.
    k.setBytes(RecordBuilder("KS", 4173).put(3164, "000042").text(257, "矢作　"));
    EXPECT_EQ(k.ChakuKaisuHeichi_Ruikei(1), "    42");
    EXPECT_EQ(k.ChakuKaisuHeichi_Honnen(1), "     0");  // blank counts 0
    EXPECT_EQ(k.ChakuKaisuHeichi_Zennen(1), "     0");
    EXPECT_EQ(k.Chok(), "矢作");
    EXPECT_EQ(k.Tozai(), "");  // blank code
}

// ---------------------------------------------------------------------------------------------

TEST(vBanusi, MembersAndYearBlocks) {
    // Owner record, 477 bytes. There are two 60-byte year blocks, at 356 and 416. Each block holds
    // a 4-byte year, a 10-digit prize total, a 10-digit added prize and six 6-digit counts.
    RecordBuilder b("BN", 477);
    b.put(3, "1").put(4, "20231224").put(12, "123456").text(82, "サンデーレーシング").text(146, "ｻﾝﾃﾞｰ");
    b.text(296, "黒，赤十字襷，袖黄縦縞");
    b.put(356, "2023").put(360, "0012345600").put(370, "0000123400");
    // The second block's year is blank, but its amounts and counts are still read.
    b.put(416, "    ").put(420, "0987654300").put(430, "0000000500");
    for (int c = 1; c <= 6; ++c) {
        b.put(380 + 6 * (c - 1), "00000" + std::to_string(c));
        b.put(440 + 6 * (c - 1), "00010" + std::to_string(c));
    }
    vBanusi r;
    r.setBytes(b);
    EXPECT_EQ(r.Year(), "2023");
    EXPECT_EQ(r.Month(), "12");
    EXPECT_EQ(r.Day(), "24");
    EXPECT_EQ(r.BanusiCode(), "123456");
    EXPECT_EQ(r.BanusiName(), padded("サンデーレーシング", 64));
    EXPECT_EQ(r.BanusiNameKana(), padded("ｻﾝﾃﾞｰ", 50));
    EXPECT_EQ(r.Fukusyoku(), padded("黒，赤十字襷，袖黄縦縞", 60));
    // The 10-digit field comes back as its first 8 digits, so "0012345600" becomes "00123456".
    EXPECT_EQ(r.HonSyokinTotal(1), "00123456");
    EXPECT_EQ(r.HonSyokinTotal(2), "09876543");
    EXPECT_EQ(r.Fukasyokin(1), "00001234");
    EXPECT_EQ(r.Fukasyokin(2), "00000005");
    // Only blocks 1 and 2 exist.
    EXPECT_EQ(r.HonSyokinTotal(3), "");
    for (int c = 1; c <= 6; ++c) {
        EXPECT_EQ(r.Chakukaisu(1, c), "00000" + std::to_string(c));
        EXPECT_EQ(r.Chakukaisu(2, c), "00010" + std::to_string(c));
    }
    EXPECT_EQ(r.Chakukaisu(2, 7), "");
    // Both the block index (1..2) and the column index (1..6) are checked.
    EXPECT_EQ(r.Chakukaisu(0, 1), "");
}

// ---------------------------------------------------------------------------------------------

TEST(JvRec, RaceKeyStartsOneByteLater) {
    // In race records the record kind byte is at 12, and the race key follows at 13. The course
    // code is at 21, two 2-digit fields at 23 and 25, and the race number at 27. The kind code is
    // at 102 and the time at 103. Horses follow every 130 bytes from 120: the name at +0, the
    // weight at +78 and the jockey at +86.
    RecordBuilder b("RC", 501);
    b.put(12, "1").put(13, "20240526").put(21, "05").put(23, "02").put(25, "12").put(27, "11");
    b.put(102, "2").put(103, "2229");
    b.text(120, "ドウデュース").put(198, "570").text(206, "武豊");
    b.text(250, "二頭目").put(328, "555").text(336, "騎手二");
    b.text(380, "三頭目").put(458, "480").text(466, "騎手三");
    JvRec r;
    r.setBytes(b);
    EXPECT_EQ(r.Year(), "2024");  // 12 holds the record-kind byte
    EXPECT_EQ(r.Month(), "05");
    EXPECT_EQ(r.Day(), "26");
    EXPECT_EQ(r.BabaNo(), "05");
    // Course code "05" maps to "東京".
    EXPECT_EQ(r.Baba(), "東京");
    EXPECT_EQ(r.Race(), "11");
    EXPECT_EQ(r.JvDate(), "2024/05/26");
    EXPECT_EQ(r.xDate(), "20240526");
    // The date, course code and race number joined: "20240526" + "05" + "11".
    EXPECT_EQ(r.DateBabaRace(), "202405260511");
    // The weekday is worked out from the date; 2024-05-26 is a Sunday.
    EXPECT_EQ(r.Week(), "日");
    EXPECT_EQ(r.RecKubun(), "レコードタイム");
    // "2229" is read as minutes, seconds and tenths: 2.22.9.
    EXPECT_EQ(r.RecTime(), "2.22.9");
    EXPECT_EQ(r.Bamei(1), "ドウデュース");
    // The 3-digit weight gets a point before its last digit: "570" becomes "57.0".
    EXPECT_EQ(r.Futan(1), "57.0");
    EXPECT_EQ(r.Kisi(1), "武豊");
    EXPECT_EQ(r.Bamei(3), "三頭目");
    EXPECT_EQ(r.Futan(2), "55.5");
    EXPECT_EQ(r.Kisi(3), "騎手三");
    // There are only three horse slots, so index 4 and index 0 read as empty.
    EXPECT_EQ(r.Bamei(4), "");
    EXPECT_EQ(r.Futan(0), "");
}

TEST(JvRec, RecordKinds) {
    const std::vector<std::pair<const char*, const char*>> cases{
        {"1", "基準タイム"}, {"2", "レコードタイム"}, {"3", "参考タイム"}, {"4", "備考タイム"}, {"5", ""}, {" ", ""},
    };
    JvRec r;
    for (const auto& [code, text] : cases) {
        r.setBytes(RecordBuilder("RC", 501).put(102, code));
        EXPECT_EQ(r.RecKubun(), text) << code;
    }
}

// ---------------------------------------------------------------------------------------------

TEST(JvSlop, TimesOfTheHillGallop) {
    struct Case {
        // A four-furlong time in tenths, such as "0524", which is shown as " 52.4".
        const char* haron;  // 4 bytes at 35
        // A lap time in tenths, such as "095", which is shown as " 9.5".
        const char* lap;    // 3 bytes at 39
        std::string haronText;
        std::string lapText;
    };
    const std::vector<Case> cases{
        {"0524", "125", " 52.4", "12.5"}, {"0000", "000", "     ", "    "}, {"    ", "   ", "", ""},
        {"1003", "095", "100.3", " 9.5"}, {"0389", "100", " 38.9", "10.0"},
    };
    JvSlop r;
    for (const Case& c : cases) {
        r.setBytes(RecordBuilder("HC", 60).put(35, c.haron).put(39, c.lap));
        EXPECT_EQ(r.HaronTime4(), c.haronText) << c.haron;
        EXPECT_EQ(r.LapTime4(), c.lapText) << c.lap;
    }
}

TEST(JvSlop, DateTimeAndComposedTimes) {
    RecordBuilder b("HC", 60);
    // The training-center code is at 12, the date at 13, the time "0630" at 21 and the pedigree
    // number at 25.
    b.put(12, "1").put(13, "20240103").put(21, "0630").put(25, "2019104567");
    // The furlong times take 4 bytes each, at 35, 42 and 49. The laps take 3 bytes each, at 39,
    // 46, 53 and 56.
    b.put(35, "0524").put(39, "131").put(42, "0393").put(46, "128").put(49, "0265").put(53, "126").put(56, "139");
    JvSlop r;
    r.setBytes(b);
    EXPECT_EQ(r.Tresen(), "栗東");
    EXPECT_EQ(r.ChokyoDate(), "2024/01/03");
    EXPECT_EQ(r.ChokyoTime(), "06:30");
    EXPECT_EQ(r.ChokyoDateTime(), "2024/01/03 06:30");
    // The three furlong times are joined with " - ", each in its 5-character form.
    EXPECT_EQ(r.HaronTime(), " 52.4 -  39.3 -  26.5");
    EXPECT_EQ(r.LapTime(), "13.1 - 12.8 - 12.6 - 13.9");

    for (const auto& [code, text] :
         std::vector<std::pair<const char*, const char*>>{{"0", "美浦"}, {"1", "栗東"}, {"2", ""}, {" ", ""}}) {
        r.setBytes(RecordBuilder("HC", 60).put(12, code).put(13, "20240103").put(21, "0000"));
        EXPECT_EQ(r.Tresen(), text) << code;
        EXPECT_EQ(r.ChokyoTime(), "");
        // A time of "0000" gives an empty time, and the date-time keeps the separating space after
        // the date.
        EXPECT_EQ(r.ChokyoDateTime(), "2024/01/03 ");
    }
    r.setBytes(RecordBuilder("HC", 60).put(13, "20240103"));
    EXPECT_EQ(r.ChokyoTime(), "");  // blank
}

// ---------------------------------------------------------------------------------------------

RecordBuilder tokRecord(const std::string& date, const std::string& baba, const std::string& race,
                        const std::string& name, int tosu) {
    RecordBuilder b("TK", 21657);
    // The race name is written both at 33 (Hondai) and at 593 (Ryakusyo6). The fields that follow
    // are the grade code at 615, class code at 634, distance at 637 and track code at 641.
    b.put(3, "1").raceKey(date, baba, race).text(33, name).text(593, name);
    b.put(615, "A").put(634, "999").put(637, "2400").put(641, "11");
    std::string t = std::to_string(tosu);
    // The runner count is zero-padded to 3 digits, so 18 becomes "018".
    b.put(653, std::string(3 - t.size(), '0') + t);
    return b;
}

TEST(JvTok, HeaderAndRegisteredHorses) {
    RecordBuilder b = tokRecord("20240526", "05", "11", "東京優駿", 18);
    // This overwrites the short name at 593, leaving the full name at 33.
    b.text(593, "ダービー");
    // Entry i starts at 656 + 70 × (i − 1). For example, entry 300 starts at 21586, and its last
    // field at +69 is byte 21655, just before the CR LF.
    auto entry = [&](int i, int off) { return 656 + 70 * (i - 1) + off; };
    b.put(entry(1, 0), "001").put(entry(1, 3), "2021105678").text(entry(1, 13), "ドウデュース");
    // +49 holds a 2-byte mark code, +51 the sex code and +52 the region code.
    b.put(entry(1, 49), "03").put(entry(1, 51), "1").put(entry(1, 52), "2");
    // +53 holds the trainer code, +58 the 8-byte trainer name, +66 the weight and +69 the origin
    // code.
    b.put(entry(1, 53), "01061").text(entry(1, 58), "友道").put(entry(1, 66), "570").put(entry(1, 69), "1");
    b.put(entry(2, 51), "2").put(entry(2, 52), "4").put(entry(2, 66), "550").put(entry(2, 69), "2");
    b.put(entry(3, 69), "3");
    b.put(entry(300, 0), "300").put(entry(300, 69), "0");
    JvTok r;
    r.setBytes(b);
    EXPECT_EQ(r.Hondai(), "東京優駿");
    EXPECT_EQ(r.Ryakusyo6(), "ダービー");
    // Grade code "A" is shown as "G1" and class "999" as "ｵｰﾌﾟﾝ".
    EXPECT_EQ(r.Grade(), "G1");
    EXPECT_EQ(r.Class(), "ｵｰﾌﾟﾝ");
    EXPECT_EQ(r.Kyori(), "2400");
    EXPECT_EQ(r.TrackCD(), "11");
    EXPECT_EQ(r.TrackRyaku(), "芝");
    EXPECT_EQ(r.Tosu(), "018");
    EXPECT_EQ(r.Baba(), "東京");
    EXPECT_EQ(r.DateBabaRace(), "202405260511");

    EXPECT_EQ(r.UmaNo(1), "001");
    EXPECT_EQ(r.UmaKetto(1), "2021105678");
    EXPECT_EQ(r.UmaBamei(1), padded("ドウデュース", 36));
    // Mark code "03" is shown as "(父)".
    EXPECT_EQ(r.UmaKigo(1), "(父)");
    EXPECT_EQ(r.UmaSex(1), "牡");
    EXPECT_EQ(r.UmaTozai(1), "西");
    EXPECT_EQ(r.UmaChokCode(1), "01061");
    EXPECT_EQ(r.UmaChok(1), padded("友道", 8));
    EXPECT_EQ(r.UmaFutan(1), "57.0");
    EXPECT_EQ(r.UmaSex(2), "牝");
    EXPECT_EQ(r.UmaTozai(2), "外");
    // Region code "4" gives "外", just as origin code "2" gives "外" below.
    EXPECT_EQ(r.UmaFutan(2), "55.0");

    // The origin mark: "3" and "0" are not marks.
    EXPECT_EQ(r.UmaKoryu(1), "地");
    EXPECT_EQ(r.UmaKoryu(2), "外");
    EXPECT_EQ(r.UmaKoryu(3), "");
    EXPECT_EQ(r.UmaKoryu(300), "");

    EXPECT_EQ(r.UmaNo(300), "300");  // the last entry ends just before the CR LF
    EXPECT_EQ(r.UmaNo(301), "");
    EXPECT_EQ(r.UmaBamei(0), "");
    EXPECT_EQ(r.UmaFutan(301), "");
}

TEST(JvTok, BracketsFollowTheRegisteredCount) {
    JvTok r;
    r.setBytes(tokRecord("20240526", "05", "11", "東京優駿", 18));
    // With 18 registered runners, horse 12 is in bracket 6, 13 in bracket 7 and 16 in bracket 8.
    EXPECT_EQ(r.Wakjun(12), 6);
    EXPECT_EQ(r.Wakjun(13), 7);
    EXPECT_EQ(r.Wakjun(16), 8);
    r.setBytes(tokRecord("20240526", "05", "11", "東京優駿", 7));
    // With 7 registered, horse 7 is in bracket 7, so the count at 653 changes the split.
    EXPECT_EQ(r.Wakjun(7), 7);
}

TEST(JvTok, RaceListOfTheDay) {
    TempDir tmp;
    const std::string day = "2024/20240526/";
    tmp.write(day + "TK202405260911.txt", tokRecord("20240526", "09", "11", "阪神の特別", 16).str());
    tmp.write(day + "TK202405260511.txt", tokRecord("20240526", "05", "11", "古い版", 10).str() +
                                              tokRecord("20240526", "05", "11", "東京優駿", 18).str());
    tmp.write(day + "TK202405264411.txt", tokRecord("20240526", "44", "11", "大井の重賞", 14).str());  // not JRA
    // This name is one character longer than the TK + date + course + race form.
    tmp.write(day + "TK2024052605110.txt", tokRecord("20240526", "05", "11", "名前違い", 14).str());
    tmp.write(day + "RA202405260511.txt", "RA");

    // Lists one row per matching file in the day folder. Expected: Tokyo (05) before Hanshin (09),
    // even though the Hanshin file is written first. The course 44 file, the over-long name and
    // the RA file give no row.
    auto rows = JvTok::Excel_ListView(tmp.dir() + day, "TK20240526");
    ASSERT_EQ(rows.size(), 2u);
    const TokListRow& t = rows[0];
    EXPECT_EQ(t.Baba, "東京");
    EXPECT_EQ(t.Race, "11");
    EXPECT_EQ(t.Class, "ｵｰﾌﾟﾝ");
    EXPECT_EQ(t.Ryakusyo6, "東京優駿");
    // The Tokyo file holds two records, and the row is built from the later one with 18 runners.
    EXPECT_EQ(t.Tosu, "018");  // the newest record of the file
    // The track short name and the distance are joined.
    EXPECT_EQ(t.TrackKyori, "芝2400");
    EXPECT_EQ(t.JvDate, "2024/05/26");
    EXPECT_EQ(t.DateBabaRace, "202405260511");
    EXPECT_EQ(rows[1].Baba, "阪神");
    EXPECT_EQ(rows[1].Tosu, "016");

    // A folder that does not exist gives an empty list.
    EXPECT_TRUE(JvTok::Excel_ListView(tmp.dir() + "2024/none/", "TK20240526").empty());
}

// ---------------------------------------------------------------------------------------------
// Open rules shared by the kinds: which record an open takes, and a missing file.

struct OpenCase {
    // One kind under test, given as its record kind, its length, whether an open keeps the first
    // record, and callbacks bound to one reader instance.
    const char* kind;
    std::size_t length;
    bool takesFirst;
    std::function<bool(const std::filesystem::path&)> open;
    std::function<const std::string&()> bytes;
    std::function<Flag()> file;
};

TEST(MasterOpens, RecordTakenAndMissingFileKept) {
    JvUma uma;
    JvKisi kisi;
    JvChok chok;
    vBanusi banusi, banusiLoop;
    JvRec rec;
    JvSlop slop;
    JvTok tok, tokLoop;
    // The callbacks hold references to readers declared above, which outlive the loop.
    auto of = [](auto& r) { return [&r]() -> const std::string& { return r.bytes(); }; };
    auto flag = [](auto& r) { return [&r] { return r.File(); }; };
    // Only jockey and trainer keep the first record. Every other kind, with either open variant,
    // keeps the last whole record.
    const std::vector<OpenCase> cases{
        {"UM", 1577, false, [&](auto& p) { return uma.Jv_Open(p); }, of(uma), flag(uma)},
        {"KS", 4173, true, [&](auto& p) { return kisi.Jv_Open(p); }, of(kisi), flag(kisi)},
        {"CH", 3862, true, [&](auto& p) { return chok.Jv_Open(p); }, of(chok), flag(chok)},
        {"BN", 477, false, [&](auto& p) { return banusi.Jv_Open(p); }, of(banusi), flag(banusi)},
        {"BN", 477, false, [&](auto& p) { return banusiLoop.Jv_Open_Loop(p); }, of(banusiLoop), flag(banusiLoop)},
        {"RC", 501, false, [&](auto& p) { return rec.Jv_Open(p); }, of(rec), flag(rec)},
        {"HC", 60, false, [&](auto& p) { return slop.Jv_Open_Loop(p); }, of(slop), flag(slop)},
        {"TK", 21657, false, [&](auto& p) { return tok.Jv_Open(p); }, of(tok), flag(tok)},
        {"TK", 21657, false, [&](auto& p) { return tokLoop.Jv_Open_Loop(p); }, of(tokLoop), flag(tokLoop)},
    };
    TempDir tmp;
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.kind);
        std::string recs[3];
        // The three records differ only in byte 3, "1" to "3".
        for (int n = 0; n < 3; ++n) recs[n] = RecordBuilder(c.kind, c.length).put(3, std::to_string(n + 1));
        // Three records and a cut fourth: the cut one is never loaded.
        auto path = tmp.write(std::string(c.kind) + "/three.txt", recs[0] + recs[1] + recs[2] + recs[0].substr(0, 10));
        ASSERT_TRUE(c.open(path));
        EXPECT_EQ(c.file(), kTrue);
        const std::string& want = c.takesFirst ? recs[0] : recs[2];
        EXPECT_EQ(c.bytes(), want);

        EXPECT_FALSE(c.open(tmp.path() / c.kind / "missing.txt"));
        EXPECT_EQ(c.file(), kFalse);
        // A missing file sets File() to kFalse but leaves the earlier record's bytes unchanged.
        EXPECT_EQ(c.bytes(), want);
    }
}

}  // namespace
}  // namespace velbrook
