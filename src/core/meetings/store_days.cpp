/*
 * Finds racing days and day files in the store's race folders from folder and file names alone.
 * ListStoreDays walks a year's day folders in descending name order and scans each one for its
 * first matching file. DayFiles lists the files of one record kind on one day. DayListGrid turns a
 * day list into the one-column grid the windows show. All three depend on names sorting as plain
 * strings.
 */
#include "core/meetings/store_days.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/store/folder_walk.h"
#include "core/store/store_layout.h"
#include "core/text/fixed_width.h"
#include "core/text/width_conv.h"

namespace velbrook {
namespace {

namespace fs = std::filesystem;

// When s is shorter than head, substr returns all of s, and the comparison fails without throwing.
bool startsWith(std::string_view s, std::string_view head) { return s.substr(0, head.size()) == head; }
bool endsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Names of the entries of a folder, ascending; none when it cannot be listed.
std::vector<std::string> names(const fs::path& folder, bool folders) {
    std::vector<std::string> out;
    WalkFolder(folder.string(), [&](std::string_view name, bool isFolder) {
        if (isFolder == folders) out.emplace_back(name);
        return true;
    });
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

int YearValue(std::string_view yearText) {
    // ToNarrow lets a full-width "２０２４" read as 2024.
    const double v = LeadingNumber(ToNarrow(yearText));
    // The range check rejects NaN and huge values before the cast to int, which would otherwise be
    // undefined. Such text gives 0.
    if (!(v > -100000 && v < 100000)) return 0;
    return static_cast<int>(v);
}

std::optional<std::vector<std::string>> ListStoreDays(const std::string& raceDir, std::string_view yearText,
                                                      int firstYear, const DayListing& listing,
                                                      const std::function<void(const std::string&)>& progress) {
    // nullopt, unlike an empty list, tells the caller to leave its lists as they are.
    if (YearValue(yearText) < firstYear) return std::nullopt;
    std::vector<std::string> days;
    // The year names a folder: only four digits may.
    if (!IsDigits(yearText, 4)) return days;
    const fs::path yearDir = fs::path(raceDir) / std::string(yearText);
    std::vector<std::string> folders = names(yearDir, true);
    // names returns the folders ascending, and this re-sort reverses them into descending name
    // order.
    std::sort(folders.begin(), folders.end(), std::greater<>());
    for (const std::string& d : folders) {
        if (progress) progress(d);
        const std::string head = listing.prefix + d;
        // The first matching file in name order, found in one pass over the folder: a day folder
        // holds hundreds of files, and naming, collecting and sorting them all costs more than
        // reading the folder.
        std::string first;
        WalkFolder((yearDir / d).string(), [&](std::string_view name, bool isFolder) {
            if (isFolder || !startsWith(name, head) || !endsWith(name, ".txt") || name.size() <= 12) return true;
            // With fourChars, exactly four characters must sit between head and ".txt". For
            // example, prefix "RA" and folder "20240106" make a 10-character head, so only
            // 18-character names pass.
            if (listing.fourChars && name.size() != head.size() + 8) return true;
            if (first.empty() || name < first) first = name;
            return true;
        });
        // The name is longer than 12 characters, so this substr is in range. It takes the eight
        // characters after a two-character prefix such as "RA" or "TK".
        if (!first.empty()) days.push_back(first.substr(2, 8));
    }
    return days;
}

std::vector<std::string> DayFiles(const std::string& folder, std::string_view prefix, std::string_view day,
                                  bool skipZero) {
    std::vector<std::string> files;
    // IsStoreDate guards the names built below against a day text that is not a date.
    if (!IsStoreDate(day)) return files;
    const std::string head = std::string(prefix) + std::string(day);
    for (const std::string& name : names(fs::path(folder), false)) {
        if (!startsWith(name, head) || !endsWith(name, ".txt")) continue;
        if (skipZero && name.find("00.txt") != std::string::npos) continue;
        // The folder is joined to the name with no separator, so the folder must already end with
        // one.
        files.push_back(folder + name);
    }
    return files;
}

Grid DayListGrid(const std::vector<std::string>& days) {
    Grid g({{"開催日", 1200, Align::Left}});
    g.setFontName("ＭＳ Ｐゴシック");
    g.setFontSize(9.75);
    for (const std::string& d : days) g.addRow({d});
    return g;
}

}  // namespace velbrook
