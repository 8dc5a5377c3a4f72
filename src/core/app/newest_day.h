#pragma once

#include <string>

#include "core/records/folders.h"

namespace velbrook {

// The newest meeting day of the store (YYYYMMDD): the newest day the main window lists for any
// year folder below RaceDir. "" when the store holds none.
std::string NewestMeetingDay(const Folders& folders);

// True when none of the race, master and odds folders exists: the settings dialog then opens
// right after the main window at start.
bool NoDataFolderExists(const Folders& folders);

}  // namespace velbrook
