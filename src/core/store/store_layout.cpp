/*
 * Builds store paths for race-day, odds, weather and master files from the folder settings and
 * from record fields. Bad input is refused with a readable reason instead of producing a path, and
 * a StorePath carries either the path or that reason. The builders check their input parts first
 * (dates, venue codes, race keys, digit counts), then check that the needed base folder is set,
 * and only then append the fixed layout. The record-based entry points cut fields out of a
 * fixed-width record with 1-based RecordField offsets and pass them to the same builders, so both
 * routes share one set of rules.
 */
#include "core/store/store_layout.h"

#include <cstdio>
#include <initializer_list>
#include <system_error>

#include "core/text/dates.h"

namespace velbrook {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }

// Two characters of digits or capital letters: record kinds and venue codes.
bool isCode2(std::string_view s) {
    // For example "05" and "A1" pass, while "a1" (lower case) and "5" (one character) fail.
    return s.size() == 2 && (isDigit(s[0]) || isUpper(s[0])) && (isDigit(s[1]) || isUpper(s[1]));
}

bool isOneOf(std::string_view s, std::initializer_list<std::string_view> list) {
    for (std::string_view item : list) {
        if (s == item) return true;
    }
    return false;
}

// The offending bytes for a refusal reason: printable ASCII as is, anything else as \xNN.
std::string quoted(std::string_view s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        // Quote and backslash bytes are escaped as \xNN too, so the quoted text cannot end early
        // or look escaped. A key ab"c shows as "ab\x22c", and a byte 0x8F shows as \x8F.
        if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        }
    }
    return out + "\"";
}

// refused leaves the path empty and sets the reason; built does the reverse.
StorePath refused(std::string reason) { return StorePath{{}, std::move(reason)}; }
StorePath built(std::string path) { return StorePath{std::move(path), {}}; }

std::string badField(std::string_view name, std::string_view value) {
    return "bad " + std::string(name) + " " + quoted(value);
}

// The folder as a prefix ending in '/'; empty when the folder is not set.
std::string folderPrefix(const std::string& folder) {
    // An empty folder stays empty so callers can report it as not set, and "a/b" becomes "a/b/".
    if (folder.empty() || folder.back() == '/') return folder;
    return folder + '/';
}

const std::string& areaFolder(const Folders& folders, RaceArea area) {
    // Every area other than Race maps to the odds folder.
    return area == RaceArea::Race ? folders.race : folders.odds;
}

const char* areaName(RaceArea area) { return area == RaceArea::Race ? "race folder" : "odds folder"; }

std::string_view extText(RaceFileExt ext) {
    switch (ext) {
        case RaceFileExt::Odz:
            return ".odz";
        case RaceFileExt::Jra:
            return ".jra";
        case RaceFileExt::Txt:
            break;
    }
    // Txt, and any value the switch does not list, gives ".txt".
    return ".txt";
}

// Checks of the race key parts, naming the part that is wrong.
std::string raceKeyError(std::string_view date, std::string_view venue, std::string_view race) {
    if (!IsStoreDate(date)) return badField("race date", date);
    if (!IsVenueCode(venue)) return badField("venue code", venue);
    if (!IsDigits(race, 2)) return badField("race number", race);
    return {};
}

std::string raceKeyError(std::string_view key) {
    // A key is an 8-digit date, a 2-character venue and a 2-digit race number, 12 characters in
    // all. The length is checked first so that each substring is full length.
    if (key.size() != 12) return badField("race key", key);
    return raceKeyError(key.substr(0, 8), key.substr(8, 2), key.substr(10, 2));
}

std::string pedigreeError(std::string_view pedigree) {
    if (!IsPedigreeNumber(pedigree)) return badField("pedigree number", pedigree);
    // Ten zeros pass the digit check and are refused here on their own.
    if (pedigree == "0000000000") return "pedigree number 0000000000 names no horse";
    return {};
}

// Builds master/<kind>/<kind><code><ext>, so jockey code 01234 gives master/KS/KS01234.txt. The
// code is checked before the folder, so a bad code is reported even when the master folder is not
// set.
StorePath masterFile(const Folders& folders, std::string_view kind, std::string_view code, std::size_t digits,
                     std::string_view what, std::string_view ext = ".txt") {
    if (!IsDigits(code, digits)) return refused(badField(what, code));
    const std::string master = folderPrefix(folders.master);
    if (master.empty()) return refused("master folder not set");
    std::string path = master;
    path.append(kind).append("/").append(kind).append(code).append(ext);
    return built(std::move(path));
}

}  // namespace

std::string FilePrefix(std::string_view kind) {
    struct Pair {
        std::string_view kind;
        std::string_view prefix;
    };
    // Listed kinds map to their file prefix and every other kind is its own prefix: "O1" gives
    // "ZO", "SE" gives "SE".
    static constexpr Pair kPrefixes[] = {{"H1", "HY"}, {"H6", "HQ"}, {"O1", "ZO"}, {"O2", "UO"},
                                         {"O3", "WO"}, {"O4", "SO"}, {"O5", "YO"}, {"O6", "QO"}};
    for (const Pair& p : kPrefixes) {
        if (p.kind == kind) return std::string(p.prefix);
    }
    return std::string(kind);
}

bool MakeDirectory(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return true;
}

// Requires exactly eight digits that parseDate also accepts.
bool IsStoreDate(std::string_view s) { return IsDigits(s, 8) && parseDate(s).has_value(); }

bool IsVenueCode(std::string_view s) { return isCode2(s); }

bool IsDigits(std::string_view s, std::size_t count) {
    if (s.size() != count) return false;
    for (char c : s) {
        if (!isDigit(c)) return false;
    }
    return true;
}

bool IsRaceKey(std::string_view s) { return raceKeyError(s).empty(); }

bool IsPedigreeNumber(std::string_view s) { return IsDigits(s, 10); }

// Kinds whose files are named by race key; RaceRecordPath refuses every other kind except "WE".
bool IsRaceKeyedKind(std::string_view kind) {
    return isOneOf(kind, {"RA", "SE", "HR", "H1", "H6", "O1", "O2", "O3", "O4", "O5", "O6", "TK", "WH", "AV", "JC",
                          "TC", "CC", "DM"});
}

// These kinds also carry a two-digit horse number in their file names.
bool IsPerHorseKind(std::string_view kind) { return isOneOf(kind, {"SE", "AV", "JC"}); }

bool IsMasterKind(std::string_view kind) { return isOneOf(kind, {"UM", "KS", "CH", "BR", "BN", "RC", "CK"}); }

// Layout <area folder>/<first four characters of the date>/<date>/; the date is checked before the
// folder is looked up.
StorePath RaceDayFolder(const Folders& folders, RaceArea area, std::string_view date) {
    if (!IsStoreDate(date)) return refused(badField("race date", date));
    const std::string base = folderPrefix(areaFolder(folders, area));
    if (base.empty()) return refused(std::string(areaName(area)) + " not set");
    std::string path = base;
    path.append(date.substr(0, 4)).append("/").append(date).append("/");
    return built(std::move(path));
}

// Builds yyyy/yyyymmdd/<prefix><key><horse>, relative to an area folder. The kind only has to be a
// two-character code here. An empty horse number adds nothing, and a non-empty one must be two
// digits.
StorePath RelativeRacePath(std::string_view kind, std::string_view raceKey, std::string_view horseNumber) {
    if (!isCode2(kind)) return refused(badField("record kind", kind));
    if (std::string e = raceKeyError(raceKey); !e.empty()) return refused(std::move(e));
    if (!horseNumber.empty() && !IsDigits(horseNumber, 2)) return refused(badField("horse number", horseNumber));
    std::string path;
    path.append(raceKey.substr(0, 4)).append("/").append(raceKey.substr(0, 8)).append("/");
    path.append(FilePrefix(kind)).append(raceKey).append(horseNumber);
    return built(std::move(path));
}

StorePath RaceFilePath(const Folders& folders, RaceArea area, std::string_view kind, std::string_view raceKey,
                       std::string_view horseNumber, RaceFileExt ext) {
    // The extension is checked before the key, so a wrong kind for the extension is reported
    // first: .odz only for O1..O6, .jra only for O1 and O2.
    if (ext == RaceFileExt::Odz && !isOneOf(kind, {"O1", "O2", "O3", "O4", "O5", "O6"})) {
        return refused("no .odz file for kind " + quoted(kind));
    }
    if (ext == RaceFileExt::Jra && !isOneOf(kind, {"O1", "O2"})) {
        return refused("no .jra file for kind " + quoted(kind));
    }
    StorePath rel = RelativeRacePath(kind, raceKey, horseNumber);
    if (!rel) return rel;
    const std::string base = folderPrefix(areaFolder(folders, area));
    if (base.empty()) return refused(std::string(areaName(area)) + " not set");
    return built(base + rel.path + std::string(extText(ext)));
}

StorePath WeatherFilePath(const Folders& folders, RaceArea area, std::string_view date, std::string_view venue) {
    // Here the venue is checked before the date, so input with both wrong is refused for the
    // venue.
    if (!IsVenueCode(venue)) return refused(badField("venue code", venue));
    StorePath day = RaceDayFolder(folders, area, date);
    if (!day) return day;
    day.path.append("WE").append(date).append(venue).append(".txt");
    return day;
}

// Builds master/UM/<first four digits>/<pedigree>/; the horse master, run and snapshot paths put
// their file names inside this folder.
StorePath HorseFolder(const Folders& folders, std::string_view pedigree) {
    if (std::string e = pedigreeError(pedigree); !e.empty()) return refused(std::move(e));
    const std::string master = folderPrefix(folders.master);
    if (master.empty()) return refused("master folder not set");
    std::string path = master;
    path.append("UM/").append(pedigree.substr(0, 4)).append("/").append(pedigree).append("/");
    return built(std::move(path));
}

StorePath HorseMasterPath(const Folders& folders, std::string_view pedigree) {
    StorePath folder = HorseFolder(folders, pedigree);
    if (!folder) return folder;
    folder.path.append("UM").append(pedigree).append(".txt");
    return folder;
}

StorePath HorseRunPath(const Folders& folders, std::string_view pedigree, std::string_view raceKey,
                       std::string_view horseNumber) {
    // Gives SE<pedigree><key><horse>.txt inside the horse folder. The race key is checked first,
    // then the horse number, then the pedigree.
    if (std::string e = raceKeyError(raceKey); !e.empty()) return refused(std::move(e));
    if (!IsDigits(horseNumber, 2)) return refused(badField("horse number", horseNumber));
    StorePath folder = HorseFolder(folders, pedigree);
    if (!folder) return folder;
    folder.path.append("SE").append(pedigree).append(raceKey).append(horseNumber).append(".txt");
    return folder;
}

StorePath HorseSnapshotPath(const Folders& folders, std::string_view pedigree, std::string_view raceKey) {
    if (std::string e = raceKeyError(raceKey); !e.empty()) return refused(std::move(e));
    StorePath folder = HorseFolder(folders, pedigree);
    if (!folder) return folder;
    // The snapshot name is CK<pedigree><key>.txt, with no horse number.
    folder.path.append("CK").append(pedigree).append(raceKey).append(".txt");
    return folder;
}

StorePath JockeyPath(const Folders& folders, std::string_view code5) {
    return masterFile(folders, "KS", code5, 5, "jockey code");
}

StorePath TrainerPath(const Folders& folders, std::string_view code5) {
    return masterFile(folders, "CH", code5, 5, "trainer code");
}

StorePath BreederPath(const Folders& folders, std::string_view code6) {
    return masterFile(folders, "BR", code6, 6, "breeder code");
}

StorePath OwnerPath(const Folders& folders, std::string_view code6) {
    return masterFile(folders, "BN", code6, 6, "owner code");
}

StorePath OwnerColoursPath(const Folders& folders, std::string_view code6) {
    // Uses the same six-digit owner code rule and folder as OwnerPath, with a .bmp extension.
    return masterFile(folders, "BN", code6, 6, "owner code", ".bmp");
}

// Builds master/RC/<venue>/<distance>/RC<venue><distance><track>.txt. Venue 05, distance 2400 and
// track 11 give RC/05/2400/RC05240011.txt.
StorePath CourseRecordPath(const Folders& folders, std::string_view venue, std::string_view distance,
                           std::string_view track) {
    if (!IsVenueCode(venue)) return refused(badField("venue code", venue));
    if (!IsDigits(distance, 4)) return refused(badField("distance", distance));
    if (!IsDigits(track, 2)) return refused(badField("track code", track));
    const std::string master = folderPrefix(folders.master);
    if (master.empty()) return refused("master folder not set");
    std::string path = master;
    path.append("RC/").append(venue).append("/").append(distance).append("/RC");
    path.append(venue).append(distance).append(track).append(".txt");
    return built(std::move(path));
}

// No checks are made: an empty program folder gives a bare "Jvinfo.txt", and a folder already
// ending in '/' gains no second one.
std::string MeetingFilePath(std::string_view programFolder) {
    std::string path(programFolder);
    if (!path.empty() && path.back() != '/') path += '/';
    return path + "Jvinfo.txt";
}

// pos is 1-based, as record layouts count. A pos of 0 or past the end gives an empty view, and a
// record cut short gives a shorter view, which the digit and length checks of the callers then
// refuse.
std::string_view RecordField(std::string_view record, std::size_t pos, std::size_t len) {
    if (pos == 0 || pos > record.size()) return {};
    return record.substr(pos - 1, len);
}

// Common offsets: kind at 1 (2 characters), date at 12 (8), venue at 20 (2), race at 26 (2).
// Weather files have no race number and exist only as .txt.
StorePath RaceRecordPath(const Folders& folders, RaceArea area, std::string_view record, RaceFileExt ext) {
    const std::string_view kind = RecordField(record, 1, 2);
    const std::string_view date = RecordField(record, 12, 8);
    const std::string_view venue = RecordField(record, 20, 2);
    if (kind == "WE") {
        if (ext != RaceFileExt::Txt) return refused("no odds file for kind \"WE\"");
        return WeatherFilePath(folders, area, date, venue);
    }
    if (!IsRaceKeyedKind(kind)) return refused("kind " + quoted(kind) + " has no race-keyed file");
    const std::string_view race = RecordField(record, 26, 2);
    if (std::string e = raceKeyError(date, venue, race); !e.empty()) return refused(std::move(e));
    std::string_view horse;
    // SE keeps its horse number at 29 and AV/JC at 36. Other kinds keep the empty horse, so their
    // file names carry none.
    if (kind == "SE") {
        horse = RecordField(record, 29, 2);
    } else if (kind == "AV" || kind == "JC") {
        horse = RecordField(record, 36, 2);
    }
    // RelativeRacePath accepts an empty horse number, so this check is what refuses a per-horse
    // record that lacks one.
    if (IsPerHorseKind(kind) && !IsDigits(horse, 2)) return refused(badField("horse number", horse));
    std::string key;
    key.append(date).append(venue).append(race);
    return RaceFilePath(folders, area, kind, key, horse, ext);
}

// Each master kind reads its code from its own offset. RC takes the venue at 21, the distance at
// 96 and the track at 100.
StorePath MasterRecordPath(const Folders& folders, std::string_view record) {
    const std::string_view kind = RecordField(record, 1, 2);
    if (kind == "UM") return HorseMasterPath(folders, RecordField(record, 12, 10));
    if (kind == "KS") return JockeyPath(folders, RecordField(record, 12, 5));
    if (kind == "CH") return TrainerPath(folders, RecordField(record, 12, 5));
    if (kind == "BR") return BreederPath(folders, RecordField(record, 12, 6));
    if (kind == "BN") return OwnerPath(folders, RecordField(record, 12, 6));
    if (kind == "RC") {
        return CourseRecordPath(folders, RecordField(record, 21, 2), RecordField(record, 96, 4),
                                RecordField(record, 100, 2));
    }
    // CK builds its race key from the same offsets as race records and reads the pedigree at 28.
    if (kind == "CK") {
        const std::string_view date = RecordField(record, 12, 8);
        const std::string_view venue = RecordField(record, 20, 2);
        const std::string_view race = RecordField(record, 26, 2);
        if (std::string e = raceKeyError(date, venue, race); !e.empty()) return refused(std::move(e));
        std::string key;
        key.append(date).append(venue).append(race);
        return HorseSnapshotPath(folders, RecordField(record, 28, 10), key);
    }
    return refused("kind " + quoted(kind) + " has no master file");
}

// Takes the race key from the common offsets, the horse number at 29 and the pedigree at 31.
StorePath HorseRunRecordPath(const Folders& folders, std::string_view seRecord) {
    const std::string_view kind = RecordField(seRecord, 1, 2);
    if (kind != "SE") return refused("kind " + quoted(kind) + " is not a past run");
    const std::string_view date = RecordField(seRecord, 12, 8);
    const std::string_view venue = RecordField(seRecord, 20, 2);
    const std::string_view race = RecordField(seRecord, 26, 2);
    if (std::string e = raceKeyError(date, venue, race); !e.empty()) return refused(std::move(e));
    std::string key;
    key.append(date).append(venue).append(race);
    return HorseRunPath(folders, RecordField(seRecord, 31, 10), key, RecordField(seRecord, 29, 2));
}

}  // namespace velbrook
