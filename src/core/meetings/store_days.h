#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/grid/grid.h"

namespace velbrook {

// How the day lists of the year boxes find a day folder's racing day.
struct DayListing {
    std::string prefix;      // the record kind whose files make a day ("RA", "TK")
    bool fourChars = false;  // only names prefix + folder + four characters + ".txt"
};

// The numeric value of a year box's text (full-width digits read as narrow ones); 0 when unreadable.
int YearValue(std::string_view yearText);

// The racing days of a year below raceDir (ending in '/'), newest first: the day folders of
// raceDir/yyyy/ in descending name order, each giving the characters 3 to 10 of its first file
// (in name order) that matches prefix + folder name + "*.txt" and whose name is longer than 12
// characters; a folder without one gives nothing, a folder gives at most one day. nullopt when the
// year's value is below firstYear (the lists stay as they were); an empty list when the text is
// not four digits or the year has no folder. progress is told each folder before it is read.
std::optional<std::vector<std::string>> ListStoreDays(const std::string& raceDir, std::string_view yearText,
                                                      int firstYear, const DayListing& listing,
                                                      const std::function<void(const std::string&)>& progress = {});

// The files folder + prefix + day + "*.txt", ascending by name, as full paths; with skipZero not
// those whose names contain "00.txt" (horse number 00: no runner). Empty when the day is not a date.
std::vector<std::string> DayFiles(const std::string& folder, std::string_view prefix, std::string_view day,
                                  bool skipZero = true);

// A day list as the windows show it: one column "開催日", one row per day.
Grid DayListGrid(const std::vector<std::string>& days);

}  // namespace velbrook
