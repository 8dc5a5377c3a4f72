/*
 * Builds odds matrices: the 8 × 8 bracket quinella matrix and the horse matrices of the quinella,
 * wide, exacta, trio and trifecta. Each builder first fixes the row and column orders as horse or
 * bracket keys. It stores them in rowKey and columnKey, with header cells coloured by bracket.
 * fill then turns each (row key, column key) pair into odds text. OddsMatrix::combination maps a
 * cell back to its bet through the same keys, so the grid and the keys must come from one build.
 */
#include "core/odds/odds_matrix.h"

#include <algorithm>
#include <array>

#include "core/odds/odds_util.h"

namespace velbrook {
namespace {

using odds_detail::FullOrder;
using odds_detail::Loaded;

// One corner text per display mode, indexed like kOrders in MatrixUma.
constexpr std::array<std::string_view, kMatrixModes> kCorners{"標準", "U-T", "U-O", "O-T", "T-O", "T-T", "O-O"};

Cell headerCell(std::string text, Rgb back, Rgb fore) {
    Cell c;
    c.text = std::move(text);
    c.back = back;
    c.fore = fore;
    c.align = Align::Center;
    return c;
}

Cell cornerCell(std::string_view text) {
    Cell c;
    c.text = std::string(text);
    c.fontSize = 10;
    c.align = Align::Center;
    return c;
}

// One blank column and row with no row keys, so combination returns empty for every cell.
OddsMatrix emptyMatrix(BetType type, int mode, int axis) {
    OddsMatrix m;
    m.grid = Grid({Column{"", 500, Align::Center}});
    m.grid.addRow();
    m.header = {Cell{}};
    m.columnKey = {0};
    m.type = type;
    m.mode = mode;
    m.axis = axis;
    return m;
}

// Builds the grid from the header cells and the row keys; cell(r, c) gives each data cell's text.
template <typename CellText>
void fill(OddsMatrix& m, int width, const std::vector<Cell>& rowHeads, CellText cellText) {
    // Column 0 takes the corner text; every data column is headed by its key's header text.
    std::vector<Column> cols;
    cols.push_back({m.header[0].text, 500, Align::Center});
    for (std::size_t j = 1; j < m.header.size(); ++j) cols.push_back({m.header[j].text, width, Align::Right});
    m.grid = Grid(std::move(cols));
    m.grid.setFontSize(10.5);
    // rowHeads runs parallel to rowKey, and header parallel to columnKey; the callers build each
    // pair in the same loop.
    for (std::size_t i = 0; i < m.rowKey.size(); ++i) {
        const std::size_t r = m.grid.addRow();
        m.grid.cell(r, 0) = rowHeads[i];
        for (std::size_t j = 1; j < m.columnKey.size(); ++j)
            m.grid.cell(r, j).text = cellText(m.rowKey[i], m.columnKey[j]);
    }
}

}  // namespace

// A mode outside 0..kMatrixModes-1 gives an empty view.
std::string_view MatrixCornerText(int mode) {
    return mode >= 0 && mode < kMatrixModes ? kCorners[static_cast<std::size_t>(mode)] : std::string_view();
}

std::vector<int> OddsMatrix::combination(std::size_t row, std::size_t col) const {
    // Column 0 is the row head and holds no bet.
    if (row >= rowKey.size() || col < 1 || col >= columnKey.size()) return {};
    const int r = rowKey[row], c = columnKey[col];
    // A key below 1 names no horse or bracket, so it yields no bet.
    if (r < 1 || c < 1) return {};
    switch (type) {
        case BetType::Wakren:
        case BetType::Umaren:
        case BetType::Wide:
        case BetType::Umatan:
            // Brackets can pair with themselves (e.g. 3-3); two horses cannot.
            if (type != BetType::Wakren && r == c) return {};
            // The column key comes first: row key 2 under column key 7 gives {7, 2}.
            return {c, r};
        case BetType::Sanrenpuku:
        case BetType::Sanrentan:
            // An axis below 1 means none was set, so no triple is formed.
            if (r == c || r == axis || c == axis || axis < 1) return {};
            return {axis, c, r};
    }
    return {};
}

OddsMatrix MatrixWak(const RaceState& race, int mode) {
    // The bracket matrix has fewer modes than the horse matrix, so the mode is clamped to its own
    // range.
    mode = std::clamp(mode, 0, kBracketMatrixModes - 1);
    const vWak& wak = race.CurWak;
    if (!Loaded(wak)) return emptyMatrix(BetType::Wakren, mode, 0);

    OddsMatrix m;
    m.type = BetType::Wakren;
    m.mode = mode;
    m.header.push_back(cornerCell(mode == 0 ? "標準" : "人気"));
    m.columnKey.push_back(0);
    // Brackets without a popularity rank (no odds) follow the ranked ones in bracket order.
    const std::vector<int> columns = mode == 0 ? FullOrder(8, [](int r) { return r; }) : FullOrder(8, [&](int r) {
        for (int w = 1; w <= 8; ++w)
            if (odds_detail::IntOf(wak.WakNinki(w)) == r) return w;
        return 0;
    });
    std::vector<Cell> rowHeads;
    for (int w = 1; w <= 8; ++w) {
        m.rowKey.push_back(w);
        // Row heads use the bracket's own colours from WkRenColor and WkRenfont.
        rowHeads.push_back(headerCell(std::to_string(w), wak.WkRenColor(w), wak.WkRenfont(w)));
    }
    for (int w : columns) {
        m.columnKey.push_back(w);
        m.header.push_back(headerCell(std::to_string(w), wak.WkRenColor(w), wak.WkRenfont(w)));
    }
    // The odds are looked up column bracket first, matching combination's order.
    fill(m, 750, rowHeads, [&](int r, int c) { return wak.Odds(c, r); });
    return m;
}

std::optional<OddsMatrix> MatrixUma(const RaceState& race, int mode, BetType type, int axis) {
    mode = std::clamp(mode, 0, kMatrixModes - 1);
    // MatrixWak clamps the mode again to its two modes.
    if (type == BetType::Wakren) return MatrixWak(race, mode);
    const vWak& wak = race.CurWak;
    // Missing win odds give an empty matrix rather than nothing, so the shown matrix is cleared.
    if (!Loaded(wak)) return emptyMatrix(type, mode, axis);
    const int n = std::clamp<int>(race.RaceTosu, 0, kMaxHorses);
    const bool triple = type == BetType::Sanrenpuku || type == BetType::Sanrentan;
    // A trio or trifecta matrix without an axis among the runners returns nothing.
    if (triple && (axis < 1 || axis > n)) return std::nullopt;
    // Pair types clear the axis so that neither fill nor combination excludes a horse for it.
    if (!triple) axis = 0;

    // The type's own horse order: the race's ranking for pairs; for triples a ranking around the
    // axis, made on copies so the race state stays as loaded.
    std::vector<int> own;
    switch (type) {
        case BetType::Umaren:
            if (!Loaded(race.CurUma)) return std::nullopt;
            own = FullOrder(n, [&](int r) { return race.CurUma.RankUma(r); });
            break;
        case BetType::Wide:
            if (!Loaded(race.CurWide)) return std::nullopt;
            own = FullOrder(n, [&](int r) { return race.CurWide.RankUma(r); });
            break;
        case BetType::Umatan:
            if (!Loaded(race.CurTan)) return std::nullopt;
            own = FullOrder(n, [&](int r) { return race.CurTan.RankUma(r); });
            break;
        case BetType::Sanrenpuku: {
            if (!Loaded(race.CurFuk)) return std::nullopt;
            vFuk ranked;
            ranked.setBytes(race.CurFuk.bytes());
            // Odds_Ninki(axis) re-ranks the copy around the axis horse, and RankUma then reads
            // that ranking.
            ranked.Odds_Ninki(axis);
            own = FullOrder(n, [&](int r) { return ranked.RankUma(r); });
            break;
        }
        case BetType::Sanrentan: {
            if (!Loaded(race.CurTan3)) return std::nullopt;
            vTan3 ranked;
            ranked.setBytes(race.CurTan3.bytes());
            ranked.Odds_Ninki(axis);
            own = FullOrder(n, [&](int r) { return ranked.RankUma(r); });
            break;
        }
        case BetType::Wakren:
            break;
    }
    const std::vector<int> plain = FullOrder(n, [](int r) { return r; });
    const std::vector<int> win = FullOrder(n, [&](int r) { return wak.SrtTanUma(r); });
    // Each mode picks the row order and the column order: mode 3 = {1, 2} puts rows in win-odds
    // order and columns in the type's own order.
    static constexpr std::array<std::pair<int, int>, kMatrixModes> kOrders{
        {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 1}, {1, 1}, {2, 2}}};  // 0 number, 1 win odds, 2 own
    // The returned reference points to one of the three vectors above, which outlive rows and
    // cols.
    auto pick = [&](int which) -> const std::vector<int>& { return which == 0 ? plain : which == 1 ? win : own; };
    const std::vector<int>& rows = pick(kOrders[static_cast<std::size_t>(mode)].first);
    const std::vector<int>& cols = pick(kOrders[static_cast<std::size_t>(mode)].second);

    OddsMatrix m;
    m.type = type;
    m.mode = mode;
    m.axis = axis;
    m.header.push_back(cornerCell(MatrixCornerText(mode)));
    m.columnKey.push_back(0);
    std::vector<Cell> rowHeads;
    for (int h : rows) {
        m.rowKey.push_back(h);
        // Horse heads take the colours of the horse's bracket from WakColor and Wkcfont.
        rowHeads.push_back(headerCell(std::to_string(h), wak.WakColor(h), wak.Wkcfont(h)));
    }
    for (int h : cols) {
        m.columnKey.push_back(h);
        m.header.push_back(headerCell(std::to_string(h), wak.WakColor(h), wak.Wkcfont(h)));
    }
    fill(m, 900, rowHeads, [&](int r, int c) -> std::string {
        // The diagonal stays blank, and for triples so do the axis horse's row and column.
        if (r == c || (triple && (r == axis || c == axis))) return {};
        switch (type) {
            case BetType::Umaren:
                return race.CurUma.Odds(r, c);
            // The wide matrix shows the lower end of each odds range.
            case BetType::Wide:
                // Wide odds are read through WideL, giving the range's lower end.
                return race.CurWide.WideL(r, c);
            case BetType::Umatan:
                // The exacta is read column horse first, as combination returns it.
                return race.CurTan.Odds(c, r);
            case BetType::Sanrenpuku:
                // Triples are read as axis, column horse, row horse, the order combination
                // returns.
                return race.CurFuk.Odds(axis, c, r);
            case BetType::Sanrentan:
                return race.CurTan3.Odds(axis, c, r);
            case BetType::Wakren:
                break;
        }
        return {};
    });
    return m;
}

}  // namespace velbrook
