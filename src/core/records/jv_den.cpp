/*
 * Reads the RA race-details record: fixed positions declared here feed JvDen's accessors, which
 * turn raw bytes into course, class, track and prize texts through the shared code tables. Every
 * open goes through the base loaders. Jv_OLD and KS_Open clear the buffer first, so a refused or
 * not yet read record holds zeros. Excel_ListView reuses one JvDen for each file of a folder and
 * builds a list row from its accessors.
 */
#include "core/records/jv_den.h"

#include <algorithm>
#include <system_error>

#include "core/records/bracket.h"
#include "core/records/code_tables.h"
#include "core/text/fixed_width.h"

namespace velbrook {
namespace {

constexpr Field kHondai{33, 60};
constexpr Field kRyakusyo10{573, 20};
constexpr Field kRyakusyo6{593, 12};
constexpr Field kRyakusyo3{605, 6};
constexpr Field kKai{612, 3};
constexpr Field kGrade{615, 1};
constexpr Field kSara{617, 2};
constexpr Field kKigo{619, 3};
// Entries sit at 623, 626, 629, 632 and 635, so Joken(5) reads the same bytes as kJokenYoungest
// below.
constexpr FieldArray kJoken{623, 3, 3, JvDen::kJokenCount};
constexpr Field kJokenYoungest{635, 3};
constexpr Field kKyori{698, 4};
constexpr Field kTrack{706, 2};
constexpr FieldArray kHonsyokin{714, 6, 8, JvDen::kHonsyokinCount};  // first 6 of 8 bytes
constexpr Field kHasso{874, 4};
constexpr Field kTosu{882, 2};
constexpr Field kTenki{888, 1};
constexpr Field kJotaiSiba{889, 1};
constexpr Field kJotaiDirt{890, 1};

// An empty code from a cut record never matches, and neither does a code longer than one byte.
bool isOneOf(std::string_view code, std::string_view set) { return code.size() == 1 && set.find(code[0]) != set.npos; }

}  // namespace

bool JvDen::Jv_Open(const Folders& folders, const std::string& name) { return loadLast(folders.race + name + ".txt"); }

bool JvDen::Jv_Open_Loop(const std::filesystem::path& path) { return loadLast(path); }

// Clearing first means a failed load also leaves zeros rather than an earlier race.
bool JvDen::Jv_OLD(const std::filesystem::path& path) {
    clearBuffer();
    if (!loadLast(path)) return false;
    if (isOneOf(raw(3, 1), "78AB9")) return true;
    // A refused record is not left behind for callers that read members regardless.
    clearBuffer();
    // File is forced to 0 although the load succeeded; Count keeps the value the load set.
    setFileFlag(kFalse);
    return false;
}

bool JvDen::KS_Open(const std::filesystem::path& path) {
    clearBuffer();
    return openKept(path);
}

bool JvDen::KS_READ(int n) { return readKept(n); }

void JvDen::KS_Close() {
    if (File() == kTrue) closeKept();
}

std::vector<RaceListRow> JvDen::Excel_ListView(const std::string& dir, const std::string& prefix) {
    std::vector<std::string> names;
    std::error_code ec;
    // With an error_code, a missing or unreadable folder ends the loop and yields an empty list
    // instead of throwing.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        // prefix & "????.txt", of a JRA course (name characters 11-12 are 01..10)
        if (name.size() != prefix.size() + 8 || name.compare(0, prefix.size(), prefix) != 0) continue;
        if (name.compare(name.size() - 4, 4, ".txt") != 0 || name.size() < 12) continue;
        const std::string venue = name.substr(10, 2);
        // The range test compares strings, so "0A" passes it ("01" < "0A" < "10") and is dropped
        // only by the digit test.
        if (venue < "01" || venue > "10" || venue.find_first_not_of("0123456789") != venue.npos) continue;
        names.push_back(std::move(name));
    }
    // Listing order is by name, so the result does not depend on the file system.
    std::sort(names.begin(), names.end());

    std::vector<RaceListRow> rows;
    rows.reserve(names.size());
    JvDen den;
    for (const std::string& name : names) {
        // A file without a whole record has nothing to show.
        if (!den.Jv_Open_Loop(std::filesystem::path(dir) / name)) continue;
        rows.push_back(RaceListRow{den.Baba(), den.Race(), den.Class(), den.Ryakusyo6(), den.Tosu(),
                                   den.TrackRyaku() + den.Kyori(), den.StartTime(), den.xDate(), den.DateBabaRace()});
    }
    // The sort is stable, so races of one date keep the name order from the sort above.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const RaceListRow& a, const RaceListRow& b) { return a.xDate < b.xDate; });
    return rows;
}

std::string JvDen::Hondai() const { return trimmed(kHondai); }
std::string JvDen::Ryakusyo10() const { return trimmed(kRyakusyo10); }
std::string JvDen::Ryakusyo6() const { return trimmed(kRyakusyo6); }
std::string JvDen::Ryakusyo3() const { return text(kRyakusyo3); }

std::string JvDen::Kai() const {
    // "000" (and a blank field, which means the same) is a race without an edition.
    if (number(kKai) == 0) return {};
    return "第" + FixNumber(raw(kKai), 3) + "回";
}

std::string JvDen::Grade() const { return GradeName(raw(kGrade)); }
std::string JvDen::Sara() const { return SyubetuName(raw(kSara)); }
std::string JvDen::Kigo() const { return KigoName(raw(kKigo)); }
// The has test keeps an index outside 1..5 from reaching JokenText.
std::string JvDen::Joken(int i) const { return kJoken.has(i) ? JokenText(raw(kJoken[i])) : std::string(); }

// A grade other than 特別 wins; otherwise the youngest condition code decides. Example: no grade and
// code "005" give 5 * 100 = "500", or "500万" for JokenRyaku. A blank field reads as 0 and gives
// empty text.
std::string JvDen::classText(bool withMan) const {
    std::string g = Grade();
    if (!g.empty() && g != "特別") return g;
    const int c = number(kJokenYoungest);
    if (c >= 1 && c <= 99) return std::to_string(c * 100) + (withMan ? "万" : "");
    switch (c) {
        case 100:
            return "１億";
        case 701:
            return "新馬";
        case 702:
            return "未出走";
        case 703:
            return "未勝利";
        case 999:
            return "OP";
        default:
            return {};
    }
}

std::string JvDen::Class() const { return classText(false); }
std::string JvDen::JokenRyaku() const { return classText(true); }

std::string JvDen::Kyori() const { return field(kKyori); }
std::string JvDen::TrackCD() const { return field(kTrack); }
std::string JvDen::Track() const { return TrackName(raw(kTrack)); }
std::string JvDen::TrackRyaku() const { return TrackRyakuName(raw(kTrack)); }
std::string JvDen::TrackRL() const { return TrackRLName(raw(kTrack)); }
std::string JvDen::TrackUchiSoto() const { return TrackUchiSotoName(raw(kTrack)); }
std::string JvDen::Honsyokin(int i) const { return field(kHonsyokin[i]); }
std::string JvDen::HassoTime() const { return field(kHasso); }

// "1540" becomes "15:40"; a record that ends inside the field yields fewer than 4 bytes and so
// empty text.
std::string JvDen::StartTime() const {
    auto t = raw(kHasso);
    if (t.size() < 4) return {};
    std::string out(t.substr(0, 2));
    out += ':';
    out += t.substr(2, 2);
    return out;
}

std::string JvDen::Tosu() const { return field(kTosu); }
std::string JvDen::Tenki() const { return TenkoName(raw(kTenki)); }
std::string JvDen::JotaiSiba() const { return BabaJotaiName(raw(kJotaiSiba)); }
std::string JvDen::JotaiDirt() const { return BabaJotaiName(raw(kJotaiDirt)); }
std::string JvDen::LuckeyNumber() const { return std::to_string(DateDigit(xDate())); }
int JvDen::Wakjun(int no) const { return velbrook::Wakjun(no, number(kTosu)); }

// Both read the data-kind byte at 3; a cleared buffer holds '\0' there and matches neither.
bool JvDen::DataKubunSei() const { return isOneOf(raw(3, 1), "567AB"); }
bool JvDen::DataKubunFlag() const { return isOneOf(raw(3, 1), "234567AB"); }

}  // namespace velbrook
