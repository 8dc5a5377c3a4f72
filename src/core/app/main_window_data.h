#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/acquisition/download/download_flows.h"
#include "core/grid/grid.h"
#include "core/records/folders.h"
#include "core/records/jv_den.h"
#include "core/text/clock.h"

namespace velbrook {

// What the main window shows in its lists, without the window: the month list, the meeting
// days of a year and month found in the store, the races of a day and the sorts of both lists.

// The month list: "全月", then "01月分" .. "12月分". Index 0 is every month.
std::vector<std::string> MonthListItems();
// The month code of a month-list index: "00" for every month, "01" .. "12"; "" outside 0..12.
std::string MonthCode(int index);

// The year text and month-list index the window opens on: today's, from the clock.
struct YearMonth {
    std::string yearText;
    int monthIndex = 0;
};
YearMonth StartingYearMonth(const Clock& clock);

// The year text after the up (-1) or down (+1) arrow: the text's narrow digits as a number plus
// delta; the text itself when it holds no number.
std::string StepYearText(std::string_view yearText, int delta);

// Receives the status-panel text while days are listed ("RA" + folder, then "").
using ListingProgress = std::function<void(const std::string& panel1)>;

// The meeting days (YYYYMMDD, newest first) of yearText and month code ("00" for all months)
// below raceDir: each day folder RaceDir/YYYY/YYYYMMDD holding an RA file of a JRA course
// (01..10). nullopt when the year text is not a number of 1985 or later: the lists then keep
// what they show.
std::optional<std::vector<std::string>> ListMeetingDays(const Folders& folders, std::string_view yearText,
                                                        std::string_view monthCode,
                                                        const ListingProgress& progress = {});

// The day list's one column.
Column DayListColumn();
// Sorts the day list on its column; the direction flips after every sort (0 ascending, 1 descending).
struct DayListSort {
    std::int16_t direction = 0;
    void sort(std::vector<std::string>& days);
};

// The race list: the course name, then eight columns (race, class, name, runners, track and
// distance, start, date, file key).
inline constexpr int kRaceListColumns = 9;
std::vector<Column> RaceListColumns();
// The text of column col (0..8) of a row.
const std::string& RaceListText(const RaceListRow& row, int col);
// The races of a day (YYYYMMDD) from RaceDir/YYYY/YYYYMMDD/RA*.txt, JRA courses only, in date
// order. Empty for a date that is not one.
std::vector<RaceListRow> ListRacesOfDay(const Folders& folders, std::string_view date);
// The race list's tool tip for a row: course, race, distance and start time.
std::string RaceListToolTip(const RaceListRow& row);

// Per-column sort memory of the race list: a click sorts on the column with its remembered
// direction, then flips that column's direction. Reset (all ascending) when a day is loaded.
struct RaceListSort {
    std::array<std::int16_t, kRaceListColumns> direction{};
    void reset() { direction.fill(0); }
    void sort(std::vector<RaceListRow>& rows, int col);
};

// Text order of the lists' sorts: by code point, equal texts keeping their order.
bool ListTextLess(std::string_view a, std::string_view b);

// The status-bar line after the "開催情報" window: the meetings and races of the table it built,
// that it was stopped (closed before the end), or that it failed.
std::string MeetingDownloadText(const FlowResult& result, bool closedByUser);

}  // namespace velbrook
