/*
 * Builds the grid of bets the vote log holds for the race on show, each with its combination's
 * current odds. LoggedBetsOfRace opens the day's log named by the race key's first eight
 * characters, and LoggedBetsGrid keeps the entries of that race's venue and number, adding one row
 * of type, horse numbers, odds and stake per entry.
 */
#include "core/betting/logged_bets.h"

#include "core/race/race_card.h"
#include "core/race/race_state.h"
#include "core/text/fixed_width.h"

namespace velbrook {
namespace {

// The odds of an entry's combination in the race's readers; "" when that reader read no file.
std::string currentOdds(const VoteEntry& e, const RaceState& race) {
    const int a = e.Uma1();
    const int b = e.Uma2();
    const int c = e.Uma3();
    // The read lambda runs only when the reader's File() is kTrue, so a reader that read no file
    // gives an empty text.
    auto from = [](const auto& reader, auto read) { return reader.File() == kTrue ? read() : std::string(); };
    // Types 1 to 3 all read from CurWak; any type number outside 1..8 gives an empty text.
    switch (e.SikiNo()) {
        case 1:
            return from(race.CurWak, [&] { return race.CurWak.Tan(a); });
        case 2:
            return from(race.CurWak, [&] { return race.CurWak.FukL(a); });
        case 3:
            return from(race.CurWak, [&] { return race.CurWak.Odds(a, b); });
        case 4:
            return from(race.CurUma, [&] { return race.CurUma.Odds(a, b); });
        case 5:
            return from(race.CurTan, [&] { return race.CurTan.Odds(a, b); });
        case 6:
            return from(race.CurWide, [&] { return race.CurWide.Odds(a, b); });
        case 7:
            return from(race.CurFuk, [&] { return race.CurFuk.Odds(a, b, c); });
        case 8:
            return from(race.CurTan3, [&] { return race.CurTan3.Odds(a, b, c); });
        default:
            return {};
    }
}

}  // namespace

Grid LoggedBetsGrid(const VoteLogRead& log, const RaceState& race) {
    Grid grid = BetsLayout();
    // Without a loaded race whose CurDen read a file there is no venue or race to match, so only
    // the empty layout comes back.
    if (!race.loaded() || race.CurDen.File() != kTrue) return grid;
    for (const VoteEntry& e : VoteEntriesOfRace(log, race.CurDen.Baba(), race.CurDen.Race())) {
        const std::size_t row =
            grid.addRow({Trim(e.Siki()), e.UmaRen(), Trim(currentOdds(e, race)), std::to_string(e.BetMoney())});
        grid.cell(row, 0).fontSize = 9;
    }
    return grid;
}

Grid LoggedBetsOfRace(const Folders& folders, const RaceState& race) {
    // A key shorter than eight characters cannot name a log file, so the empty layout is returned.
    if (!race.loaded() || race.raceKey.size() < 8) return BetsLayout();
    return LoggedBetsGrid(ReadVoteLog(folders.log + race.raceKey.substr(0, 8) + ".log"), race);
}

}  // namespace velbrook
