/*
 * Keeps a watch list of horse names in MyHouse.txt under the program folder and finds those names
 * among the day's runners and the race window's runners. Each edit holds a file lock while it
 * reads the current lines, changes them and writes the whole file atomically. Names are compared
 * only after WatchName normalises them. Lines are held as CP932 bytes together with their own line
 * ends. Adding and removing leave untouched lines byte for byte; saving rewrites the file from the
 * given names.
 */
#include "core/race/watch_list.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/race/day_runners.h"
#include "core/race/show_race.h"
#include "core/records/atomic_file.h"
#include "core/text/cp932.h"
#include "core/text/fixed_width.h"
#include "core/text/utf8.h"
#include "core/text/width_conv.h"

namespace velbrook {

std::string WatchListPath(std::string_view programFolder) {
    std::string path(programFolder);
    // Both "dir" and "dir/" give "dir/MyHouse.txt"; an empty folder gives the bare file name.
    if (!path.empty() && path.back() != '/') path += '/';
    return path + "MyHouse.txt";
}

// Widening before trimming lets a name typed half-width match the same name stored full-width.
std::string WatchName(std::string_view name) { return Trim(ToWide(name)); }

namespace {

// A line of the file as stored: its bytes without the line end, and the line end.
struct RawLine {
    std::string bytes;
    std::string_view eol;
    // The name is decoded and normalised again on every call, so each comparison repeats this work
    // for each line.
    std::string name() const { return WatchName(decodeCp932(bytes)); }
};

std::vector<RawLine> splitLines(std::string_view bytes) {
    std::vector<RawLine> lines;
    while (!bytes.empty()) {
        // For "a\r\nb", the first pass yields "a" with "\r\n" and the second yields "b" with no
        // line end. A trailing newline adds no empty line, and empty input gives no lines.
        const std::size_t nl = bytes.find('\n');
        std::string_view body = bytes.substr(0, nl);
        std::string_view eol;
        if (nl == std::string_view::npos) {
            bytes = {};
        } else {
            eol = "\n";
            if (body.ends_with('\r')) {
                body.remove_suffix(1);
                eol = "\r\n";
            }
            bytes.remove_prefix(nl + 1);
        }
        lines.push_back({std::string(body), eol});
    }
    return lines;
}

std::string joinLines(const std::vector<RawLine>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out += lines[i].bytes;
        // A last line without its line end gets one when another follows.
        out += lines[i].eol.empty() && i + 1 < lines.size() ? std::string_view("\r\n") : lines[i].eol;
    }
    return out;
}

// The file's lines; false with *error when it cannot be read (a missing file has none).
bool readLines(const std::string& path, std::vector<RawLine>& lines, std::string* error) {
    std::string bytes;
    bool exists = false;
    if (const int e = readFileIfExists(path, bytes, exists); e != 0) {
        if (error) *error = path + ": " + FileErrorText(e);
        return false;
    }
    lines = splitLines(bytes);
    return true;
}

bool writeLines(const std::string& path, const std::vector<RawLine>& lines, std::string* error) {
    std::string why;
    if (writeFileAtomic(path, joinLines(lines), &why)) return true;
    if (error) *error = why;
    return false;
}

}  // namespace

std::vector<std::string> LoadWatchList(std::string_view programFolder, std::string* error) {
    std::vector<std::string> names;
    std::vector<RawLine> lines;
    // A read failure returns no names, the same as an empty list; only *error tells the two apart.
    if (!readLines(WatchListPath(programFolder), lines, error)) return names;
    for (const RawLine& line : lines) {
        // Blank or space-only lines are dropped.
        if (std::string name = line.name(); !name.empty()) names.push_back(std::move(name));
    }
    return names;
}

bool SaveWatchList(std::string_view programFolder, const std::vector<std::string>& names, std::string* error) {
    const std::string path = WatchListPath(programFolder);
    // The lock lives until return, covering both the read and the write; on a timeout nothing is
    // written.
    const FileLock lock = FileLock::acquire(path, kFileLockTimeout, error);
    if (!lock.held()) return false;
    std::vector<RawLine> old;
    // The old lines are read only to find bytes worth keeping. The new file holds exactly the
    // non-blank names, duplicates included, in the given order, each with a CRLF end.
    if (!readLines(path, old, error)) return false;
    std::vector<RawLine> lines;
    for (const std::string& n : names) {
        const std::string name = WatchName(n);
        if (name.empty()) continue;
        RawLine line{encodeCp932(name), "\r\n"};
        // A line that is not plain CP932 (another program's UTF-8, damaged bytes) would lose
        // characters if written again from its name: it keeps its bytes.
        for (const RawLine& o : old) {
            if (o.name() == name) {
                // Bytes that survive a decode and re-encode unchanged are plain CP932 and are
                // rewritten from the name.
                if (encodeCp932(decodeCp932(o.bytes)) != o.bytes) line.bytes = o.bytes;
                break;
            }
        }
        lines.push_back(std::move(line));
    }
    return writeLines(path, lines, error);
}

std::string WatchNameProblem(std::string_view name) {
    for (std::size_t at = 0; at < name.size();) {
        const utf8::Char d = utf8::decodeAt(name, at);
        const std::string_view ch = name.substr(at, d.size);
        at += d.size;
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(d.cp));
        // C0 controls, DEL and the C1 range are refused.
        if (d.cp < 0x20 || (d.cp >= 0x7F && d.cp < 0xA0)) {
            return std::string("the name holds the control character ") + code + "; a name is one line of text";
        }
        // A character CP932 lacks encodes as "?", so that result means a refusal unless the
        // character was "?" itself; U+FFFD is refused outright.
        if (d.cp == U'\uFFFD' || (encodeCp932(ch) == "?" && ch != "?")) {
            return "the character " + std::string(ch) + " (" + code +
                   ") cannot be written in the list's code page (CP932)";
        }
    }
    return {};
}

WatchEditResult AddToWatchList(std::string_view programFolder, std::string_view typed) {
    WatchEditResult result;
    // The entry is set before any check, so a refused or failed edit still reports the normalised
    // name.
    result.entry = WatchName(typed);
    if (std::string problem = WatchNameProblem(typed); !problem.empty()) {
        result.status = WatchEdit::Refused;
        result.error = std::move(problem);
        return result;
    }
    const std::string path = WatchListPath(programFolder);
    const FileLock lock = FileLock::acquire(path, kFileLockTimeout, &result.error);
    // When the lock or the read fails, status keeps its initial value and result.error says why.
    if (!lock.held()) return result;
    std::vector<RawLine> lines;
    if (!readLines(path, lines, &result.error)) return result;
    // A name already present, compared after normalising both sides, leaves the file untouched.
    for (const RawLine& line : lines) {
        if (line.name() == result.entry) {
            result.status = WatchEdit::Unchanged;
            return result;
        }
    }
    // New lines end in CRLF; joinLines gives a last line that had no end one before this line
    // follows it.
    lines.push_back({encodeCp932(result.entry), "\r\n"});
    if (writeLines(path, lines, &result.error)) result.status = WatchEdit::Done;
    return result;
}

WatchEditResult RemoveFromWatchList(std::string_view programFolder, std::string_view typed) {
    WatchEditResult result;
    result.entry = WatchName(typed);
    const std::string path = WatchListPath(programFolder);
    const FileLock lock = FileLock::acquire(path, kFileLockTimeout, &result.error);
    if (!lock.held()) return result;
    std::vector<RawLine> lines;
    if (!readLines(path, lines, &result.error)) return result;
    const std::size_t before = lines.size();
    // Every line with the name goes, so duplicate lines are removed together.
    std::erase_if(lines, [&](const RawLine& line) { return line.name() == result.entry; });
    // When nothing matched, the file is not rewritten.
    if (lines.size() == before) {
        result.status = WatchEdit::Unchanged;
        return result;
    }
    if (writeLines(path, lines, &result.error)) result.status = WatchEdit::Done;
    return result;
}

std::string FindWatchedHorse(const DayUma& day, std::string_view name) {
    const std::string wanted = WatchName(name);
    // An empty or blank name never matches, not even a row whose name is blank.
    if (wanted.empty()) return kNotRunning;
    for (std::size_t i = 0; i < day.rows.size(); ++i) {
        // Stored names are full-width already; widening them too keeps a stray narrow character
        // in a record from hiding the horse.
        if (WatchName(day.at(i, kDayBamei)) != wanted) continue;
        // The first matching row wins, giving its course, race, bracket, horse number, jockey, sex
        // and age, and finish with popularity.
        return day.at(i, kDayBaba) + day.at(i, kDayRace) + "R " + day.at(i, kDayWak) + "枠 " + day.at(i, kDayUma) +
               "番 " + day.at(i, kDayKisi) + " " + day.at(i, kDaySexAge) + " （" + day.at(i, kDayChaku) + "着" +
               day.at(i, kDayNinki) + "人）";
    }
    return kNotRunning;
}

int WatchedRunner(const RaceWindowData& data, std::string_view name) {
    const std::string wanted = WatchName(name);
    if (wanted.empty()) return 0;
    for (int n = 1; n <= data.RaceTosu; ++n) {
        const SyussoUma* u = data.uma(n);
        // Only runners with a runner file count; the lowest horse number with the name is
        // returned.
        if (u && u->present && WatchName(u->Bamei) == wanted) return n;
    }
    return 0;
}

}  // namespace velbrook
