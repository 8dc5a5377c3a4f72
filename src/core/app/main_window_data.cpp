/*
 * Holds the data side of the main window. It builds the month choices and steps the year box. It
 * lists meeting days by scanning the race folder tree for day folders that hold race-card files.
 * It also supplies the race list's columns, row texts and tooltips, and per-column toggle sorting.
 * Finally it turns a download FlowResult into a status line. The sort objects keep their direction
 * between calls, so every click on the same column reverses the order.
 */
#include "core/app/main_window_data.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "core/store/folder_walk.h"
#include "core/store/store_layout.h"
#include "core/text/fixed_width.h"
#include "core/text/width_conv.h"

namespace velbrook {

namespace {

// An empty string is not all digits.
bool allDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The file names list a day folder's RA files by: "RA" + YYYYMMDD + venue + race + ".txt".
bool isJraRaceFile(std::string_view name, std::string_view day) {
    // The name must be "RA", then the day, a two-digit venue "01".."10", at least one more
    // character, and ".txt".
    if (name.size() <= 12 || name.substr(0, 2) != "RA" || name.substr(2, 8) != day) return false;
    if (name.size() < 4 || name.substr(name.size() - 4) != ".txt") return false;
    const std::string_view venue = name.substr(10, 2);
    return allDigits(venue) && venue >= "01" && venue <= "10";
}

bool hasJraRaceFile(const std::filesystem::path& folder, std::string_view day) {
    bool found = false;
    WalkFolder(folder.string(), [&](std::string_view name, bool) {
        // found is overwritten on every entry, and the callback returns false once a match is
        // seen.
        found = isJraRaceFile(name, day);
        return !found;
    });
    return found;
}

}  // namespace

bool ListTextLess(std::string_view a, std::string_view b) {
    // UTF-8 byte order is code point order.
    return a < b;
}

// Item i pairs with MonthCode(i): item 0 is the whole-year entry and pairs with "00", and item 7
// is "07月分".
std::vector<std::string> MonthListItems() {
    std::vector<std::string> items{"全月"};
    for (int m = 1; m <= 12; ++m) items.push_back(MonthCode(m) + "月分");
    return items;
}

// Example: 7 gives "07" and 12 gives "12". Anything outside 0..12 gives "".
std::string MonthCode(int index) {
    if (index < 0 || index > 12) return {};
    return (index < 10 ? "0" : "") + std::to_string(index);
}

YearMonth StartingYearMonth(const Clock& clock) {
    const LocalDateTime now = clock.now();
    return {std::to_string(now.year), std::clamp(now.month, 1, 12)};
}

std::string StepYearText(std::string_view yearText, int delta) {
    const std::string narrow = Trim(ToNarrow(yearText));
    if (narrow.empty() ||
        !(std::isdigit(static_cast<unsigned char>(narrow[0])) || narrow[0] == '-' || narrow[0] == '+')) {
        return std::string(yearText);
    }
    const double v = LeadingNumber(narrow);
    // Text that does not start with a digit or a sign, or a value over 1e9 in size, is returned
    // unchanged. Example: "１２.６" with delta -1 is narrowed to "12.6", rounded to 13, and gives
    // "12".
    if (!std::isfinite(v) || std::fabs(v) > 1e9) return std::string(yearText);
    return std::to_string(static_cast<long long>(std::lround(v)) + delta);
}

std::optional<std::vector<std::string>> ListMeetingDays(const Folders& folders, std::string_view yearText,
                                                        std::string_view monthCode, const ListingProgress& progress) {
    // The year names a folder: only four digits of a year the service can have data for.
    const std::string year = Trim(ToNarrow(yearText));
    // nullopt tells the caller the input is unusable, unlike an empty list, which means no days
    // were found.
    if (year.size() != 4 || !allDigits(year) || year < "1985") return std::nullopt;
    if (monthCode.size() != 2 || !allDigits(monthCode) || monthCode > "12") return std::nullopt;
    if (progress) progress("");

    std::vector<std::string> days;
    if (folders.race.empty()) return days;
    const std::filesystem::path yearFolder = std::filesystem::path(folders.race) / year;
    // Month code "00" matches every day folder of the year, and any other code only days starting
    // with year + month.
    const std::string prefix = monthCode == "00" ? year : year + std::string(monthCode);

    std::vector<std::string> candidates;
    std::error_code ec;
    // A directory error ends the scan quietly, so an unreadable year folder lists no days.
    for (std::filesystem::directory_iterator it(yearFolder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code dec;
        if (!it->is_directory(dec)) continue;
        std::string name = it->path().filename().string();
        // Day folders only: a stray folder of another name is no meeting day.
        if (IsStoreDate(name) && name.compare(0, prefix.size(), prefix) == 0) candidates.push_back(std::move(name));
    }
    // Newest first.
    std::sort(candidates.begin(), candidates.end(), [](const std::string& a, const std::string& b) { return b < a; });

    for (const std::string& day : candidates) {
        if (progress) progress("RA" + day);
        if (hasJraRaceFile(yearFolder / day, day)) days.push_back(day);
    }
    if (progress) progress("");
    return days;
}

Column DayListColumn() { return {"開催日", 1200, Align::Left}; }

void DayListSort::sort(std::vector<std::string>& days) {
    // direction 0 sorts ascending and then sets 1, so the next call sorts descending and sets 0
    // again.
    const bool descending = direction != 0;
    std::stable_sort(days.begin(), days.end(), [&](const std::string& a, const std::string& b) {
        return descending ? ListTextLess(b, a) : ListTextLess(a, b);
    });
    direction = descending ? 0 : 1;
}

std::vector<Column> RaceListColumns() {
    return {
        {"馬場", 600, Align::Left},   {"Ｒ", 500, Align::Center},      {"条件", 800, Align::Center},
        {"特別", 1280, Align::Left},  {"頭数", 600, Align::Center},    {"距離", 800, Align::Center},
        {"発走", 800, Align::Center}, {"開催日", 1200, Align::Center}, {"ファイル", 1500, Align::Center},
    };
}

const std::string& RaceListText(const RaceListRow& row, int col) {
    switch (col) {
        case 0:
            return row.Baba;
        case 1:
            return row.Race;
        case 2:
            return row.Class;
        case 3:
            return row.Ryakusyo6;
        case 4:
            return row.Tosu;
        case 5:
            return row.TrackKyori;
        case 6:
            return row.StartTime;
        case 7:
            return row.xDate;
        case 8:
            return row.DateBabaRace;
        // Returned by reference, so the empty fallback must be static to outlive the call.
        default: {
            static const std::string kEmpty;
            return kEmpty;
        }
    }
}

std::vector<RaceListRow> ListRacesOfDay(const Folders& folders, std::string_view date) {
    if (!IsStoreDate(date) || folders.race.empty()) return {};
    const std::string d(date);
    // No separator is inserted between folders.race and the year folder.
    return JvDen::Excel_ListView(folders.race + d.substr(0, 4) + "/" + d + "/", "RA" + d);
}

std::string RaceListToolTip(const RaceListRow& row) {
    return row.Baba + "　" + row.Race + "R　" + row.TrackKyori + "　" + row.StartTime;
}

void RaceListSort::sort(std::vector<RaceListRow>& rows, int col) {
    if (col < 0 || col >= kRaceListColumns) return;
    // Each column keeps its own direction, so sorting one column does not reset another.
    std::int16_t& dir = direction[static_cast<std::size_t>(col)];
    const bool descending = dir != 0;
    std::stable_sort(rows.begin(), rows.end(), [&](const RaceListRow& a, const RaceListRow& b) {
        const std::string& ta = RaceListText(a, col);
        const std::string& tb = RaceListText(b, col);
        return descending ? ListTextLess(tb, ta) : ListTextLess(ta, tb);
    });
    dir = descending ? 0 : 1;
}

std::string MeetingDownloadText(const FlowResult& result, bool closedByUser) {
    // The checks run in order: an abort wins over a failure, and a failure wins over an empty
    // result.
    if (closedByUser || result.end == DownloadEnd::Stopped) return "開催情報：中止しました";
    if (!result.meetings || result.failed()) return "開催情報：取得できませんでした";
    if (result.meetings->empty()) return "開催情報：今週の開催はありません";
    std::vector<std::string> days;
    int races = 0;
    // Example: two meetings on the same xDate with 12 and 11 non-blank race slots report 1 day, 2
    // meetings and 23 races.
    for (const Meeting& m : result.meetings->meetings()) {
        if (std::find(days.begin(), days.end(), m.xDate) == days.end()) days.push_back(m.xDate);
        for (const std::string& slot : m.Race) races += TrimAscii(slot).empty() ? 0 : 1;
    }
    return "開催情報：" + std::to_string(days.size()) + "日 " + std::to_string(result.meetings->Count()) + "開催 " +
           std::to_string(races) + "レースを取得しました";
}

}  // namespace velbrook
