/*
 * Turns fixed-width change records into display text: the per-entry fields of vTkg and vDmt,
 * vTenko's codes and summary label, and the fields of vIjo, vJokey, vHasso and vTrack. Each
 * accessor reads a field at a 1-based position and length through raw, text, trimmed or number and
 * then formats it. A field that is cut off by a short record, blank or not ASCII gives an empty
 * string rather than half a value. vDmt's ranks exist only after Time_Ninki has been called with
 * the runner count, and vTenko::Jv_Open reads a whole file to build one label.
 */
#include "core/records/change_records.h"

#include <algorithm>

#include "core/records/code_tables.h"
#include "core/records/record_file.h"
#include "core/text/cp932.h"
#include "core/text/fixed_width.h"

namespace velbrook {
namespace {

// False for an empty field, whereas isBlank is true for one; usable checks the length first for
// that reason.
bool isDigits(std::string_view f) {
    return !f.empty() && std::all_of(f.begin(), f.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isBlank(std::string_view f) {
    return std::all_of(f.begin(), f.end(), [](char c) { return c == ' '; });
}

// A field that is cut off by a short record, holds only spaces or is not plain ASCII has nothing
// to format.
bool usable(std::string_view f, std::size_t len) { return f.size() == len && !isBlank(f) && isAscii(f); }

std::string joined(std::string_view a, std::string_view sep, std::string_view b) {
    std::string s;
    s.reserve(a.size() + sep.size() + b.size());
    s.append(a).append(sep).append(b);
    return s;
}

// MMddhhmm -> "MM/dd hh:mm"
std::string monthDayTime(std::string_view f) {
    // "06081530" gives "06/08 15:30"; a field that is short, blank or not ASCII gives "".
    if (!usable(f, 8)) return {};
    std::string s;
    s.reserve(11);
    s.append(f.substr(0, 2)).append("/").append(f.substr(2, 2)).append(" ");
    s.append(f.substr(4, 2)).append(":").append(f.substr(6, 2));
    return s;
}

// hhmm -> "hh:mm"
std::string clock(std::string_view f) {
    // "1530" gives "15:30".
    if (!usable(f, 4)) return {};
    return joined(f.substr(0, 2), ":", f.substr(2, 2));
}

// The digits without leading zeros ("006" -> "6", "000" -> "0"); empty when not a number.
std::string plainNumber(std::string_view f) {
    while (!f.empty() && f.front() == ' ') f.remove_prefix(1);
    // Only leading spaces are skipped, so " 12" gives "12", while an inner space or a sign makes
    // the field no number.
    if (!isDigits(f)) return {};
    auto nz = f.find_first_not_of('0');
    return nz == std::string_view::npos ? std::string("0") : std::string(f.substr(nz));
}

// Record layouts (1-based positions).
namespace wh {
// The first entry's fields follow one another: three characters at 74, one at 77, three at 78.
constexpr FieldArray kBatai{74, 3, 45, vTkg::kEntries};
constexpr FieldArray kSign{77, 1, 45, vTkg::kEntries};
constexpr FieldArray kDiff{78, 3, 45, vTkg::kEntries};
}  // namespace wh

namespace dm {
constexpr FieldArray kTime{34, 5, 15, vDmt::kEntries};
constexpr FieldArray kGosaP{39, 4, 15, vDmt::kEntries};
constexpr FieldArray kGosaM{43, 4, 15, vDmt::kEntries};
}  // namespace dm

namespace we {
// The clock field (30, four characters) is the last four characters of this eight-character field
// at 26..33.
constexpr Field kAnnounced{26, 8};
constexpr Field kClock{30, 4};
constexpr Field kHenko{34, 1};
constexpr Field kTenko{35, 1}, kSiba{36, 1}, kDirt{37, 1};
constexpr Field kTenkoBefore{38, 1}, kSibaBefore{39, 1}, kDirtBefore{40, 1};
}  // namespace we

// Shared by AV, JC, TC and CC.
constexpr Field kBabaNo{20, 2};
constexpr Field kRace{26, 2};
constexpr Field kAnnounced{28, 8};
constexpr Field kUmaNo{36, 2};
// This field ends at 73, so jc's fields start at 74.
constexpr Field kBamei{38, 36};

namespace jc {
// The later block repeats the layout of the first one 43 characters on: 74/117 (3), 77/120 (5),
// 82/125 (34), 116/159 (1).
constexpr Field kFutan{74, 3}, kFutanBefore{117, 3};
constexpr Field kKisiCode{77, 5};
constexpr Field kKisi{82, 34}, kKisiBefore{125, 34};
constexpr Field kMinarai{116, 1}, kMinaraiBefore{159, 1};
}  // namespace jc

namespace tc {
constexpr Field kHasso{36, 4}, kHassoBefore{40, 4};
}  // namespace tc

namespace cc {
// The fields alternate: kyori 36..39, track 40..41, kyori before 42..45, track before 46..47,
// reason at 48.
constexpr Field kKyori{36, 4}, kKyoriBefore{42, 4};
constexpr Field kTrack{40, 2}, kTrackBefore{46, 2};
constexpr Field kJiyu{48, 1};
}  // namespace cc

}  // namespace

// ---- vTkg ----------------------------------------------------------------------------------

std::string vTkg::Batai(int i) const {
    if (!wh::kBatai.has(i)) return {};
    auto f = raw(wh::kBatai[i]);
    // The codes "000" and "999" are tested on the raw bytes before the field's text is used.
    if (f == "000") return "ﾄﾘｹｼ";
    if (f == "999") return "不";
    return text(wh::kBatai[i]);
}

std::string vTkg::Zogen(int i) const {
    if (!wh::kSign.has(i)) return {};
    auto sign = raw(wh::kSign[i]);
    auto diff = raw(wh::kDiff[i]);
    // The sign is kept only when it is non-blank ASCII. Examples: "+" with "006" gives "+6", "+"
    // with "999" gives "+不", and a blank or cut-off difference gives the sign alone.
    std::string s = isBlank(sign) || !isAscii(sign) ? std::string() : std::string(sign);
    if (diff.size() != 3 || isBlank(diff)) return s;
    if (diff == "999") return s + "不";
    return s + plainNumber(diff);
}

// ---- vDmt ----------------------------------------------------------------------------------

namespace {
// Error margin "0123" -> " 1.23": the whole part right-aligned in two places.
std::string gosa(std::string_view f) {
    if (!usable(f, 4)) return {};
    return FixNumber(f.substr(0, 2), 2) + "." + std::string(f.substr(2, 2));
}
}  // namespace

std::string vDmt::DataMiningTime(int i) const {
    if (!dm::kTime.has(i)) return {};
    auto f = raw(dm::kTime[i]);
    // "99999" counts as no value. "13456" gives "1" "." "34" "." "56", that is "1.34.56".
    if (!usable(f, 5) || f == "99999") return {};
    std::string s;
    s.reserve(7);
    s.append(f.substr(0, 1)).append(".").append(f.substr(1, 2)).append(".").append(f.substr(3, 2));
    return s;
}

std::string vDmt::DataMiningGosaP(int i) const { return dm::kGosaP.has(i) ? gosa(raw(dm::kGosaP[i])) : std::string(); }

std::string vDmt::DataMiningGosaM(int i) const { return dm::kGosaM.has(i) ? gosa(raw(dm::kGosaM[i])) : std::string(); }

std::string vDmt::DataMiningRank(int i) const {
    if (!dm::kTime.has(i)) return {};
    // Zero, meaning Time_Ninki has not ranked this entry, shows as two spaces.
    int r = m_rank[static_cast<std::size_t>(i)];
    return r == 0 ? std::string("  ") : std::to_string(r);
}

void vDmt::Time_Ninki(int tosu) {
    // An empty record leaves the ranks from any earlier call unchanged.
    if (bytes().empty()) return;
    // The clamp keeps both loops inside t and m_rank whatever tosu is given.
    const int n = std::clamp(tosu, 0, kEntries);
    std::array<int, kEntries + 1> t{};
    for (int i = 1; i <= n; ++i) t[static_cast<std::size_t>(i)] = number(dm::kTime[i]);
    m_rank.fill(0);
    for (int i = 1; i <= n; ++i) {
        const int ti = t[static_cast<std::size_t>(i)];
        // An entry without a positive time is ranked n, the last place. The others get 1 plus the
        // number of strictly faster times, so ties share a rank: times 13456, 13456, 13500 and 0
        // with n = 4 give ranks 1, 1, 3 and 4.
        int r = n;
        if (ti > 0) {
            r = 1;
            for (int j = 1; j <= n; ++j) {
                const int tj = t[static_cast<std::size_t>(j)];
                if (tj > 0 && tj < ti) ++r;
            }
        }
        m_rank[static_cast<std::size_t>(i)] = r;
    }
}

// ---- vTenko --------------------------------------------------------------------------------

bool vTenko::Jv_Open(const std::filesystem::path& path) {
    RecordFile f;
    if (!f.open(path, kLength)) {
        setFileFlag(kFalse);
        return false;
    }
    setCount(f.count());
    // Only this count of records is read; below one, the file counts as unusable.
    const int whole = f.completeCount();
    if (whole < 1) {
        setFileFlag(kFalse);
        return false;
    }
    std::string tenko, siba, dirt;
    std::string rec;
    for (int n = 1; n <= whole; ++n) {
        // Reading stops at the first record that cannot be read, keeping what the earlier ones
        // set.
        if (!f.read(n, rec)) break;
        setBytes(rec);
        // A code without a name (0, blank or garbled) does not wipe out what an earlier record set.
        if (auto s = Tenko(); !s.empty()) tenko = std::move(s);
        if (auto s = Siba(); !s.empty()) siba = std::move(s);
        if (auto s = Dirt(); !s.empty()) dirt = std::move(s);
    }
    // The label is built even when all three names are empty.
    m_label = tenko + " 芝：" + siba + " ダ：" + dirt;
    setFileFlag(kTrue);
    return true;
}

// The last four characters of the announcement field, formatted as hh:mm.
std::string vTenko::HappyoTime() const { return clock(raw(we::kClock)); }
std::string vTenko::KEY() const { return text(kBabaNo) + text(we::kAnnounced); }

std::string vTenko::Henko() const {
    auto c = raw(we::kHenko);
    if (c == "1") return "天候馬場変更";
    if (c == "2") return "天候状態変更";
    if (c == "3") return "馬場状態変更";
    return {};
}

std::string vTenko::Tenko() const { return TenkoName(raw(we::kTenko)); }
std::string vTenko::Siba() const { return BabaJotaiName(raw(we::kSiba)); }
std::string vTenko::Dirt() const { return BabaJotaiName(raw(we::kDirt)); }
std::string vTenko::TenkoBefore() const { return TenkoName(raw(we::kTenkoBefore)); }
std::string vTenko::SibaBefore() const { return BabaJotaiName(raw(we::kSibaBefore)); }
std::string vTenko::DirtBefore() const { return BabaJotaiName(raw(we::kDirtBefore)); }

// ---- vIjo ----------------------------------------------------------------------------------

std::string vIjo::HappyoTime() const { return monthDayTime(raw(kAnnounced)); }
std::string vIjo::KEY() const { return text(kBabaNo) + text(kRace) + text(kUmaNo) + text(kAnnounced); }
std::string vIjo::UmaNo() const { return text(kUmaNo); }
std::string vIjo::Bamei() const { return trimmed(kBamei); }

// The kind of abnormality is the record's data kind.
std::string vIjo::Ijyo() const {
    // The one character at position 3 of the record.
    auto c = raw(3, 1);
    if (c == "1") return "出走取消";
    if (c == "2") return "競走除外";
    return {};
}

std::string vIjo::IjyoRyaku() const {
    auto c = raw(3, 1);
    if (c == "1") return "取";
    if (c == "2") return "除";
    return {};
}

// ---- vJokey --------------------------------------------------------------------------------

namespace {
// Carried weight "550" -> "55.0".
std::string futan(std::string_view f) {
    if (!usable(f, 3)) return {};
    return joined(f.substr(0, 2), ".", f.substr(2, 1));
}
}  // namespace

std::string vJokey::HappyoTime() const { return monthDayTime(raw(kAnnounced)); }
std::string vJokey::KEY() const { return text(kBabaNo) + text(kRace) + text(kAnnounced); }
std::string vJokey::Bamei() const { return trimmed(kBamei); }
std::string vJokey::Futan() const { return futan(raw(jc::kFutan)); }
std::string vJokey::FutanBefore() const { return futan(raw(jc::kFutanBefore)); }
std::string vJokey::KisiCode() const { return text(jc::kKisiCode); }
std::string vJokey::Kisi() const { return trimmed(jc::kKisi); }
std::string vJokey::KisiBefore() const { return trimmed(jc::kKisiBefore); }
// The code's meaning comes from MinaraiMark; the later block at 159 is read the same way.
std::string vJokey::Minarai() const { return MinaraiMark(raw(jc::kMinarai)); }
std::string vJokey::MinaraiBefore() const { return MinaraiMark(raw(jc::kMinaraiBefore)); }

// ---- vHasso --------------------------------------------------------------------------------

std::string vHasso::HappyoTime() const { return monthDayTime(raw(kAnnounced)); }
std::string vHasso::KEY() const { return text(kBabaNo) + text(kRace) + text(kAnnounced); }
std::string vHasso::HassoTime() const { return clock(raw(tc::kHasso)); }
std::string vHasso::HassoTimeBefore() const { return clock(raw(tc::kHassoBefore)); }

// ---- vTrack --------------------------------------------------------------------------------

std::string vTrack::HappyoTime() const { return monthDayTime(raw(kAnnounced)); }
std::string vTrack::KEY() const { return text(kBabaNo) + text(kRace) + text(kAnnounced); }
std::string vTrack::Kyori() const { return text(cc::kKyori); }
std::string vTrack::KyoriBefore() const { return text(cc::kKyoriBefore); }
std::string vTrack::Track() const { return TrackName(raw(cc::kTrack)); }
std::string vTrack::TrackRyaku() const { return TrackRyakuName(raw(cc::kTrack)); }
std::string vTrack::TrackRyakuBefore() const { return TrackRyakuName(raw(cc::kTrackBefore)); }

std::string vTrack::Jiyu() const {
    // Codes 1 to 4 each have a name; any other code, blank included, gives an empty string.
    auto c = raw(cc::kJiyu);
    if (c == "1") return "強風";
    if (c == "2") return "台風";
    if (c == "3") return "雪";
    if (c == "4") return "その他";
    return {};
}

}  // namespace velbrook
