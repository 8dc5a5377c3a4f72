/*
 * Builds the pair and triple combination lists of the odds window from a race's loaded odds
 * readers. MultiSelect builds them from marked horses, MultiUma around one horse, and NinkiList
 * and NinkiList3 as lists ordered by one bet type's odds. Each list is a Grid from PairListLayout
 * or TripleListLayout. pairRow and tripleRow fill its rows from per-horse popularities and
 * brackets that Horses reads once per list, leaving the columns of any reader not loaded empty.
 * Each entry point returns nullopt unless the bracket reader CurWak is loaded.
 */
#include "core/odds/odds_combos.h"

#include <algorithm>
#include <array>

#include "core/odds/odds_util.h"
#include "core/records/odds_index.h"

namespace velbrook {
namespace {

using odds_detail::HasOdds;
using odds_detail::IntOf;
using odds_detail::Loaded;
using odds_detail::TwoDigits;

// The runner count, within what the runner table holds.
int runners(const RaceState& race) {
    // RaceUma is indexed from 1, so it holds size − 1 horses. The runner count is clamped to 0
    // through the smaller of that and kMaxHorses; RaceTosu 18 with 17 entries gives 16.
    const int held = static_cast<int>(race.RaceUma.size()) - 1;
    return std::clamp<int>(race.RaceTosu, 0, std::min(kMaxHorses, std::max(0, held)));
}

// What every row of a list takes per horse, read once per list.
struct Horses {
    // The arrays are indexed by horse number from 1, and slot 0 is unused. Without CurWak they
    // stay zero, but each entry point checks Loaded(CurWak) before building Horses.
    explicit Horses(const RaceState& race) : race(race) {
        const vWak& wak = race.CurWak;
        if (!Loaded(wak)) return;
        for (int h = 1; h <= kMaxHorses; ++h) {
            const auto i = static_cast<std::size_t>(h);
            tan[i] = IntOf(wak.NinkiTan(h));
            fuk[i] = IntOf(wak.NinkiFuk(h));
            bracket[i] = wak.Wakjun(h);
        }
    }
    const RaceState& race;
    std::array<int, kMaxHorses + 1> tan{}, fuk{}, bracket{};
};

// The combination text the readers give an entry: each horse right-aligned in two, joined by "-".
std::string comboText(std::initializer_list<int> horses) {
    std::string s;
    for (int h : horses) {
        if (!s.empty()) s += '-';
        // Each horse takes two characters: {3, 12} gives " 3-12", {12, 3} gives "12- 3". A
        // hundreds digit would be dropped by the % 10.
        s += h < 10 ? ' ' : static_cast<char>('0' + h / 10 % 10);
        s += static_cast<char>('0' + h % 10);
    }
    return s;
}

// Fills row r of a pair list with the pair (a, b), a first as generated; columns whose odds are
// not loaded stay empty.
void pairRow(Grid& g, std::size_t r, const Horses& hs, int a, int b) {
    auto set = [&](int col, std::string text) { g.cell(r, static_cast<std::size_t>(col)).text = std::move(text); };
    const RaceState& race = hs.race;
    const vWak& wak = race.CurWak;
    // a and b index the Horses arrays directly, so they must lie from 1 to kMaxHorses.
    const auto A = static_cast<std::size_t>(a), B = static_cast<std::size_t>(b);
    if (Loaded(wak)) {
        set(kPairTanNinki, NinkiPair(hs.tan[A], hs.tan[B]));
        set(kPairWakren, wak.Odds(hs.bracket[A], hs.bracket[B]));
        set(kPairWakrenText, wak.Wak(hs.bracket[A], hs.bracket[B]));
        set(kPairFukNinki, NinkiPair(hs.fuk[A], hs.fuk[B]));
    }
    set(kPairUma, UmaPair(a, b));
    // Quinella and wide are unordered, so their texts list the lower number first. The exacta
    // fills both orders, AB and BA.
    if (Loaded(race.CurUma)) {
        set(kPairUmaren, race.CurUma.Odds(a, b));
        set(kPairUmarenText, comboText({std::min(a, b), std::max(a, b)}));
    }
    if (Loaded(race.CurWide)) {
        // The wide column shows the lower end of the odds range, in the popularity list too.
        set(kPairWide, race.CurWide.WideL(a, b));
        set(kPairWideText, comboText({std::min(a, b), std::max(a, b)}));
    }
    if (Loaded(race.CurTan)) {
        set(kPairUmatanAB, race.CurTan.Odds(a, b));
        set(kPairUmatanBA, race.CurTan.Odds(b, a));
        set(kPairUmatanABText, comboText({a, b}));
        set(kPairUmatanBAText, comboText({b, a}));
    }
}

// The order of a triple row's win popularities: C, A, B in the multi tables (the marks' and one
// horse's), A, B, C in the popularity lists.
enum class TrioRanks { CAB, ABC };

// Fills row r of a triple list with the horses A, B, C.
void tripleRow(Grid& g, std::size_t r, const Horses& hs, int a, int b, int c, TrioRanks ranks) {
    auto set = [&](int col, std::string text) { g.cell(r, static_cast<std::size_t>(col)).text = std::move(text); };
    const RaceState& race = hs.race;
    if (Loaded(race.CurWak)) {
        const int ta = hs.tan[static_cast<std::size_t>(a)], tb = hs.tan[static_cast<std::size_t>(b)],
                  tc = hs.tan[static_cast<std::size_t>(c)];
        set(kTripleTanNinki, ranks == TrioRanks::CAB ? NinkiTrio(tc, ta, tb) : NinkiTrio(ta, tb, tc));
    }
    set(kTripleUma, UmaTrio(a, b, c));
    if (Loaded(race.CurFuk)) {
        std::array<int, 3> v{a, b, c};
        // The sorted copy is used only for the trio text; the reader is given the horses in their
        // original order.
        std::sort(v.begin(), v.end());
        set(kTripleSanrenpuku, race.CurFuk.Odds(a, b, c));
        set(kTripleSanrenpukuText, comboText({v[0], v[1], v[2]}));
    }
    if (Loaded(race.CurTan3)) {
        // The six permutations follow the column order ABC, ACB, BAC, BCA, CAB, CBA, so column
        // kTripleABC + i matches the header.
        const std::array<std::array<int, 3>, 6> orders{
            {{a, b, c}, {a, c, b}, {b, a, c}, {b, c, a}, {c, a, b}, {c, b, a}}};
        for (int i = 0; i < 6; ++i) {
            const auto& o = orders[static_cast<std::size_t>(i)];
            set(kTripleABC + i, race.CurTan3.Odds(o[0], o[1], o[2]));
            set(kTripleABCText + i, comboText({o[0], o[1], o[2]}));
        }
    }
}

void number(Grid& g) {
    // Column 0 gets 1, 2, 3… in the current row order, so it must run after rows are sorted or
    // appended.
    for (std::size_t r = 0; r < g.rowCount(); ++r) g.cell(r, 0).text = std::to_string(r + 1);
}

// A popularity list being built: rows whose ordering odds are a positive number, and the others
// (cancelled, scratched, none sold), which follow every priced row in the order they came.
struct RankedRows {
    // priced is declared before unpriced and is therefore initialised first. It copies the layout
    // before unpriced moves it away; the two declarations must keep this order.
    RankedRows(Grid layout, std::size_t col) : priced(layout), unpriced(std::move(layout)), col(col) {}
    Grid priced, unpriced;
    std::size_t col;

    // A row for a combination whose ordering odds are `odds`.
    std::pair<Grid*, std::size_t> add(const std::string& odds) {
        // The Grid pointer returned points into this object, so it stays valid only while the
        // object lives and until finish moves priced out.
        Grid& g = HasOdds(odds) ? priced : unpriced;
        return {&g, g.addRow()};
    }
    Grid finish() {
        // Only the priced rows are sorted on the ordering column. The unpriced rows are then moved
        // across cell by cell in arrival order, and numbering comes last, so the numbers follow
        // the final order.
        priced.sortGeneric(col, true);
        for (std::size_t r = 0; r < unpriced.rowCount(); ++r) {
            const std::size_t i = priced.addRow();
            for (std::size_t c = 0; c < unpriced.columnCount(); ++c) priced.cell(i, c) = std::move(unpriced.cell(r, c));
        }
        number(priced);
        return std::move(priced);
    }
};

}  // namespace

// The odds columns kPairUmaren through kPairWakren are right-aligned; the horse column is 500 wide
// and the others 1000.
Grid PairListLayout() {
    std::vector<Column> cols;
    const char* headers[kPairColumns] = {"馬",   "単勝人気", "馬番連勝", "馬連", "ワイド", "馬単", "馬単",
                                         "枠連", "馬連",     "ワイド",   "馬単", "馬単",   "枠連", "複勝人気"};
    for (int c = 0; c < kPairColumns; ++c) {
        cols.push_back(
            {headers[c], c == 0 ? 500 : 1000, c >= kPairUmaren && c <= kPairWakren ? Align::Right : Align::Center});
    }
    Grid g(std::move(cols));
    g.setFontSize(10.5);
    return g;
}

Grid TripleListLayout() {
    std::vector<Column> cols;
    const char* headers[kTripleColumns] = {"馬",     "単勝人気", "馬番連勝", "３連複", "ＡＢＣ", "ＡＣＢ",
                                           "ＢＡＣ", "ＢＣＡ",   "ＣＡＢ",   "ＣＢＡ", "３連複", "ＡＢＣ",
                                           "ＡＣＢ", "ＢＡＣ",   "ＢＣＡ",   "ＣＡＢ", "ＣＢＡ"};
    for (int c = 0; c < kTripleColumns; ++c) {
        cols.push_back({headers[c], c == 0 ? 600 : 1200,
                        c >= kTripleSanrenpuku && c <= kTripleCBA ? Align::Right : Align::Center});
    }
    Grid g(std::move(cols));
    g.setFontSize(10.5);
    return g;
}

std::string NinkiPair(int x, int y) { return "( " + TwoDigits(x) + "-" + TwoDigits(y) + " )"; }

std::string NinkiTrio(int x, int y, int z) {
    return "(" + TwoDigits(x) + "-" + TwoDigits(y) + "-" + TwoDigits(z) + ")";
}

// The pair is sorted, so (5, 2) and (2, 5) give the same text.
std::string UmaPair(int a, int b) { return TwoDigits(std::min(a, b)) + "-" + TwoDigits(std::max(a, b)); }

std::string UmaTrio(int a, int b, int c) {
    std::array<int, 3> v{a, b, c};
    std::sort(v.begin(), v.end());
    return TwoDigits(v[0]) + "-" + TwoDigits(v[1]) + "-" + TwoDigits(v[2]);
}

std::optional<ComboLists> MultiSelect(const RaceState& race, MultiMode mode, const UmaMark& marks) {
    if (!Loaded(race.CurWak)) return std::nullopt;
    // Kind 0 marks the first group or axis, kind 1 the second, and kind 2 the third. Formation
    // needs a kind 0 or kind 1 mark; every other mode needs a kind 0 mark.
    const bool first = marks.count(0) > 0, second = marks.count(1) > 0;
    if (mode == MultiMode::Formation ? !(first || second) : !first) return std::nullopt;

    const int n = runners(race);
    const Horses hs(race);
    ComboLists out{PairListLayout(), TripleListLayout()};
    auto pair = [&](int a, int b) { pairRow(out.pairs, out.pairs.addRow(), hs, a, b); };
    auto triple = [&](int a, int b, int c) {
        tripleRow(out.triples, out.triples.addRow(), hs, a, b, c, TrioRanks::CAB);
    };
    auto is = [&](int kind, int h) { return marks.has(kind, h); };

    switch (mode) {
        case MultiMode::Box:
            // Box: every unordered pair of kind-0 horses, and triples only once three or more are
            // marked. Marks on 2, 5 and 7 give pairs (2,5), (2,7), (5,7) and the triple (2,5,7).
            for (int a = 1; a <= n; ++a)
                for (int b = a + 1; b <= n; ++b)
                    if (is(0, a) && is(0, b)) pair(a, b);
            if (marks.count(0) > 2) {
                for (int a = 1; a <= n; ++a)
                    for (int b = a + 1; b <= n; ++b)
                        for (int c = b + 1; c <= n; ++c)
                            if (is(0, a) && is(0, b) && is(0, c)) triple(a, b, c);
            }
            break;
        case MultiMode::Formation:
            // Formation: ordered pairs of a kind-0 and a different kind-1 horse, and triples only
            // when some horse has a kind-2 mark. Marks of kind 1 alone pass the check above but
            // give empty lists.
            for (int a = 1; a <= n; ++a)
                for (int b = 1; b <= n; ++b)
                    if (a != b && is(0, a) && is(1, b)) pair(a, b);
            if (marks.count(2) > 0) {
                for (int a = 1; a <= n; ++a)
                    for (int b = 1; b <= n; ++b)
                        for (int c = 1; c <= n; ++c)
                            if (a != b && a != c && b != c && is(0, a) && is(1, b) && is(2, c)) triple(a, b, c);
            }
            break;
        case MultiMode::Axis2:
            // Axis2: the axis with each other horse, and triples of axis, kind-1 horse and any
            // third horse.
            for (int a = 1; a <= n; ++a)
                for (int b = 1; b <= n; ++b)
                    if (a != b && is(0, a)) pair(a, b);
            for (int a = 1; a <= n; ++a)
                for (int b = 1; b <= n; ++b)
                    for (int c = 1; c <= n; ++c)
                        if (a != b && c != a && c != b && is(0, a) && is(1, b)) triple(a, b, c);
            break;
        case MultiMode::Axis1:
            // Axis1: the axis with each other horse in both lists. In the triples, b and c are an
            // unordered pair (c > b) of the other horses.
            for (int a = 1; a <= n; ++a)
                for (int b = 1; b <= n; ++b)
                    if (a != b && is(0, a)) pair(a, b);
            for (int a = 1; a <= n; ++a)
                for (int b = 1; b <= n; ++b)
                    for (int c = b + 1; c <= n; ++c)
                        if (a != b && c != a && is(0, a)) triple(a, b, c);
            break;
    }
    number(out.pairs);
    number(out.triples);
    return out;
}

std::optional<ComboLists> MultiUma(const RaceState& race, int horse) {
    if (!Loaded(race.CurWak)) return std::nullopt;
    const int n = runners(race);
    // Horse 0 stands for horse 1, and a number beyond the runner count gives nullopt.
    const int h = horse == 0 ? 1 : horse;
    if (h < 1 || h > n) return std::nullopt;
    const Horses hs(race);
    ComboLists out{PairListLayout(), TripleListLayout()};
    // The pair list has a row for every runner, its own number and bracket colours in the number
    // column. The row for the chosen horse has no pair, and the running number is not used here.
    for (int j = 1; j <= n; ++j) {
        const std::size_t r = out.pairs.addRow();
        if (j != h) pairRow(out.pairs, r, hs, h, j);
        Cell& no = out.pairs.cell(r, kPairNo);
        const SyussoUma& u = race.RaceUma[static_cast<std::size_t>(j)];
        no.text = std::to_string(j);
        no.back = u.WakColor;
        no.fore = u.WakFontColor;
    }
    // Triples pair the horse with each unordered pair of the others; n = 4 and horse 2 give
    // (2,1,3), (2,1,4), (2,3,4).
    for (int j = 1; j <= n; ++j) {
        if (j == h) continue;
        for (int c = j + 1; c <= n; ++c) {
            if (c == h) continue;
            tripleRow(out.triples, out.triples.addRow(), hs, h, j, c, TrioRanks::CAB);
        }
    }
    number(out.triples);
    return out;
}

std::optional<Grid> NinkiList(const RaceState& race, int order) {
    // Order 1 lists ordered exacta pairs and needs CurTan; any other order lists unordered
    // quinella pairs and needs CurUma. Eighteen runners give 306 and 153 rows.
    const bool exacta = order == 1;
    if (!Loaded(race.CurWak) || !(exacta ? Loaded(race.CurTan) : Loaded(race.CurUma))) return std::nullopt;
    const int n = runners(race);
    const Horses hs(race);
    RankedRows rows(PairListLayout(), exacta ? kPairUmatanAB : kPairUmaren);
    for (int a = 1; a <= n; ++a) {
        for (int b = exacta ? 1 : a + 1; b <= n; ++b) {
            if (a == b) continue;
            // The ordering column shows the record's own entry (no votes as empty).
            const std::string odds = exacta ? race.CurTan.zOdds(ExactaIndex(a, b)) : race.CurUma.zOdds(PairIndex(a, b));
            auto [g, r] = rows.add(odds);
            pairRow(*g, r, hs, a, b);
            // This overwrites the Odds text pairRow wrote in the ordering column with zOdds's own
            // entry, so an entry with no votes shows empty.
            g->cell(r, rows.col).text = odds;
        }
    }
    return rows.finish();
}

std::optional<Grid> NinkiList3(const RaceState& race, int order) {
    // Order 1 lists ordered trifectas and needs CurTan3; any other order lists unordered trios and
    // needs CurFuk. Eighteen runners give 4896 and 816 rows.
    const bool trifecta = order == 1;
    if (!Loaded(race.CurWak) || !(trifecta ? Loaded(race.CurTan3) : Loaded(race.CurFuk))) return std::nullopt;
    const int n = runners(race);
    const Horses hs(race);
    RankedRows rows(TripleListLayout(), trifecta ? kTripleABC : kTripleSanrenpuku);
    for (int a = 1; a <= n; ++a) {
        for (int b = trifecta ? 1 : a + 1; b <= n; ++b) {
            if (b == a) continue;
            for (int c = trifecta ? 1 : b + 1; c <= n; ++c) {
                if (c == a || c == b) continue;
                const std::string odds =
                    trifecta ? race.CurTan3.zOdds(TrifectaIndex(a, b, c)) : race.CurFuk.zOdds(TrioIndex(a, b, c));
                auto [g, r] = rows.add(odds);
                // ABC ranks are used here, so the win popularities read in the horses' own order.
                tripleRow(*g, r, hs, a, b, c, TrioRanks::ABC);
                g->cell(r, rows.col).text = odds;
            }
        }
    }
    return rows.finish();
}

}  // namespace velbrook
