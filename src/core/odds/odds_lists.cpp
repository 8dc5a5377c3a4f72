/*
 * Builds the odds window's per-horse grids from a RaceState: the odds list with its mark columns,
 * the popularity grid with each bet type's rank, the payout grid and the status-panel texts.
 * OddsShow fills all of them at once. Afterwards ToggleMarkCell and ClearMarks keep the odds
 * list's mark cells and the UmaMark in step. They read the horse number back from column 0 of the
 * clicked row.
 */
#include "core/odds/odds_lists.h"

#include <algorithm>

#include "core/odds/odds_util.h"
#include "core/race/race_card.h"
#include "core/text/fixed_width.h"

namespace velbrook {
namespace {

using odds_detail::IntOf;
using odds_detail::Loaded;

// OddsShow fills these columns by index: 0 horse, 1 finish, 2 name, 3 win, 4 place, 5 quinella, 6
// wide, 7 exacta rank.
Grid popularityLayout() {
    Grid g({
        {"馬", 350, Align::Center},
        {"着", 350, Align::Center},
        {"馬名", 1500, Align::Left},
        {"単勝", 480, Align::Center},
        {"複勝", 480, Align::Center},
        {"馬連", 480, Align::Center},
        {"ﾜｲﾄﾞ", 480, Align::Center},
        {"馬単", 480, Align::Center},
    });
    g.setFontSize(10.5);
    return g;
}

void horseCell(Cell& c, int n, const SyussoUma& u) {
    c.text = std::to_string(n);
    c.back = u.WakColor;
    c.fore = u.WakFontColor;
}

// Zero or a negative rank gives an empty cell.
std::string rankText(int rank) { return rank > 0 ? std::to_string(rank) : std::string(); }

// MarkRank gets the new text with a top rank of 5 by default; finishing places pass 3.
void rankCell(Cell& c, std::string text, int maxRank = 5) {
    c.text = std::move(text);
    MarkRank(c, c.text, maxRank);
}

// An odds time of "00:00" is shown as "確定".
std::string oddsTime(const OddsRecord& r) {
    const std::string t = r.OddsTime();
    return t == "00:00" ? "確定" : t;
}

}  // namespace

Grid OddsListLayout() {
    Grid g({
        {"馬", 380, Align::Center},
        {"馬名", 1600, Align::Left},
        {"1着", 400, Align::Center},
        {"2着", 400, Align::Center},
        {"3着", 400, Align::Center},
        {"単勝", 700, Align::Right},
        {"複勝", 680, Align::Right},
    });
    g.setFontSize(10.5);
    return g;
}

OddsShowData OddsShow(const RaceState& race, const UmaMark& marks) {
    OddsShowData d;
    const JvDen& den = race.CurDen;
    // The caption stays empty unless the race card file flag is kTrue.
    if (den.File() == kTrue) {
        d.caption = den.Baba() + " " + den.Race() + "R " + den.Kai() + " " + den.Hondai() + " " + den.JokenRyaku() +
                    den.Sara() + " " + den.Kigo() + " " + den.Track() + " " + den.Kyori() + "m　発走 " +
                    den.StartTime();
    }
    // Horse i is read from RaceUma[i], so the count is capped at the vector's last index.
    const int n = std::clamp<int>(race.RaceTosu, 0, static_cast<int>(race.RaceUma.size()) - 1);
    const vWak& wak = race.CurWak;

    d.oddsList = OddsListLayout();
    for (int i = 1; i <= n; ++i) {
        const SyussoUma& u = race.RaceUma[static_cast<std::size_t>(i)];
        const std::size_t r = d.oddsList.addRow();
        horseCell(d.oddsList.cell(r, kOddsColUma), i, u);
        Cell& name = d.oddsList.cell(r, kOddsColName);
        name.text = u.Bamei;
        name.fontSize = 9;
        MarkRank(name, u.TanNinki, 5);
        for (int k = 0; k < kMarkKinds; ++k)
            if (marks.has(k, i))
                d.oddsList.cell(r, static_cast<std::size_t>(kOddsColMark1 + k)).text = std::string(MarkText(k));
        d.oddsList.cell(r, kOddsColTan).text = u.TanOdds;
        d.oddsList.cell(r, kOddsColFuk).text = u.FukOddsL;
    }

    d.popularity = popularityLayout();
    // Index i holds horse i's quinella rank; [0] stays empty.
    d.umarenRank.assign(static_cast<std::size_t>(n) + 1, std::string());
    // All rows are added first, so both loops below address horse i as row i - 1.
    for (int i = 1; i <= n; ++i) d.popularity.addRow();
    if (Loaded(wak)) {
        for (int i = 1; i <= n; ++i) {
            const std::size_t r = static_cast<std::size_t>(i - 1);
            std::string quinella;
            // A race sold without horse-number quinella ranks by the horse's bracket.
            if (!wak.UmaOdds()) quinella = wak.WakNinki(wak.Wakjun(i));
            // Loaded horse quinella odds override the bracket fallback, e.g. horse 5 shows its own
            // quinella rank instead of its bracket's.
            if (Loaded(race.CurUma)) quinella = rankText(race.CurUma.Rank(i));
            rankCell(d.popularity.cell(r, 5), quinella);
            d.umarenRank[static_cast<std::size_t>(i)] = quinella;
            // The wide and exacta ranks stay blank unless those odds are loaded.
            if (Loaded(race.CurWide)) rankCell(d.popularity.cell(r, 6), rankText(race.CurWide.Rank(i)));
            if (Loaded(race.CurTan)) rankCell(d.popularity.cell(r, 7), rankText(race.CurTan.Rank(i)));
        }
    }
    for (int i = 1; i <= n; ++i) {
        const SyussoUma& u = race.RaceUma[static_cast<std::size_t>(i)];
        const std::size_t r = static_cast<std::size_t>(i - 1);
        horseCell(d.popularity.cell(r, 0), i, u);
        rankCell(d.popularity.cell(r, 1), u.Chaku, 3);
        Cell& name = d.popularity.cell(r, 2);
        name.text = u.Bamei;
        name.fontSize = 9;
        MarkRank(name, u.Chaku, 3);
        const std::string tan = Trim(u.TanNinki);
        // A scratched horse shows why in place of its ranks. The readers give it no popularity
        // at all, so a horse with a status and no positive popularity counts too.
        if (tan == "0" || tan == kCancelledText || (IntOf(tan) <= 0 && !u.IjoRyaku.empty())) {
            // Each rank cell is reset to a default Cell, dropping the rank text and colours set
            // above, then shows the status text.
            for (std::size_t c = 3; c <= 7; ++c) {
                Cell& cell = d.popularity.cell(r, c);
                cell = Cell{};
                cell.text = u.IjoRyaku;
            }
        } else {
            rankCell(d.popularity.cell(r, 3), u.TanNinki);
            rankCell(d.popularity.cell(r, 4), u.FukNinki);
        }
    }

    // The payout grid comes wholly from FillPayoutGrid.
    d.payouts = FillPayoutGrid(race);

    // Panel 0 uses the win odds record, which covers win, place and bracket.
    d.panels[0] = "単複枠　" + oddsTime(wak);
    d.panels[1] = "馬連　　" + oddsTime(race.CurUma);
    d.panels[2] = "ワイド　" + oddsTime(race.CurWide);
    d.panels[3] = "馬単　　" + oddsTime(race.CurTan);
    d.panels[4] = "３連複　" + oddsTime(race.CurFuk);
    d.panels[5] = "３連単　" + oddsTime(race.CurTan3);
    d.panels[6] = Trim(race.printTitle);
    return d;
}

bool ToggleMarkCell(Grid& oddsList, UmaMark& marks, std::size_t row, std::size_t col) {
    // Only the three mark columns of an existing data row take a click.
    if (row >= oddsList.rowCount() || col < kOddsColMark1 || col > kOddsColMark3 || oddsList.columnCount() <= col) {
        return false;
    }
    // The horse comes from the row's number text, not from the row index.
    const int horse = IntOf(oddsList.text(row, kOddsColUma));
    if (horse < 1 || horse > kMaxHorses) return false;
    const int kind = static_cast<int>(col) - kOddsColMark1;
    Cell& cell = oddsList.cell(row, col);
    // An empty cell means the mark is being set; any text means it is being removed.
    const bool on = cell.text.empty();
    cell.text = on ? std::string(MarkText(kind)) : std::string();
    marks.set(kind, horse, on);
    return true;
}

void ClearMarks(Grid& oddsList, UmaMark& marks) {
    for (std::size_t r = 0; r < oddsList.rowCount(); ++r)
        for (std::size_t c = kOddsColMark1; c <= kOddsColMark3 && c < oddsList.columnCount(); ++c)
            oddsList.cell(r, c).text.clear();
    marks.clear();
}

}  // namespace velbrook
