/*
 * Turns the cells the user marked with the odds mark in the race window into bets of the race
 * shown. MarkedRaceWindowCells first records the race card and each method's bet-line grid by
 * pointer, together with their marked cells. CollectRaceWindowBets later reads those same grids to
 * build BetPick values, so the grids must still be alive at that point.
 */
#include "core/prediction/race_window_bets.h"

#include <iterator>
#include <string>

#include "core/race/race_window_rules.h"
#include "core/text/utf8.h"

namespace velbrook {
namespace {

constexpr std::size_t kCardHorse = 1;
constexpr std::size_t kCardFirstOdds = 4, kCardLastOdds = 6;

bool marked(const Grid& g, std::size_t r, std::size_t c) { return g.cell(r, c).back == kOddsMark; }

// The first `count` characters of a UTF-8 text.
std::string leadingChars(const std::string& text, std::size_t count) {
    std::size_t at = 0;
    // Steps one whole UTF-8 sequence at a time, so a count of 2 on "複勝L" stops after the two kanji
    // (6 bytes) and never cuts a character in half; a shorter text comes back whole.
    for (std::size_t n = 0; n < count && at < text.size(); ++n) at += utf8::decodeAt(text, at).size;
    return text.substr(0, at);
}

}  // namespace

std::vector<CellRef> MarkedRaceCardCells(const Grid& racecard) {
    std::vector<CellRef> cells;
    // Column-major order: every row of column 4, then column 5, then column 6. The columnCount
    // check lets a card with fewer columns yield only the odds columns it actually has.
    for (std::size_t c = kCardFirstOdds; c <= kCardLastOdds && c < racecard.columnCount(); ++c) {
        for (std::size_t r = 0; r < racecard.rowCount(); ++r) {
            if (marked(racecard, r, c)) cells.push_back({r, c});
        }
    }
    return cells;
}

std::vector<CellRef> MarkedLineCells(const Grid& lines) {
    std::vector<CellRef> cells;
    for (std::size_t r = 0; r < lines.rowCount(); ++r) {
        // Column 0 is never scanned, so only columns 1 and up can carry a mark.
        for (std::size_t c = 1; c < lines.columnCount(); ++c) {
            if (marked(lines, r, c)) cells.push_back({r, c});
        }
    }
    return cells;
}

std::vector<BetPick> CollectRaceCardBets(const Grid& racecard, const std::vector<CellRef>& cells, const BetRace& at) {
    std::vector<BetPick> bets;
    for (const CellRef& c : cells) {
        // The cells arrive separately from the grid, so each one is checked again; a cell outside
        // the grid or outside columns 4..6 is dropped instead of being read.
        if (c.row >= racecard.rowCount() || c.col < kCardFirstOdds || c.col > kCardLastOdds ||
            c.col >= racecard.columnCount()) {
            continue;
        }
        BetPick b;
        b.place = at.place;
        b.race = at.race;
        b.day = at.day;
        b.type = leadingChars(racecard.columns()[c.col].header, 2);
        b.h1 = racecard.text(c.row, kCardHorse);
        b.odds = racecard.text(c.row, c.col);
        bets.push_back(std::move(b));
    }
    return bets;
}

RaceWindowMarks MarkedRaceWindowCells(const Grid* racecard,
                                      const std::array<const Grid*, kPredictionMethodCount>& lines) {
    RaceWindowMarks marks;
    marks.racecard = racecard;
    if (racecard) marks.racecardCells = MarkedRaceCardCells(*racecard);
    marks.lines = lines;
    for (std::size_t m = 0; m < lines.size(); ++m) {
        if (lines[m]) marks.lineCells[m] = MarkedLineCells(*lines[m]);
    }
    return marks;
}

std::vector<BetPick> CollectRaceWindowBets(const RaceWindowMarks& marks, const BetRace& at) {
    std::vector<BetPick> bets;
    if (marks.racecard) bets = CollectRaceCardBets(*marks.racecard, marks.racecardCells, at);
    for (std::size_t m = 0; m < marks.lines.size(); ++m) {
        if (!marks.lines[m]) continue;
        std::vector<BetPick> more = CollectPredictionBets(*marks.lines[m], marks.lineCells[m], at);
        // The method bets are appended after the race card's bets, in method index order, by
        // moving their strings.
        bets.insert(bets.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    }
    return bets;
}

}  // namespace velbrook
