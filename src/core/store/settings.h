#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/records/folders.h"

namespace velbrook {

// The settings of the run, as a plain value. Reading and writing the settings file belongs to the
// application layer; everything below it only reads the record it is handed.
struct Settings {
    std::array<std::string, 5> Dir;      // race, master, odds, bet, log; each ends with '/'
    std::array<std::string, 5> Private;  // credentials in kCredentialKeys order; element 0 upper case
    std::array<std::int16_t, 8> OddsView{};
    std::string BetMoney;
    std::int16_t OdzTime = 0;    // 0 latest, 1 at a clock time, 2 minutes before the start
    std::int16_t OdzHour = 0;    // hour = value + 7
    std::int16_t OdzMinute = 0;  // minute = value * 5
    std::int16_t OdzStart = 0;   // minutes before the start = value * 5
    bool OpenRACE = false;       // the main window opens the race window with every pick
    bool OpenODDS = false;       // ... and the odds window, when the race has odds
    std::int16_t PrnColor = 0;
    std::int16_t PrnOrientation = 0;
    std::int16_t PrnZoom = 0;
    std::int16_t PrnPaperSize = 0;
    std::int16_t PrnCurrentX = 0;
    std::int16_t PrnCurrentY = 0;
    std::string PrintTitle;  // not stored
    // A read of the data service that keeps answering "no record" (-1, -3) without a record in
    // between is given up after this many answers or this many seconds of waiting, whichever
    // comes first ([Option] ReadRetryCount, ReadRetrySeconds; 0 or missing: these defaults).
    std::int32_t ReadRetryCount = 10000;
    std::int32_t ReadRetrySeconds = 600;
};

inline Folders FoldersFrom(const Settings& s) { return Folders{s.Dir[0], s.Dir[1], s.Dir[2], s.Dir[3], s.Dir[4]}; }

}  // namespace velbrook
