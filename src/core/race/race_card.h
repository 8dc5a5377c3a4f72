#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/grid/grid.h"
#include "core/race/race_state.h"
#include "core/records/folders.h"

namespace velbrook {

class JvSei;
struct RaceWindowData;

// ---- the race window's grid layouts (header rows only) -------------------------------------

Grid RunnerListLayout();
Grid RaceCardLayout();
Grid ResultsLayout();
Grid PayoutsLayout();
Grid DataMiningLayout();
Grid BetsLayout();
Grid OwnersLayout();
Grid PedigreeLayout();

// Race card columns.
enum RaceCardColumn : int {
    kCardWak = 0,
    kCardUma,
    kCardChaku,
    kCardBamei,
    kCardTanOdds,
    kCardFukL,
    kCardFukH,
    kCardTanNinki,
    kCardFukNinki,
    kCardUmaren,
    kCardWide,
    kCardUmatan,
    kCardBatai,
    kCardZogen,
    kCardKisi,
    kCardMinarai,
    kCardFutan,
    kCardChok
};

// ---- one runner's record texts ---------------------------------------------------------------

// A placing record over six counts (1st, 2nd, 3rd, 4th, 5th, unplaced; numeric texts as stored):
// the shares of firsts, seconds and thirds and the number of runs, 24 characters,
// "  33.3-  33.3-  33.3(   3)"; 18 blanks and "(   0)" without runs.
std::string RecordText(const std::array<std::string, 6>& counts);
// The circled placing: 0 a full-width space, 1..20 "①".."⑳", 21..36 the number; empty beyond.
std::string CircledNumber(int n);
// TextA and TextB of one past run; rest is the Interval of the run before it (empty for none).
std::string ZensoTextA(const ZensoRec& z, const std::string& rest);
std::string ZensoTextB(const ZensoRec& z);
// The owners grid's pedigree text and the young-horse view's jockey text of a completed runner.
std::string KettoTextOf(const SyussoUma& u);
std::string KisiTextOf(const SyussoUma& u);

// The horse's past-run files (SE<KettoNo>*.txt in its master folder, horse number 00 left out),
// newest race first. None for the pedigree "0000000000" or one that cannot name a folder.
// Throws std::filesystem::filesystem_error when the folder exists but cannot be listed.
std::vector<std::string> PastRunFiles(const Folders& folders, const std::string& kettoNo);

// Fills Zenso[1..8] and ZensoCount from the files (newest first): final results strictly before
// the runner's own race date only, at most eight of them or five with a placing. raceJvDate is the
// shown race's date (yyyy/mm/dd), the later date of the newest run's Interval.
void CollectZenso(const Folders& folders, const std::vector<std::string>& files, std::string_view raceJvDate,
                  SyussoUma& u);
// One past run from its result record and the race record of its key; Interval is the rest up to
// laterDate (yyyy/mm/dd; none when empty).
ZensoRec ZensoRecOf(const Folders& folders, const JvSei& sei, std::string_view laterDate);

// Record texts, prize totals (jump totals for a jump race) and the fourteen ancestor names from
// the horse master; nothing when the master is missing or names another horse.
void FillMasterTexts(const Folders& folders, bool jumpRace, SyussoUma& u);

// Completes one runner as the race card does: past runs (their files appended to zensoFiles),
// master texts, KettoText, KisiText and the past runs' TextA/TextB. Steps that fail throw.
void CompleteRunner(const Folders& folders, std::string_view raceJvDate, bool jumpRace, SyussoUma& u,
                    std::vector<std::string>& zensoFiles);

// ---- the race card ---------------------------------------------------------------------------

// Builds the race card, results and data-mining grids of out and completes out.RaceUma (a copy
// of the race's runners) and out.ZensoFiles. A step that fails is skipped and the later steps
// still run; the first failure is kept in out.error as "RACE READ ERR " + number + " " + text.
void FillRaceCard(const Folders& folders, const RaceState& race, RaceWindowData& out);

// The owners grid of the completed runners.
Grid FillOwnerGrid(const Folders& folders, const RaceWindowData& data);

// Widens column col (never narrows it) so that the longest line of its header and cells shows
// whole: the line's CP932 bytes at half the cell's font size each (a byte of "ＭＳ ゴシック" is
// half an em), and a margin.
void WidenToText(Grid& grid, std::size_t col);

// The payouts grid of the race's payout record (the refund rows last).
Grid FillPayoutGrid(const RaceState& race);

}  // namespace velbrook
