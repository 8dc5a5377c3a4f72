/*
 * Reads one runner's SE record from fields at fixed byte positions and turns each field into
 * display text. The Jv_Open family loads the last record of a file into the RaceRecord base.
 * Jv_Open_AUTO prefers the race-folder copy and tries the odds folder only while the race copy
 * holds no result. Accessors read their field with raw, field or trimmed and map sentinel codes
 * (all zeros, all nines, "00", blanks) to empty text or a fixed mark. They strip leading zeros
 * with plainNumber and put points into packed decimals with cut. ChakuKakutei and Ninki also read
 * the abnormality and arrival fields of the same record, so they depend on those fields being
 * present.
 */
#include "core/records/jv_sei.h"

#include <initializer_list>
#include <system_error>

#include "core/records/bracket.h"
#include "core/records/code_tables.h"
#include "core/text/fixed_width.h"

namespace velbrook {
namespace {

constexpr Field kWak{28, 1};
constexpr Field kUmaNo{29, 2};
constexpr Field kKettoNo{31, 10};
constexpr Field kBamei{41, 36};
constexpr Field kSex{79, 1};
constexpr Field kKeiro{81, 2};
constexpr Field kAge{83, 2};
constexpr Field kTozai{85, 1};
constexpr Field kChokCode{86, 5};
constexpr Field kChok{91, 8};
constexpr Field kBanusiCode{99, 6};
constexpr Field kBanusi{105, 64};
constexpr Field kFukusyoku{169, 60};
constexpr Field kFutan{289, 3};
constexpr Field kBlinker{295, 1};
constexpr Field kKisiCode{297, 5};
constexpr Field kKisi{307, 8};
constexpr Field kKisiBefore{315, 8};
constexpr Field kMinarai{323, 1};
constexpr Field kBatai{325, 3};
constexpr Field kZogenSign{328, 1};
constexpr Field kZogenDiff{329, 3};
constexpr Field kIjo{332, 1};
constexpr Field kNyusen{333, 2};
constexpr Field kKakutei{335, 2};
constexpr Field kTime{339, 4};
constexpr Field kChakusa{343, 3};
// Four two-byte corner positions packed back to back from byte 352: the step equals the width, as
// entry() in the TK reader builds FieldArrays from position, width, step and count.
constexpr FieldArray kCorner{352, 2, 2, JvSei::kCornerCount};
constexpr Field kOdds{360, 4};
constexpr Field kNinki{364, 2};
constexpr Field kHonsyokin{366, 6};   // first 6 of 8 bytes
constexpr Field kFukasyokin{374, 6};  // first 6 of 8 bytes
constexpr Field kHaronL3{391, 3};
// Three 36-byte names placed 46 bytes apart, so 10 bytes separate the end of one name from the
// start of the next.
constexpr FieldArray kChakuWin{404, 36, 46, JvSei::kChakuWinCount};
constexpr Field kTimeDiff{532, 4};
constexpr Field kDmTime{538, 5};
constexpr Field kDmGosaP{543, 4};
constexpr Field kDmGosaM{547, 4};
constexpr Field kDmRank{551, 2};
constexpr Field kKyakusitu{553, 1};

// True only for a single character found in set; an empty or longer code is false, so a two-byte
// field never matches.
bool isOneOf(std::string_view code, std::string_view set) { return code.size() == 1 && set.find(code[0]) != set.npos; }

// False for an empty view, so a field that reads as nothing is not taken as all zeros or all
// nines.
bool allOf(std::string_view v, char c) { return !v.empty() && v.find_first_not_of(c) == std::string_view::npos; }

// An empty view counts as blank, so accessors that test this first return empty text for a field
// that reads as nothing.
bool isBlank(std::string_view v) { return v.find_first_not_of(' ') == std::string_view::npos; }

// The number without leading zeros ("07" -> "7", "  0" -> "0"); empty when there is no number.
std::string plainNumber(std::string_view digits) {
    std::size_t i = digits.find_first_not_of(' ');
    // Leading spaces are skipped, but the first other character must be a digit, so "-1" or "A1"
    // give empty text.
    if (i == std::string_view::npos || digits[i] < '0' || digits[i] > '9') return {};
    long long v = 0;
    // Digits are read up to the first non-digit, so " 1 2" yields "1" and the rest is dropped.
    for (; i < digits.size() && digits[i] >= '0' && digits[i] <= '9'; ++i) v = v * 10 + (digits[i] - '0');
    return std::to_string(v);
}

// The parts of a fixed field joined by separators, e.g. "134" "56" as "1.34.56".
std::string cut(std::string_view v, std::initializer_list<std::size_t> widths, char sep) {
    std::string out;
    std::size_t at = 0;
    for (std::size_t w : widths) {
        if (at != 0) out += sep;
        // Once the input runs out, later parts are empty but their separators stay: cut("13", {2,
        // 1}, '.') gives "13.".
        if (at < v.size()) out += v.substr(at, w);
        at += w;
    }
    return out;
}

}  // namespace

bool JvSei::Jv_Open(const std::filesystem::path& path) { return loadLast(path); }
bool JvSei::Jv_Open_Loop(const std::filesystem::path& path) { return loadLast(path); }
bool JvSei::Jv_OLD(const std::filesystem::path& path) { return loadLast(path); }

bool JvSei::Jv_Open_AUTO(const Folders& folders, const std::string& name) {
    const bool found = loadLast(folders.race + name);
    // A race-folder copy that already holds a result wins; one without a result sends the lookup
    // on to the odds folder.
    if (found && DataFile()) return true;
    const std::filesystem::path odds = folders.odds + name;
    std::error_code ec;
    // With no odds copy, the race-folder outcome stands, whether that copy was found or not.
    if (!std::filesystem::is_regular_file(odds, ec)) return found;
    // An odds copy without a whole record must not lose the race folder's record.
    std::string kept = bytes();
    const Flag keptFile = File();
    const int keptCount = Count();
    // The odds copy replaces the record whenever it loads, even if its own data kind holds no
    // result.
    if (loadLast(odds)) return true;
    // Bytes, File flag and Count are restored together, so all three again describe the
    // race-folder copy.
    setBytes(std::move(kept));
    setFileFlag(keptFile);
    setCount(keptCount);
    return found;
}

std::string JvSei::Wak() const { return field(kWak); }
std::string JvSei::UmaNo() const { return field(kUmaNo); }

std::string JvSei::Uma() const {
    auto v = raw(kUmaNo);
    if (isBlank(v)) return {};
    // A zero number maps to a fixed mark rather than "0"; otherwise "05" becomes "5".
    if (v == "00") return "ﾄﾘｹｼ";
    return plainNumber(v);
}

std::string JvSei::KettoNo() const { return field(kKettoNo); }
std::string JvSei::Bamei() const { return trimmed(kBamei); }
std::string JvSei::Sex() const { return SexName(raw(kSex)); }
std::string JvSei::Keiro() const { return KeiroName(raw(kKeiro)); }
std::string JvSei::Age() const { return FixNumber(raw(kAge), 2); }
std::string JvSei::Tozai() const { return TozaiName(raw(kTozai)); }
std::string JvSei::Syozoku() const { return SyozokuName(raw(kTozai)); }
std::string JvSei::ChokCode() const { return field(kChokCode); }
std::string JvSei::Chok() const { return trimmed(kChok); }
std::string JvSei::BanusiCode() const { return field(kBanusiCode); }
std::string JvSei::Banusi() const { return trimmed(kBanusi); }
std::string JvSei::Fukusyoku() const { return trimmed(kFukusyoku); }
std::string JvSei::Futan() const { return cut(raw(kFutan), {2, 1}, '.'); }
std::string JvSei::Blinker() const { return raw(kBlinker) == "1" ? "B" : ""; }
std::string JvSei::KisiCode() const { return field(kKisiCode); }
std::string JvSei::Kisi() const { return trimmed(kKisi); }
std::string JvSei::KisiBefore() const { return trimmed(kKisiBefore); }
std::string JvSei::Minarai() const { return MinaraiMark(raw(kMinarai)); }

std::string JvSei::Batai() const {
    auto v = raw(kBatai);
    // Both sentinels are tested first; any other value, blanks included, is returned as stored.
    if (v == "000") return "ﾄﾘｹｼ";
    if (v == "999") return "不";
    return std::string(v);
}

std::string JvSei::Zogen() const {
    auto sign = raw(kZogenSign);
    auto diff = raw(kZogenDiff);
    // The sign is kept only when not blank: "+" with "008" gives "+8", and a blank sign with "012"
    // gives "12".
    std::string out = isBlank(sign) ? std::string() : std::string(sign);
    if (isBlank(diff)) return out;
    // The all-nines difference keeps the sign in front of the mark.
    if (diff == "999") return out + "不";
    return out + plainNumber(diff);
}

std::string JvSei::Ijo() const { return IjoName(raw(kIjo)); }
std::string JvSei::IjoRyaku() const { return IjoMark(raw(kIjo)); }
std::string JvSei::Ijo4() const { return IjoLong(raw(kIjo)); }

std::string JvSei::ChakuNyusen() const {
    auto v = raw(kNyusen);
    // Blanks and "00" both give empty text, and Ninki tests for exactly this empty result.
    if (isBlank(v) || v == "00") return {};
    return plainNumber(v);
}

std::string JvSei::place(std::string_view ifZero) const {
    auto v = raw(kKakutei);
    if (isBlank(v)) return {};
    // With no confirmed place, the caller's text is returned: the abnormality name for
    // ChakuKakutei and its short mark for ChakuKakuteiRyaku.
    if (v == "00") return std::string(ifZero);
    return plainNumber(v);
}

std::string JvSei::ChakuKakutei() const { return place(Ijo()); }
std::string JvSei::ChakuKakuteiRyaku() const { return place(IjoRyaku()); }

std::string JvSei::Time() const {
    auto v = raw(kTime);
    // Only "0000" is cleared; a blank time comes back as its spaces.
    return v == "0000" ? std::string() : std::string(v);
}

std::string JvSei::Chakusa() const { return ChakusaName(raw(kChakusa)); }

std::string JvSei::Corner(int i) const {
    // i goes straight to the FieldArray index, whose declared range is 1..4.
    auto v = raw(kCorner[i]);
    return v == "00" ? std::string() : std::string(v);
}

std::string JvSei::Odds() const {
    auto v = raw(kOdds);
    if (isBlank(v)) return {};
    if (v == "0000") return "ﾄﾘｹｼ";
    // Keeps the substr calls below from reading past a field shorter than four bytes.
    if (v.size() < 4) return {};
    // For "0123", the first three characters "012" go through FixNumber with width 3, and then
    // ".3" follows.
    return FixNumber(v.substr(0, 3), 3) + "." + std::string(v.substr(3, 1));
}

std::string JvSei::Ninki() const {
    auto v = raw(kNinki);
    if (isBlank(v)) return {};
    // A zero popularity shows the mark only for a horse with no arrival order; a horse that did
    // arrive gets empty text.
    if (v == "00") return ChakuNyusen().empty() ? "ﾄﾘｹｼ" : "";
    return plainNumber(v);
}

std::string JvSei::Honsyokin() const { return field(kHonsyokin); }
std::string JvSei::Fukasyokin() const { return field(kFukasyokin); }

std::string JvSei::HaronTimeL3() const {
    auto v = raw(kHaronL3);
    // "345" gives "34.5"; blanks and both sentinels give empty text.
    if (isBlank(v) || v == "000" || v == "999") return {};
    return cut(v, {2, 1}, '.');
}

std::string JvSei::ChakuWinName(int i) const { return trimmed(kChakuWin[i]); }

std::string JvSei::TimeDiff() const {
    auto v = raw(kTimeDiff);
    // Four bytes must be present and the first must be a sign, or the difference is empty.
    if (v.size() < 4 || (v[0] != '+' && v[0] != '-')) return {};
    // For "+012", the digits "01" go through FixNumber and Trim, and then "." and "2" follow the
    // sign.
    return std::string(1, v[0]) + Trim(FixNumber(v.substr(1, 2), 2)) + "." + std::string(v.substr(3, 1));
}

std::string JvSei::DataMiningTime() const {
    auto v = raw(kDmTime);
    // "13456" splits 1, 2, 2 into "1.34.56"; blanks, all zeros and all nines give empty text.
    if (isBlank(v) || allOf(v, '0') || allOf(v, '9')) return {};
    return cut(v, {1, 2, 2}, '.');
}

std::string JvSei::DataMiningGosaP() const {
    auto v = raw(kDmGosaP);
    if (isBlank(v) || allOf(v, '0') || allOf(v, '9')) return {};
    // Four digits split two and two, so "0123" gives "01.23".
    return cut(v, {2, 2}, '.');
}

std::string JvSei::DataMiningGosaM() const {
    auto v = raw(kDmGosaM);
    if (isBlank(v) || allOf(v, '0') || allOf(v, '9')) return {};
    return cut(v, {2, 2}, '.');
}

std::string JvSei::DataMiningRank() const {
    auto v = raw(kDmRank);
    // Blanks and "00" give empty text; "03" gives "3".
    if (isBlank(v) || v == "00") return {};
    return plainNumber(v);
}

std::string JvSei::Kyakusitu() const {
    auto v = raw(kKyakusitu);
    if (v == "1") return "逃";
    if (v == "2") return "先";
    if (v == "3") return "差";
    // The late closer: the fourth style the horse master counts and the TOTAL tab shows.
    if (v == "4") return "追";
    // Any other code, blank included, gives empty text.
    return {};
}

// The namespace qualifier is required: inside the class the unqualified name finds this static
// member, and the call would recurse.
Rgb JvSei::WakColor(int w) { return velbrook::WakColor(w); }
Rgb JvSei::Wkcfont(int w) { return velbrook::Wkcfont(w); }

// The data kind is the third byte; a code that is not exactly one character reads as false.
bool JvSei::DataFile() const { return isOneOf(raw(3, 1), "34567AB"); }
bool JvSei::DataKubunKakutei() const { return isOneOf(raw(3, 1), "7AB"); }

}  // namespace velbrook
