#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/grid/grid.h"
#include "core/race/news_view.h"
#include "core/race/race_state.h"
#include "core/records/folders.h"
#include "core/store/settings.h"

namespace velbrook {

struct DayUma;

// The race window's tab captions, left and right tab control, in tab order.
inline constexpr std::array<const char*, 12> kRaceLeftTabs{"出走馬", "ＤＭ", "騎手", "調教師", "投票券", "注目馬",
                                                           "本紙",   "穴党", "賞金", "ＣＬ",   "ＤＭ",   "ＤＲ"};
inline constexpr std::array<const char*, 16> kRaceRightTabs{
    "出馬表", "成績", "払戻", "予想", "四季報", "坂路調教", "騎手", "調教師",
    "TOTAL",  "芝ダ", "状態", "距離", "障害",   "前５走",   "血統", "馬主勝負服"};

// The race window's five drop-down lists.
enum class RaceCombo : int {
    Pedigree = 0,  // horse for the pedigree labels
    Runs,          // horse for all runs and slope training
    Jockey,
    Trainer,
    Axis,  // prediction axis
};
inline constexpr int kRaceComboCount = 5;

// A drop-down list's items: item 0 is its title, item n (1..RaceTosu) is horse number n.
struct ComboItems {
    std::vector<std::string> items;
    int selected = 0;

    bool operator==(const ComboItems&) const = default;
};

// Everything the race window shows for one race, built at once off the GUI thread and never
// changed afterwards: the window swaps in a whole snapshot, so it never shows a half-built grid.
struct RaceWindowData {
    // Grids named as velbrook-cli's "grid" command names them.
    Grid runners;     // left tab "出走馬": runner list
    Grid datamining;  // left tab "ＤＭ": data-mining forecast
    Grid racecard;    // right tab "出馬表": race card with odds and popularity
    Grid results;     // right tab "成績"
    Grid payouts;     // right tab "払戻"
    Grid owners;      // right tab "馬主勝負服": owners and racing colours
    // One row per horse number: the horse number, then its fourteen pedigree texts (the labels the
    // "血統" tab shows for the horse picked in its list, see PedigreeLabels).
    Grid pedigree;
    // The young-horse view's header text and runner grid ("news").
    NewsView news;

    // Tabs later work fills: empty grids (no columns) until then, except the bets grid's header row.
    Grid prediction;                   // right tab "予想"
    Grid allRuns;                      // right tab "四季報"
    Grid slopeTraining;                // right tab "坂路調教"
    Grid jockeyRides;                  // right tab "騎手"
    Grid trainerRunners;               // right tab "調教師"
    std::array<Grid, 6> horseRecords;  // right tabs "TOTAL" .. "前５走"
    Grid dayJockeys;                   // left tab "騎手"
    Grid dayTrainers;                  // left tab "調教師"
    Grid bets;                         // left tab "投票券"
    std::array<Grid, 12> predictions;  // left tabs "本紙" .. "ＤＲ", two grids each (upper, lower)
    std::string predictionNote;        // a line under the "予想" and "ＤＲ" grids (empty: none)

    // The horse-history and staff grids above: ShowRace fills the record summaries (horseRecords);
    // the one-horse and one-person grids keep their header rows until a horse or person is picked
    // (FillAllRuns, FillSlopeTraining, ShowJockey, ShowTrainer), the day lists until SetDayRunners.
    std::string jockeyProfile;   // the profile under the rides ("Label2")
    std::string trainerProfile;  // the profile under the runners ("Label3")

    // Indexed by RaceCombo.
    std::array<ComboItems, kRaceComboCount> combos;
    // Status panels 1..7 as [0..6]: the six odds times, then the day-runner progress.
    std::array<std::string, 7> panels;
    // Window caption: course, race, name, class, track, distance and start time, then the
    // data-mining pick when there is one.
    std::string caption;
    // "RACE READ ERR ..." when building the race card failed somewhere (shown once, in a message
    // box); the grids keep what was built.
    std::string error;

    // The runners completed with past runs, record texts, prize totals, pedigree and display texts:
    // RaceUma[1..RaceTosu], element 0 unused.
    std::vector<SyussoUma> RaceUma = std::vector<SyussoUma>(1);
    std::int16_t RaceTosu = 0;
    std::int16_t DmTopUma = 0;
    // Every past-run file found, runner by runner in horse-number order, newest first within a runner.
    std::vector<std::string> ZensoFiles;

    // What the race was built from (empty when no race was loaded).
    std::string raceKey;
    std::string dayDir;
    // The race's date, yyyymmdd: the day whose runner table the day lists show.
    std::string raceDate;
    // The print preview's title: course, race number, name and class.
    std::string printTitle;
    // Bets from marks: the place text "Baba(Week)" and the race number (0: no bets).
    std::string betPlace;
    int raceNumber = 0;
    // True when the race has odds (the odds viewer opens).
    bool hasOdds = false;

    // The grid of a velbrook-cli name (GridNames()); nullptr for an unknown name.
    const Grid* grid(std::string_view name) const;
    // Runner n, or nullptr outside 1..RaceTosu.
    const SyussoUma* uma(int n) const;
};

// The names of the grids the "grid" command prints, in tab order.
const std::vector<std::string_view>& RaceGridNames();

// Shows the day lists (jockeys, trainers) of a day runner table with the race.
void SetDayRunners(RaceWindowData& data, const DayUma& day);

// The window before any race: every grid with its header row and layout, the combos with their
// titles only, caption "ＪＶビュア", empty panels.
RaceWindowData EmptyRaceWindow();

// The fourteen pedigree labels of horse n (sire, dam, sire's sire, sire's dam, dam's sire,
// dam's dam, then the eight great-grandparents), each followed by a full-width space; all empty
// outside 1..RaceTosu.
std::array<std::string, 14> PedigreeLabels(const RaceWindowData& data, int n);

// Builds the race window's snapshot of a loaded race: the race card, results, data-mining and
// owners grids with each runner's past runs, record texts and pedigree, the payouts, the odds
// times, the combos, the runner list and the caption. Reads the race state and the past-run,
// master and owner files only; never writes. A race state that loaded nothing gives the empty
// window with an empty caption.
RaceWindowData ShowRace(const Folders& folders, const Settings& settings, const RaceState& race);

}  // namespace velbrook
