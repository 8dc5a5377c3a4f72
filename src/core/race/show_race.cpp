/*
 * Builds the race window's snapshot from a loaded race state. ShowRace starts from the empty
 * window and passes the snapshot to the race-card, owner, horse, payout and news builders. It then
 * fills the pedigree rows, odds-time panels, drop-down lists, runner list and caption. Those later
 * steps read the runners from the snapshot, not from the race state, so they must run after the
 * builders that receive it. The name lookup and name list let a command-line caller print any grid
 * by name.
 */
#include "core/race/show_race.h"

#include <algorithm>

#include "core/race/day_runners.h"
#include "core/race/grid_helpers.h"
#include "core/race/horse_history.h"
#include "core/race/race_card.h"
#include "core/text/fixed_width.h"

namespace velbrook {

namespace {

using namespace race_detail;

Grid fillRunnerList(const RaceWindowData& data) {
    Grid g = RunnerListLayout();
    for (int n = 1; n <= data.RaceTosu; ++n) {
        const std::size_t r = g.addRow();
        const SyussoUma* u = data.uma(n);
        // A horse number without a runner file still gets its row, left blank, so the rows stay in
        // horse-number order.
        if (!u || !u->present) continue;
        BracketCell(g.cell(r, 0), std::to_string(n), *u);
        g.cell(r, 1).text = u->Bamei;
        g.cell(r, 2).text = u->Kisi;
        g.cell(r, 3).text = u->Chok;
        g.cell(r, 4).text = u->Syozoku;
        // Only the name and staff columns get font size 9.
        for (std::size_t c = 1; c <= 4; ++c) g.cell(r, c).fontSize = 9;
    }
    return g;
}

Grid fillPedigree(const RaceWindowData& data) {
    Grid g = PedigreeLayout();
    for (int n = 1; n <= data.RaceTosu; ++n) {
        const std::size_t r = g.addRow();
        const SyussoUma* u = data.uma(n);
        if (!u || !u->present) continue;
        BracketCell(g.cell(r, 0), std::to_string(n), *u);
        // KettoBamei[0] is never shown; entries 1..14 fill columns 1..14.
        for (std::size_t k = 1; k <= 14; ++k) g.cell(r, k).text = u->KettoBamei[k];
    }
    return g;
}

std::array<ComboItems, kRaceComboCount> comboTitles() {
    std::array<ComboItems, kRaceComboCount> combos;
    const char* titles[kRaceComboCount] = {"血統", "四季報および坂路調教", "騎手", "調教師", "DetaRame"};
    // Each list starts with its title as item 0, so horse n later lands at item n.
    for (int i = 0; i < kRaceComboCount; ++i) combos[static_cast<std::size_t>(i)].items = {titles[i]};
    return combos;
}

void fillCombos(RaceWindowData& data) {
    data.combos = comboTitles();
    // Every horse number gets an item, with a runner file or not, so item n stays horse n.
    for (int n = 1; n <= data.RaceTosu; ++n) {
        const SyussoUma& u = data.RaceUma[static_cast<std::size_t>(n)];
        // Horse 7 reads "07 " before its name.
        const std::string no = TwoDigits(n) + " ";
        auto add = [&](RaceCombo c, std::string item) {
            data.combos[static_cast<std::size_t>(c)].items.push_back(std::move(item));
        };
        add(RaceCombo::Pedigree, no + u.Bamei);
        add(RaceCombo::Runs, no + u.Bamei);
        add(RaceCombo::Jockey, no + u.Kisi);
        add(RaceCombo::Trainer, no + u.Chok);
        add(RaceCombo::Axis, "DR " + no + u.Bamei);
    }
}

// "単複枠　15:20", or "確定" for the final odds.
std::string oddsPanel(const char* label, const OddsRecord& odds) {
    // Without a snapshot there is no time to show.
    std::string t = odds.File() == kTrue ? odds.OddsTime() : std::string();
    // Only the exact text "00:00" is replaced; any other time is shown as read.
    if (t == "00:00") t = "確定";
    return label + t;
}

// The data-mining pick after the caption: the lowest horse number ranked first.
std::string pickText(RaceWindowData& data) {
    // DmTopUma is written into the snapshot as a side effect. Resetting it first leaves 0 for a
    // race without a rank "1".
    data.DmTopUma = 0;
    for (int n = 1; n <= data.RaceTosu; ++n) {
        if (data.RaceUma[static_cast<std::size_t>(n)].DmRank == "1") {
            data.DmTopUma = static_cast<std::int16_t>(n);
            break;
        }
    }
    if (data.DmTopUma == 0) return {};
    const SyussoUma& u = data.RaceUma[static_cast<std::size_t>(data.DmTopUma)];
    // TanNinki "2" gives 本命, "5" gives 上位, and 8 or more, or anything below 1, gives 穴党.
    const double p = LeadingNumber(u.TanNinki);
    const char* prefix = p >= 1 && p <= 3   ? " （ＤＭ：本命　"
                         : p >= 4 && p <= 7 ? " （ＤＭ：上位　"
                                            : " （ＤＭ：穴党　";
    return prefix + u.UmaNo + " " + u.Bamei + "）";
}

}  // namespace

// Names are compared one by one; an unknown name falls through to nullptr.
const Grid* RaceWindowData::grid(std::string_view name) const {
    if (name == "runners") return &runners;
    if (name == "datamining") return &datamining;
    if (name == "racecard") return &racecard;
    if (name == "results") return &results;
    if (name == "payouts") return &payouts;
    if (name == "owners") return &owners;
    if (name == "pedigree") return &pedigree;
    if (name == "news") return &news.grid;
    if (name == "jockeys") return &dayJockeys;
    if (name == "trainers") return &dayTrainers;
    if (name == "allruns") return &allRuns;
    if (name == "slope") return &slopeTraining;
    if (name == "jockey") return &jockeyRides;
    if (name == "trainer") return &trainerRunners;
    // Entry i of this list is horseRecords[i], so the order must match the tabs TOTAL through 前５走.
    static const std::string_view kRecords[6] = {"total", "turfdirt", "going", "distance", "jumps", "last5"};
    for (std::size_t i = 0; i < 6; ++i) {
        if (name == kRecords[i]) return &horseRecords[i];
    }
    return nullptr;
}

// The size check keeps the index inside RaceUma even when RaceTosu counts more runners than the
// vector holds.
const SyussoUma* RaceWindowData::uma(int n) const {
    if (n < 1 || n > RaceTosu || static_cast<std::size_t>(n) >= RaceUma.size()) return nullptr;
    return &RaceUma[static_cast<std::size_t>(n)];
}

const std::vector<std::string_view>& RaceGridNames() {
    // Every name here resolves through RaceWindowData::grid; a new grid needs an entry in both
    // places.
    static const std::vector<std::string_view> kNames{"runners", "datamining", "racecard", "results",  "payouts",
                                                      "owners",  "pedigree",   "jockeys",  "trainers", "allruns",
                                                      "slope",   "jockey",     "trainer",  "total",    "turfdirt",
                                                      "going",   "distance",   "jumps",    "last5",    "news"};
    return kNames;
}

RaceWindowData EmptyRaceWindow() {
    RaceWindowData d;
    d.runners = RunnerListLayout();
    d.datamining = DataMiningLayout();
    d.racecard = RaceCardLayout();
    d.results = ResultsLayout();
    d.payouts = PayoutsLayout();
    d.owners = OwnersLayout();
    d.pedigree = PedigreeLayout();
    d.news.grid = NewsLayout();
    d.bets = BetsLayout();
    d.allRuns = AllRunsLayout();
    d.slopeTraining = SlopeTrainingLayout();
    d.jockeyRides = JockeyRidesLayout();
    d.trainerRunners = TrainerRunnersLayout();
    d.horseRecords = HorseRecordLayouts();
    d.dayJockeys = DayJockeysLayout();
    d.dayTrainers = DayTrainersLayout();
    // The combos hold their titles only, so no horse can be picked before a race is shown.
    d.combos = comboTitles();
    d.caption = "ＪＶビュア";
    return d;
}

std::array<std::string, 14> PedigreeLabels(const RaceWindowData& data, int n) {
    std::array<std::string, 14> labels;
    const SyussoUma* u = data.uma(n);
    if (!u) return labels;
    // Label 0 is KettoBamei[1]; the full-width space is appended even to an empty name.
    for (std::size_t k = 1; k <= 14; ++k) labels[k - 1] = u->KettoBamei[k] + "　";
    return labels;
}

void SetDayRunners(RaceWindowData& data, const DayUma& day) {
    // A day table whose grid has no columns gives the header-only layout rather than an empty
    // grid.
    data.dayJockeys = day.jockeys.columnCount() ? day.jockeys : DayJockeysLayout();
    data.dayTrainers = day.trainers.columnCount() ? day.trainers : DayTrainersLayout();
}

RaceWindowData ShowRace(const Folders& folders, const Settings& /*settings*/, const RaceState& race) {
    RaceWindowData data = EmptyRaceWindow();
    // Cleared so that a race that was never loaded shows an empty caption rather than the title
    // shown before any race.
    data.caption.clear();
    if (!race.loaded()) return data;
    data.raceKey = race.raceKey;
    data.dayDir = race.dayDir;
    // The first eight characters of the race key are taken as the date.
    data.raceDate = race.raceKey.substr(0, 8);
    const JvDen& den = race.CurDen;

    // The race card comes first: the owner, pedigree, horse and news steps below read what it
    // leaves in the snapshot.
    FillRaceCard(folders, race, data);
    data.owners = FillOwnerGrid(folders, data);
    data.pedigree = fillPedigree(data);
    FillHorseGrids(data);
    data.payouts = FillPayoutGrid(race);
    data.news = FillNewsGrid(folders, race, data);

    data.panels[0] = oddsPanel("単複枠　", race.CurWak);
    data.panels[1] = oddsPanel("馬連　　", race.CurUma);
    data.panels[2] = oddsPanel("ワイド　", race.CurWide);
    data.panels[3] = oddsPanel("馬単　　", race.CurTan);
    data.panels[4] = oddsPanel("３連複　", race.CurFuk);
    data.panels[5] = oddsPanel("３連単　", race.CurTan3);

    fillCombos(data);
    data.runners = fillRunnerList(data);

    // Computed before the caption because it also sets DmTopUma.
    const std::string pick = pickText(data);
    data.caption = den.Baba() + " " + den.Race() + "R " + den.Kai() + " " + den.Hondai() + " " + den.JokenRyaku() +
                   den.Sara() + " " + den.Kigo() + " " + den.Track() + " " + den.Kyori() + "m　発走 " +
                   den.StartTime() + pick;

    // The same pieces as the caption, without round, track, distance, start time or pick.
    data.printTitle = den.Baba() + " " + den.Race() + "R " + den.Hondai() + " " + den.JokenRyaku();
    data.betPlace = den.Baba() + "(" + den.Week() + ")";
    data.raceNumber = static_cast<int>(LeadingNumber(den.Race()));
    data.hasOdds = race.hasOdds();
    return data;
}

}  // namespace velbrook
