/*
 * Reads TK special-registration records: race-level fields at fixed positions plus 300 horse
 * entries of 70 bytes each, addressed through FieldArrays with that step. Excel_ListView lists a
 * folder and keeps names made of prefix, four characters and ".txt" that carry a JRA course code.
 * It sorts those names and hands them to ListViewOf with a loader that reuses one JvTok.
 * ListViewOf filters the names again, copies each loaded record into a TokListRow and orders the
 * rows by JvDate.
 */
#include "core/records/jv_tok.h"

#include <algorithm>
#include <cctype>

#include "core/records/bracket.h"
#include "core/records/code_tables.h"
#include "core/records/field_format.h"

namespace velbrook {
namespace {

constexpr Field kHondai{33, 60};
constexpr Field kRyakusyo6{593, 12};
constexpr Field kGrade{615, 1};
constexpr Field kClass{634, 3};
constexpr Field kKyori{637, 4};
constexpr Field kTrackCD{641, 2};
constexpr Field kTosu{653, 3};

// Each registered horse is a 70-byte entry.
constexpr int kEntry = 70;
// Each per-horse field repeats every 70 bytes across the 300 entries.
constexpr FieldArray entry(int pos, int len) { return FieldArray{pos, len, kEntry, JvTok::kEntries}; }
constexpr FieldArray kUmaNo = entry(656, 3);
constexpr FieldArray kUmaKetto = entry(659, 10);
constexpr FieldArray kUmaBamei = entry(669, 36);
constexpr FieldArray kUmaKigo = entry(705, 2);
constexpr FieldArray kUmaSex = entry(707, 1);
constexpr FieldArray kUmaTozai = entry(708, 1);
constexpr FieldArray kUmaChokCode = entry(709, 5);
constexpr FieldArray kUmaChok = entry(714, 8);
constexpr FieldArray kUmaFutan = entry(722, 3);
constexpr FieldArray kUmaKoryu = entry(725, 1);

// A JRA course code 01..10 at 1-based name characters 11-12.
bool jraCourse(const std::string& name) {
    if (name.size() < 12) return false;
    const std::string cc = name.substr(10, 2);
    // Both characters are checked as digits first, so the string comparison follows numeric order:
    // "05" passes, while "00" and "11" fail.
    return std::isdigit(static_cast<unsigned char>(cc[0])) && std::isdigit(static_cast<unsigned char>(cc[1])) &&
           cc >= "01" && cc <= "10";
}

// prefix + four characters + ".txt", compared byte for byte.
bool matchesListing(const std::string& name, const std::string& prefix) {
    // The size test allows exactly four characters between prefix and ".txt"; case is compared as
    // is, so ".TXT" fails.
    return name.size() == prefix.size() + 8 && name.compare(0, prefix.size(), prefix) == 0 &&
           name.compare(name.size() - 4, 4, ".txt") == 0;
}

}  // namespace

std::string JvTok::Hondai() const { return trimmed(kHondai); }
std::string JvTok::Ryakusyo6() const { return trimmed(kRyakusyo6); }
std::string JvTok::Grade() const { return GradeName(raw(kGrade)); }
std::string JvTok::Class() const { return JokenClass(raw(kClass)); }
std::string JvTok::Kyori() const { return text(kKyori); }
std::string JvTok::TrackCD() const { return text(kTrackCD); }
std::string JvTok::TrackRyaku() const { return TrackRyakuName(raw(kTrackCD)); }
std::string JvTok::Tosu() const { return text(kTosu); }

std::string JvTok::UmaNo(int i) const { return text(kUmaNo[i]); }
std::string JvTok::UmaKetto(int i) const { return text(kUmaKetto[i]); }
std::string JvTok::UmaBamei(int i) const { return text(kUmaBamei[i]); }
std::string JvTok::UmaKigo(int i) const { return UmaKigoName(raw(kUmaKigo[i])); }
std::string JvTok::UmaSex(int i) const { return SexName(raw(kUmaSex[i])); }
std::string JvTok::UmaTozai(int i) const { return TozaiName(raw(kUmaTozai[i])); }
std::string JvTok::UmaChokCode(int i) const { return text(kUmaChokCode[i]); }
std::string JvTok::UmaChok(int i) const { return text(kUmaChok[i]); }
std::string JvTok::UmaFutan(int i) const { return fieldPointed(bytes(), kUmaFutan[i], 2); }

std::string JvTok::UmaKoryu(int i) const {
    auto k = raw(kUmaKoryu[i]);
    if (k == "1") return "地";
    if (k == "2") return "外";
    return {};
}

// The runner count comes from this record's Tosu.
int JvTok::Wakjun(int no) const { return velbrook::Wakjun(no, number(kTosu)); }

std::vector<TokListRow> JvTok::Excel_ListView(const std::string& dir, const std::string& prefix) {
    std::vector<std::string> names;
    std::error_code ec;
    // A listing error ends the loop quietly and keeps the names read so far.
    for (std::filesystem::directory_iterator it(std::filesystem::path(dir), ec), end; !ec && it != end;
         it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (matchesListing(name, prefix) && jraCourse(name)) names.push_back(std::move(name));
    }
    // Sorted ascending, as ListViewOf expects its names.
    std::sort(names.begin(), names.end());
    JvTok r;
    // The loader hands back a pointer to the same object each time, so each row must be copied
    // before the next load; ListViewOf does so.
    return ListViewOf(names, prefix,
                      [&](const std::string& name) { return r.Jv_Open_Loop(dir + name) ? &r : nullptr; });
}

std::vector<TokListRow> JvTok::ListViewOf(const std::vector<std::string>& names, const std::string& prefix,
                                          const std::function<const JvTok*(const std::string& name)>& load) {
    std::vector<TokListRow> rows;
    for (const auto& name : names) {
        // The names are checked again because callers may pass a listing of their own.
        if (!matchesListing(name, prefix) || !jraCourse(name)) continue;
        const JvTok* tok = load(name);
        if (!tok) continue;  // gone since the listing
        const JvTok& r = *tok;
        rows.push_back(TokListRow{r.Baba(), r.Race(), r.Class(), r.Ryakusyo6(), r.Tosu(), r.TrackRyaku() + r.Kyori(),
                                  r.JvDate(), r.DateBabaRace()});
    }
    // stable_sort keeps name order among rows with the same date; dates compare as strings.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const TokListRow& a, const TokListRow& b) { return a.JvDate < b.JvDate; });
    return rows;
}

}  // namespace velbrook
