#pragma once

// The backtest: every method over every stored race with payouts in a range, as bets of 100 yen
// on each suggested line.
//
// A race is predicted from what the store knew before it: the win odds of its odds file where
// one is stored (else the final odds of its runner records), the data-mining forecast of its
// runner records, and each horse's prize money, starts and last five runs from the stored races
// before the race day. "穴党" needs place popularity and runs only where an odds file is stored.

#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/grid/grid.h"
#include "core/records/folders.h"

namespace velbrook {

class StatTables;

struct BacktestRow {
    std::string method;  // "Yosou", "YosouHon1" .. "YosouHon3", "YosouAna", "YosouCls", "YosouDm", "YosouDr1" ..
    std::string
        caption;  // the windows' name of it: "賞金", "本紙１着" .. "本紙３着", "馬の穴", "ＣＬ", "ＤＭ", "ＤＲ１着" ..
    std::string betType;  // "枠連", "馬連", "ワイド", "馬単", "３連複", "３連単"
    long long races = 0;  // races in which the method bet this type
    long long bets = 0;
    long long hits = 0;
    long long stake = 0;   // yen
    long long payout = 0;  // yen returned
    double hitRate() const { return bets ? 100.0 * static_cast<double>(hits) / static_cast<double>(bets) : 0.0; }
    double returnRate() const { return stake ? 100.0 * static_cast<double>(payout) / static_cast<double>(stake) : 0.0; }
};

struct BacktestOptions {
    std::string from, to;                               // yyyymmdd, inclusive
    std::function<void(int done, int total)> progress;  // per race of the range
    const std::atomic<bool>* stop = nullptr;            // checked before each race
};

struct BacktestResult {
    std::string refused;            // why nothing was tested; empty when it ran
    bool stopped = false;           // the stop flag ended it early: the rows hold the races tested
    long long races = 0;            // races tested (they had payouts)
    long long unpaid = 0;           // races of the range without payouts, not tested
    long long earlier = 0;          // races before the range read for the horses' records
    long long drUnheld = 0;         // races tested whose "ＤＲ" key the date-number tables do not hold
    std::vector<BacktestRow> rows;  // method by method, bet types in the order above
};

// Why a backtest of from..to must not run with these tables: compiled tables that counted races
// of an overlapping range (they would be tested on their own data), or a bad range. "" when it may.
std::string BacktestRefusal(const StatTables& tables, std::string_view from, std::string_view to);

BacktestResult RunBacktest(const Folders& folders, const StatTables& tables, const BacktestOptions& options);

// A line for the window when "ＤＲ" had races whose key the tables do not hold (it bet nothing
// there): "ＤＲ：144レース中143レースは表にない組合せ（買目なし）"; empty otherwise.
std::string BacktestDrNote(const BacktestResult& result);

// The result as the window shows it: one row per method (by its caption) and bet type with races,
// bets, hits, hit rate, stake, return and return rate; a return rate of 100% or more is pink.
Grid BacktestGrid(const BacktestResult& result);

// The backtest's progress text: empty before it starts (nothing is counted yet), else "done / total レース".
std::string BacktestProgressText(int done, int total);

}  // namespace velbrook
