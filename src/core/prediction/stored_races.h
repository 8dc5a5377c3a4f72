#pragma once

// The stored results the statistical tables and the backtest are computed from.

#include <string>
#include <string_view>
#include <vector>

#include "core/records/folders.h"
#include "core/records/jv_pay.h"

namespace velbrook {

// The race days of the race folder from `from` to `to` (yyyymmdd, inclusive; empty: open ended)
// whose day folder holds race records, ascending.
std::vector<std::string> StoredRaceDays(const Folders& folders, std::string_view from, std::string_view to);
// The race keys of a stored day: its race records in the race folder, ascending.
std::vector<std::string> StoredRaceKeys(const Folders& folders, std::string_view date);

// StoredRaceDays with each day's StoredRaceKeys, every folder listed once.
struct StoredDay {
    std::string date;
    std::vector<std::string> keys;
};
std::vector<StoredDay> StoredRaceDaysWithKeys(const Folders& folders, std::string_view from, std::string_view to);

struct StoredRunner {
    bool present = false;  // the runner record was found
    bool result = false;   // and it holds a final result
    std::string kettoNo;
    std::string odds;  // final win odds text ("  9.3", "ﾄﾘｹｼ", "")
    int ninki = 0;
    int kakutei = 0;  // official place, 0 for none
    int nyusen = 0;   // arrival order
    std::string dmRank, dmTime;
    long long prize = 0;  // main prize won, units of 10,000 yen
};

struct StoredRace;
// LoadStoredRace of each key, in key order, read on a few threads: a day's races are independent.
std::vector<StoredRace> LoadStoredRaces(const Folders& folders, const std::vector<std::string>& keys);

struct StoredRace {
    std::string key;     // race key
    std::string date;    // yyyymmdd
    std::string dayDir;  // YYYY/YYYYMMDD/
    int tosu = 0;
    std::string cls, sara, baba;
    std::vector<StoredRunner> runners;  // [h] for horse h; element 0 unused
    JvPay pay;

    bool loaded() const { return tosu > 0; }
    // The horses holding official place `place`, ascending.
    std::vector<int> placed(int place) const;
    // The horses in win-odds order (lowest first; horses without odds last), as the readers rank them.
    std::vector<int> oddsOrder() const;
    std::vector<std::string> oddsTexts() const;  // element h - 1 for horse h
};

// Reads the race record, the runner records and the payouts of one stored race. A race that is
// not there loads with tosu 0.
StoredRace LoadStoredRace(const Folders& folders, std::string_view key);

}  // namespace velbrook
