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
    const int held = static_cast<int>(race.RaceUma.size()) - 1;
    return std::clamp<int>(race.RaceTosu, 0, std::min(kMaxHorses, std::max(0, held)));
}

// Fills row r of a pair list with the pair (a, b), a first as generated; columns whose odds are
// not loaded stay empty.
void pairRow(Grid& g, std::size_t r, const RaceState& race, int a, int b) {
    auto set = [&](int col, std::string text) { g.cell(r, static_cast<std::size_t>(col)).text = std::move(text); };
    const vWak& wak = race.CurWak;
    if (Loaded(wak)) {
        set(kPairTanNinki, NinkiPair(IntOf(wak.NinkiTan(a)), IntOf(wak.NinkiTan(b))));
        set(kPairWakren, wak.Odds(wak.Wakjun(a), wak.Wakjun(b)));
        set(kPairWakrenText, wak.Wak(wak.Wakjun(a), wak.Wakjun(b)));
        set(kPairFukNinki, NinkiPair(IntOf(wak.NinkiFuk(a)), IntOf(wak.NinkiFuk(b))));
    }
    set(kPairUma, UmaPair(a, b));
    if (Loaded(race.CurUma)) {
        set(kPairUmaren, race.CurUma.Odds(a, b));
        set(kPairUmarenText, race.CurUma.Uma(a, b));
    }
    if (Loaded(race.CurWide)) {
        // The wide column shows the lower end of the odds range, in the popularity list too.
        set(kPairWide, race.CurWide.WideL(a, b));
        set(kPairWideText, race.CurWide.Uma(a, b));
    }
    if (Loaded(race.CurTan)) {
        set(kPairUmatanAB, race.CurTan.Odds(a, b));
        set(kPairUmatanBA, race.CurTan.Odds(b, a));
        set(kPairUmatanABText, race.CurTan.Uma(a, b));
        set(kPairUmatanBAText, race.CurTan.Uma(b, a));
    }
}

// Fills row r of a triple list with the horses A, B, C.
void tripleRow(Grid& g, std::size_t r, const RaceState& race, int a, int b, int c) {
    auto set = [&](int col, std::string text) { g.cell(r, static_cast<std::size_t>(col)).text = std::move(text); };
    const vWak& wak = race.CurWak;
    if (Loaded(wak)) set(kTripleTanNinki, NinkiTrio(IntOf(wak.NinkiTan(a)), IntOf(wak.NinkiTan(b)), IntOf(wak.NinkiTan(c))));
    set(kTripleUma, UmaTrio(a, b, c));
    if (Loaded(race.CurFuk)) {
        set(kTripleSanrenpuku, race.CurFuk.Odds(a, b, c));
        set(kTripleSanrenpukuText, race.CurFuk.Uma(a, b, c));
    }
    if (Loaded(race.CurTan3)) {
        const std::array<std::array<int, 3>, 6> orders{{{a, b, c}, {a, c, b}, {b, a, c}, {b, c, a}, {c, a, b}, {c, b, a}}};
        for (int i = 0; i < 6; ++i) {
            const auto& o = orders[static_cast<std::size_t>(i)];
            set(kTripleABC + i, race.CurTan3.Odds(o[0], o[1], o[2]));
            set(kTripleABCText + i, race.CurTan3.Uma(o[0], o[1], o[2]));
        }
    }
}

void number(Grid& g) {
    for (std::size_t r = 0; r < g.rowCount(); ++r) g.cell(r, 0).text = std::to_string(r + 1);
}

// Ranks the rows on column `col` with the grid's generic sort, every row whose odds there are no
// positive number (cancelled, scratched, none sold) after all others, in generated order.
Grid popularityOrder(Grid&& all, std::size_t col) {
    Grid live(all.columns()), dead(all.columns());
    for (std::size_t r = 0; r < all.rowCount(); ++r) {
        Grid& to = HasOdds(all.text(r, col)) ? live : dead;
        const std::size_t i = to.addRow();
        for (std::size_t c = 0; c < all.columnCount(); ++c) to.cell(i, c) = std::move(all.cell(r, c));
    }
    live.sortGeneric(col, true);
    for (std::size_t r = 0; r < dead.rowCount(); ++r) {
        const std::size_t i = live.addRow();
        for (std::size_t c = 0; c < dead.columnCount(); ++c) live.cell(i, c) = std::move(dead.cell(r, c));
    }
    live.setFontSize(all.fontSize());
    number(live);
    return live;
}

}  // namespace

Grid PairListLayout() {
    std::vector<Column> cols;
    const char* headers[kPairColumns] = {"馬", "単勝人気", "馬番連勝", "馬連", "ワイド", "馬単", "馬単",
                                         "枠連", "馬連", "ワイド", "馬単", "馬単", "枠連", "複勝人気"};
    for (int c = 0; c < kPairColumns; ++c) {
        cols.push_back({headers[c], c == 0 ? 500 : 1000, c >= kPairUmaren && c <= kPairWakren ? Align::Right : Align::Center});
    }
    Grid g(std::move(cols));
    g.setFontSize(10.5);
    return g;
}

Grid TripleListLayout() {
    std::vector<Column> cols;
    const char* headers[kTripleColumns] = {"馬", "単勝人気", "馬番連勝", "３連複", "ＡＢＣ", "ＡＣＢ",
                                           "ＢＡＣ", "ＢＣＡ", "ＣＡＢ", "ＣＢＡ", "３連複", "ＡＢＣ",
                                           "ＡＣＢ", "ＢＡＣ", "ＢＣＡ", "ＣＡＢ", "ＣＢＡ"};
    for (int c = 0; c < kTripleColumns; ++c) {
        cols.push_back({headers[c], c == 0 ? 600 : 1200,
                        c >= kTripleSanrenpuku && c <= kTripleCBA ? Align::Right : Align::Center});
    }
    Grid g(std::move(cols));
    g.setFontSize(10.5);
    return g;
}

std::string NinkiPair(int x, int y) { return "( " + TwoDigits(x) + "-" + TwoDigits(y) + " )"; }

std::string NinkiTrio(int x, int y, int z) { return "(" + TwoDigits(x) + "-" + TwoDigits(y) + "-" + TwoDigits(z) + ")"; }

std::string UmaPair(int a, int b) { return TwoDigits(std::min(a, b)) + "-" + TwoDigits(std::max(a, b)); }

std::string UmaTrio(int a, int b, int c) {
    std::array<int, 3> v{a, b, c};
    std::sort(v.begin(), v.end());
    return TwoDigits(v[0]) + "-" + TwoDigits(v[1]) + "-" + TwoDigits(v[2]);
}

std::optional<ComboLists> MultiSelect(const RaceState& race, MultiMode mode, const UmaMark& marks) {
    if (!Loaded(race.CurWak)) return std::nullopt;
    const bool first = marks.count(0) > 0, second = marks.count(1) > 0;
    if (mode == MultiMode::Formation ? !(first || second) : !first) return std::nullopt;

    const int n = runners(race);
    ComboLists out{PairListLayout(), TripleListLayout()};
    auto pair = [&](int a, int b) { pairRow(out.pairs, out.pairs.addRow(), race, a, b); };
    auto triple = [&](int a, int b, int c) { tripleRow(out.triples, out.triples.addRow(), race, a, b, c); };
    auto is = [&](int kind, int h) { return marks.has(kind, h); };

    switch (mode) {
        case MultiMode::Box:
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
            for (int a = 1; a <= n; ++a)
                for (int b = 1; b <= n; ++b)
                    if (a != b && is(0, a)) pair(a, b);
            for (int a = 1; a <= n; ++a)
                for (int b = 1; b <= n; ++b)
                    for (int c = 1; c <= n; ++c)
                        if (a != b && c != a && c != b && is(0, a) && is(1, b)) triple(a, b, c);
            break;
        case MultiMode::Axis1:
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
    const int h = horse == 0 ? 1 : horse;
    if (h < 1 || h > n) return std::nullopt;
    ComboLists out{PairListLayout(), TripleListLayout()};
    for (int j = 1; j <= n; ++j) {
        const std::size_t r = out.pairs.addRow();
        if (j != h) pairRow(out.pairs, r, race, h, j);
        Cell& no = out.pairs.cell(r, kPairNo);
        const SyussoUma& u = race.RaceUma[static_cast<std::size_t>(j)];
        no.text = std::to_string(j);
        no.back = u.WakColor;
        no.fore = u.WakFontColor;
    }
    for (int j = 1; j <= n; ++j) {
        if (j == h) continue;
        for (int c = j + 1; c <= n; ++c) {
            if (c == h) continue;
            tripleRow(out.triples, out.triples.addRow(), race, h, j, c);
        }
    }
    number(out.triples);
    return out;
}

std::optional<Grid> NinkiList(const RaceState& race, int order) {
    const bool exacta = order == 1;
    if (!Loaded(race.CurWak) || !(exacta ? Loaded(race.CurTan) : Loaded(race.CurUma))) return std::nullopt;
    const int n = runners(race);
    Grid g = PairListLayout();
    for (int a = 1; a <= n; ++a) {
        for (int b = exacta ? 1 : a + 1; b <= n; ++b) {
            if (a == b) continue;
            const std::size_t r = g.addRow();
            pairRow(g, r, race, a, b);
            // The ordering column shows the record's own entry (no votes as empty).
            if (exacta) {
                const int k = ExactaIndex(a, b);
                g.cell(r, kPairUmatanAB).text = race.CurTan.zOdds(k);
                if (!race.CurTan.zUma1(k).empty()) g.cell(r, kPairUmatanABText).text = race.CurTan.zUma(k);
            } else {
                const int k = PairIndex(a, b);
                g.cell(r, kPairUmaren).text = race.CurUma.zOdds(k);
                if (!race.CurUma.zUma1(k).empty()) g.cell(r, kPairUmarenText).text = race.CurUma.zUma(k);
            }
        }
    }
    return popularityOrder(std::move(g), exacta ? kPairUmatanAB : kPairUmaren);
}

std::optional<Grid> NinkiList3(const RaceState& race, int order) {
    const bool trifecta = order == 1;
    if (!Loaded(race.CurWak) || !(trifecta ? Loaded(race.CurTan3) : Loaded(race.CurFuk))) return std::nullopt;
    const int n = runners(race);
    Grid g = TripleListLayout();
    for (int a = 1; a <= n; ++a) {
        for (int b = trifecta ? 1 : a + 1; b <= n; ++b) {
            if (b == a) continue;
            for (int c = trifecta ? 1 : b + 1; c <= n; ++c) {
                if (c == a || c == b) continue;
                const std::size_t r = g.addRow();
                tripleRow(g, r, race, a, b, c);
                if (trifecta) {
                    const int k = TrifectaIndex(a, b, c);
                    g.cell(r, kTripleABC).text = race.CurTan3.zOdds(k);
                    if (!race.CurTan3.zUma1(k).empty()) g.cell(r, kTripleABCText).text = race.CurTan3.zUma(k);
                } else {
                    const int k = TrioIndex(a, b, c);
                    g.cell(r, kTripleSanrenpuku).text = race.CurFuk.zOdds(k);
                    if (!race.CurFuk.zUma1(k).empty()) g.cell(r, kTripleSanrenpukuText).text = race.CurFuk.zUma(k);
                }
            }
        }
    }
    return popularityOrder(std::move(g), trifecta ? kTripleABC : kTripleSanrenpuku);
}

}  // namespace velbrook
