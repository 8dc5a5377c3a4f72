/*
 * Turns the cells highlighted in the odds window's grids into bet picks. BetRaceOf gives the
 * course, race and date that pick copies into each bet. Each Collect function reads one kind of
 * grid, skips cells outside the grid or in columns that hold no bet, and takes the horses from a
 * combination text or the matrix. KaimeCollect joins their results in a fixed order: the odds
 * list, the pair lists, the triple lists, then the matrices.
 */
#include "core/odds/odds_bets.h"

#include "core/odds/odds_combos.h"
#include "core/odds/odds_lists.h"
#include "core/odds/odds_util.h"
#include "core/text/fixed_width.h"

namespace velbrook {
namespace {

bool inside(const Grid& g, const CellRef& c) { return c.row < g.rowCount() && c.col < g.columnCount(); }

// Part of a combination text, counted in bytes from 0 ("01-02-03": 0..1, 3..4, 6..7).
std::string part(const std::string& text, std::size_t from, std::size_t length) {
    // A start past the end gives an empty string rather than letting substr throw, and a short
    // tail is simply cut off.
    return from < text.size() ? Trim(text.substr(from, length)) : std::string();
}

BetPick pick(const BetRace& at, std::string type) {
    BetPick p;
    p.place = at.place;
    p.race = at.race;
    p.day = at.day;
    p.type = std::move(type);
    return p;
}

}  // namespace

BetRace BetRaceOf(const RaceState& race) {
    BetRace at;
    // With no loaded race card, only race is set, to "0"; place and day stay empty.
    if (race.CurDen.File() != kTrue) {
        at.race = "0";
        return at;
    }
    at.place = race.CurDen.Baba() + "(" + race.CurDen.Week() + ")";
    // The race text is converted through IntOf and back to text.
    at.race = std::to_string(odds_detail::IntOf(race.CurDen.Race()));
    at.day = race.CurDen.JvDate();
    return at;
}

std::vector<BetPick> CollectOddsListBets(const Grid& oddsList, const std::vector<CellRef>& cells, const BetRace& at) {
    std::vector<BetPick> out;
    for (const CellRef& c : cells) {
        // Only the win and place columns make bets. The column header becomes the bet type, and
        // the horse is read from the same row's horse column.
        if (!inside(oddsList, c) || (c.col != kOddsColTan && c.col != kOddsColFuk)) continue;
        BetPick p = pick(at, oddsList.columns()[c.col].header);
        p.h1 = Trim(oddsList.text(c.row, kOddsColUma));
        p.odds = oddsList.text(c.row, c.col);
        out.push_back(std::move(p));
    }
    return out;
}

std::vector<BetPick> CollectPairBets(const Grid& pairs, const std::vector<CellRef>& cells, const BetRace& at) {
    std::vector<BetPick> out;
    for (const CellRef& c : cells) {
        const auto i = static_cast<int>(c.col);
        // Columns before kPairUmaren and after kPairWakrenText are refused.
        if (!inside(pairs, c) || i < kPairUmaren || i > kPairWakrenText) continue;
        BetPick p = pick(at, pairs.columns()[c.col].header);
        if (i == kPairWakren || i == kPairWakrenText) {
            // Brackets are one digit each: "3-7".
            const std::string& text = pairs.text(c.row, kPairWakrenText);
            const std::string t = Trim(text);
            if (!t.empty()) {
                p.h1 = t.substr(0, 1);
                p.h2 = t.substr(t.size() - 1);
            }
            // Both bracket columns take their odds from the kPairWakren cell and their brackets
            // from the text cell's first and last characters; "3-7" gives 3 and 7.
            p.odds = pairs.text(c.row, kPairWakren);
        } else {
            // An odds column's text lies five columns to the right, and a text column's odds lie
            // five to the left. In text such as " 3-12", the first two characters give "3" and the
            // last two give "12".
            const int textCol = i > kPairWakren ? i : i + 5;
            const std::string& text = pairs.text(c.row, static_cast<std::size_t>(textCol));
            p.h1 = part(text, 0, 2);
            p.h2 = text.size() >= 2 ? Trim(text.substr(text.size() - 2)) : std::string();
            p.odds = pairs.text(c.row, static_cast<std::size_t>(textCol - 5));
        }
        out.push_back(std::move(p));
    }
    return out;
}

std::vector<BetPick> CollectTripleBets(const Grid& triples, const std::vector<CellRef>& cells, const BetRace& at) {
    std::vector<BetPick> out;
    for (const CellRef& c : cells) {
        const auto i = static_cast<int>(c.col);
        // Only columns from kTripleSanrenpuku on stand for a bet.
        if (!inside(triples, c) || i < kTripleSanrenpuku) continue;
        const std::string& header = triples.columns()[c.col].header;
        // Each of the six order headers contains all of Ａ, Ｂ and Ｃ, so any of them is reported as
        // the trifecta type "３連単".
        const bool ordered = header.find("Ａ") != std::string::npos && header.find("Ｂ") != std::string::npos &&
                             header.find("Ｃ") != std::string::npos;
        BetPick p = pick(at, ordered ? "３連単" : header);
        // As with pairs, odds and text columns sit seven apart. In " 1- 5-12", bytes 0–1, 3–4 and
        // 6–7 give 1, 5 and 12.
        const int textCol = i > kTripleCBA ? i : i + 7;
        const std::string& text = triples.text(c.row, static_cast<std::size_t>(textCol));
        p.h1 = part(text, 0, 2);
        p.h2 = part(text, 3, 2);
        p.h3 = part(text, 6, 2);
        p.odds = triples.text(c.row, static_cast<std::size_t>(textCol - 7));
        out.push_back(std::move(p));
    }
    return out;
}

std::vector<BetPick> CollectMatrixBets(const OddsMatrix& matrix, const std::vector<CellRef>& cells, const BetRace& at) {
    std::vector<BetPick> out;
    for (const CellRef& c : cells) {
        // An empty combination means the cell stands for no bet. A non-empty one is read at
        // indexes 0 and 1, so it must hold at least two horses.
        const std::vector<int> horses = matrix.combination(c.row, c.col);
        if (horses.empty() || !inside(matrix.grid, c)) continue;
        BetPick p = pick(at, std::string(BetTypeText(matrix.type)));
        p.h1 = std::to_string(horses[0]);
        p.h2 = std::to_string(horses[1]);
        if (horses.size() > 2) p.h3 = std::to_string(horses[2]);
        p.odds = matrix.grid.text(c.row, c.col);
        out.push_back(std::move(p));
    }
    return out;
}

std::vector<BetPick> KaimeCollect(const OddsHighlights& h, const BetRace& at) {
    std::vector<BetPick> out;
    auto add = [&](std::vector<BetPick> more) {
        for (auto& p : more) out.push_back(std::move(p));
    };
    // Null grid pointers are skipped, and each grid's cells are read against that grid alone.
    if (h.oddsList) add(CollectOddsListBets(*h.oddsList, h.oddsListCells, at));
    for (std::size_t i = 0; i < 2; ++i)
        if (h.pairLists[i]) add(CollectPairBets(*h.pairLists[i], h.pairCells[i], at));
    for (std::size_t i = 0; i < 2; ++i)
        if (h.tripleLists[i]) add(CollectTripleBets(*h.tripleLists[i], h.tripleCells[i], at));
    for (std::size_t t = 0; t < h.matrices.size(); ++t)
        if (h.matrices[t]) add(CollectMatrixBets(*h.matrices[t], h.matrixCells[t], at));
    return out;
}

}  // namespace velbrook
