#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/grid/grid.h"
#include "core/race/horse_history.h"
#include "core/race/race_state.h"
#include "core/records/folders.h"
#include "core/records/jv_tok.h"

namespace velbrook {

// The special registration window's tabs.
enum TokuTab : int {
    kTokuSpecial = 0,  // "特別": the day and race lists and the nominees
    kTokuTotal,
    kTokuTurfDirt,
    kTokuGoing,
    kTokuDistance,
    kTokuJumps,
    kTokuFoal,  // "仔馬": pedigree, trainer text and the last five runs
    kTokuPedigree,
    kTokuHistory,     // "四季報": all runs of a nominee, or of all nominees
    kTokuSlope,       // "坂路調教"
    kTokuTrainer,     // "調教師": a trainer's nominees of the day
    kTokuRegistered,  // "登録馬": every nominee of the day
};
inline constexpr int kTokuTabs = 12;
inline constexpr int kTokuNomineeGrids = 7;
// The tab captions in tab order.
const std::array<const char*, kTokuTabs>& TokuTabCaptions();

// Header rows of the window's grids and lists.
std::array<Grid, kTokuNomineeGrids> TokuNomineeLayouts();
Grid TokuTrainerLayout();
Grid TokuRegisteredLayout();
Grid TokuDayListLayout();
Grid TokuRaceListLayout();

// The first year the year box lists.
inline constexpr int kTokuFirstYear = 1985;

// The days of a year with special registrations, newest first; nullopt for a year before 1985
// (the lists stay as they were).
std::optional<std::vector<std::string>> ListTokuDays(const Folders& folders, const std::string& yearText);
Grid TokuDayGrid(const std::vector<std::string>& days);

// One nominee of a special race of the day.
struct TokuDayRow {
    std::string Baba, Race, RaceName, Chok, ChokCode, UmaNo, Bamei, Futan, Sex, Tozai, Kigo, Koryu, TrackKyori;
};

// A day chosen: its nominated races (the race list), every nominee of every race (the day table
// and the "登録馬" grid) and the print title of the last race the listing read.
struct TokuDay {
    std::string date;  // yyyymmdd
    std::vector<TokListRow> raceRows;
    Grid races;
    std::vector<TokuDayRow> rows;
    Grid registered;
    std::string printTitle;
};
TokuDay LoadTokuDay(const Folders& folders, const std::string& date, const FillProgress& progress = {});

// A nominated race chosen: its nominees completed as the race card completes runners, for the
// race's date (past runs strictly before it, the newest five, runs without a placing included),
// and the seven nominee grids.
struct TokuRace {
    std::string key;
    std::string raceDate;  // yyyy/mm/dd
    std::int16_t TokuTosu = 0;
    std::vector<SyussoUma> TokuUma = std::vector<SyussoUma>(1);  // [1..TokuTosu]
    std::vector<std::string> TokuZensoFiles;
    std::array<Grid, kTokuNomineeGrids> nominees = TokuNomineeLayouts();
    std::string caption = "特別登録馬";
    std::string panel1;
    std::string printTitle;
    // Combo1 (pedigree), Combo2 (history), Combo3 (trainer): the title item, then one per nominee.
    std::array<std::vector<std::string>, 3> combos;

    // The pedigree labels of nominee n: KettoBamei[0..14], each followed by a full-width space.
    std::array<std::string, 15> PedigreeLabels(int n) const;
    const SyussoUma* uma(int n) const;
};
// year: the current calendar year (the nominees' ages). A missing race file or one without
// nominees gives empty nominee grids.
TokuRace ShowTokuRace(const Folders& folders, const std::string& key, int year);
TokuRace EmptyTokuRace();

// The nominees of the day's table whose trainer code is code, in table order; the horse-name
// column's header becomes the trainer of the first of them (empty when none). nullopt when the
// day table is empty (nothing changes).
std::optional<Grid> ShowTokuTrainer(const std::vector<TokuDayRow>& day, const std::string& code);

// Header click on nominee grid `tab` (0..6): descending for the weight and trainer columns of the
// "特別" grid, ascending otherwise. A grid without data rows is left alone.
bool SortTokuNominees(Grid& grid, int tab, std::size_t column);
// Header click on a lower grid: the column's direction from flags, which then flips.
bool SortTokuLower(Grid& grid, std::size_t column, std::vector<bool>& flags);
// A left click on a data cell: #FFC0C0 and #FFFF80 clear to white; the strong marks and ranks
// (#00FFFF, #FFFF00, #FF0000, #00FF00, #80FFFF, #C0FFC0, #E0E0E0) stay; any other colour becomes
// #FFFF80 on odd rows and #FFC0C0 on even rows (rows counted from 1).
bool ToggleTokuMark(Grid& grid, std::size_t row, std::size_t column);

}  // namespace velbrook
