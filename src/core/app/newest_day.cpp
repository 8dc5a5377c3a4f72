/*
 * Finds the newest meeting day in the store and tells whether any data folder exists. Four-digit
 * folder names directly below the race folder are taken as years and tried newest first through
 * ListMeetingDays with month code "00". The first year that gives a day returns its front entry.
 */
#include "core/app/newest_day.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "core/app/main_window_data.h"

namespace velbrook {
namespace {

// An empty path counts as no folder, and the error_code turns a filesystem failure into false
// instead of an exception.
bool isDirectory(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_directory(path, ec);
}

}  // namespace

std::string NewestMeetingDay(const Folders& folders) {
    if (!isDirectory(folders.race)) return {};
    std::vector<std::string> years;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folders.race, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() == 4 && std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            years.push_back(name);
        }
    }
    // Sorting over reverse iterators gives descending order; same-length digit texts sort like
    // their numbers, so "2024" comes before "2023".
    std::sort(years.rbegin(), years.rend());
    for (const std::string& year : years) {
        std::optional<std::vector<std::string>> days = ListMeetingDays(folders, year, "00");
        if (days && !days->empty()) return days->front();
    }
    return {};
}

bool NoDataFolderExists(const Folders& folders) {
    return !isDirectory(folders.race) && !isDirectory(folders.master) && !isDirectory(folders.odds);
}

}  // namespace velbrook
