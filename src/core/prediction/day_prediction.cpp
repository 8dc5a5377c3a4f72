/*
 * Builds the day prediction window. For each race file of a meeting day it opens the bracket,
 * horse-odds and payout records and runs the 本紙, 馬の穴 and ＤＲ methods. Their suggested lines go into
 * twelve tab grids, and each line that hits is coloured. Stakes and returns are summed by bet type
 * into a profit per race and a totals row. Pair tabs score exactas, quinellas and wides, while
 * triple tabs score trifectas and trios. The rest handles the mouse: highlighting line cells,
 * collecting them as bets for a bet button, clearing them, and sorting race rows with the totals
 * row kept last.
 */
#include "core/prediction/day_prediction.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/prediction/methods.h"
#include "core/prediction/payouts.h"
#include "core/prediction/stat_tables.h"
#include "core/records/bracket.h"
#include "core/records/odds_readers.h"
#include "core/records/sort.h"
#include "core/store/store_layout.h"
#include "core/text/fixed_width.h"
#include "core/text/vb_format.h"

namespace velbrook {
namespace {

// Hit colours: pink for exactas and trifectas, cyan for quinellas and trios, yellow for wides. A
// positive profit of the same bet type takes the same colour.
constexpr Rgb kCyan = 0x80FFFF, kYellow = 0xFFFF80, kPink = 0xFFC0C0;

// Columns of both kinds of grid.
constexpr std::size_t kColBaba = 0, kColRace = 1, kColAxis = 2, kColFirstLine = 3;
// The eight line columns run from 3 to 10, so the profit columns start at 11.
constexpr int kLineColumns = 8;
// Pair grids: profits at 11..13, then the texts; triple grids: profits at 11..12.
struct Cols {
    std::size_t evaluation, popular, meeting, tosu;
};
// Each text column index is 11 plus the number of profit columns: three for pairs, two for
// triples.
constexpr Cols kPairCols{14, 15, 16, 17};
constexpr Cols kTripleCols{13, 14, 15, 16};

// The column order must match kColFirstLine and Cols: three leading columns, eight line columns,
// then the profits and the four text columns. That gives 18 columns for pairs and 17 for triples.
Grid dayGrid(bool pairs) {
    std::vector<Column> cols{{"馬場", 1000, Align::Center}, {"Ｒ", 500, Align::Center}, {"軸", 500, Align::Center}};
    static constexpr const char* kPoints[] = {"１点", "２点", "３点", "４点", "５点", "６点", "７点", "８点"};
    for (const char* p : kPoints) cols.push_back({p, pairs ? 1000 : 1200, Align::Center});
    if (pairs) {
        for (const char* h : {"馬単損益", "馬連損益", "ワイド損益"}) cols.push_back({h, 1200, Align::Right});
    } else {
        for (const char* h : {"３連単損益", "３連複損益"}) cols.push_back({h, 1200, Align::Right});
    }
    cols.push_back({"評価 データ数 単(複)勝率 複勝率", 4000, Align::Center});
    cols.push_back({"１２３人気", 3200, Align::Center});
    cols.push_back({"開催", 3000, Align::Left});
    cols.push_back({"頭数", 500, Align::Center});
    Grid g(std::move(cols));
    g.setFontName("ＭＳ ゴシック");
    g.setFontSize(10.5);
    return g;
}

// Whole yen with thousands separators, used for profits that may be negative.
std::string amount(long long v) { return VbFormat(static_cast<double>(v), "#,##0"); }

// What the method gives a tab: the lines shown, the pairs they go with, the axis and the text.
struct TabLines {
    int axis = 0;
    std::string evaluation;
    SuggestedLines shown;     // exactas (pair tabs) or trifectas (triple tabs); "馬の穴３連単" its trios
    SuggestedLines quinella;  // pair tabs: the quinella at the same position
    SuggestedLines trio;      // triple tabs: the trio at the same position
    // Set only on the 馬の穴３連単 tab, whose trios are staked as trios and never as trifectas.
    bool shownAreTrios = false;
};

// Per grid: stakes and returns by bet type for the day.
struct Money {
    std::array<long long, kBetTypeCount> stake{}, back{};
};

// Keeps names of exactly prefix + four digits + ext, e.g. "ZO20261212" + "0601" + ".txt". An
// unreadable folder gives an empty list. Directory order is not fixed, so the caller sorts the
// result.
std::vector<std::string> listFiles(const std::string& folder, const std::string& prefix, const std::string& ext) {
    std::vector<std::string> names;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) return names;
    for (const auto& entry : it) {
        const std::string name = entry.path().filename().string();
        if (name.size() != prefix.size() + 4 + ext.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        if (name.compare(name.size() - ext.size(), ext.size(), ext) != 0) continue;
        // Only a race key of the day names a race: nothing else in the folder steers a path.
        if (!IsDigits(std::string_view(name).substr(prefix.size(), 4), 4)) continue;
        names.push_back(name);
    }
    return names;
}

}  // namespace

// Pair tabs are 本紙１着, 本紙２着, 馬の穴, ＤＲ１着 and ＤＲ２着; every other tab holds triples.
bool IsPairTab(int tab) { return tab == 0 || tab == 1 || tab == 5 || tab == 7 || tab == 8; }

std::array<Grid, kDayTabCount> DayPredictionLayout() {
    std::array<Grid, kDayTabCount> grids;
    for (int t = 0; t < kDayTabCount; ++t) grids[static_cast<std::size_t>(t)] = dayGrid(IsPairTab(t));
    return grids;
}

Rgb CourseColor(std::string_view baba) {
    if (baba == "東京" || baba == "中山") return 0x80FF80;
    if (baba == "京都" || baba == "阪神") return 0xC0C0FF;
    if (baba == "中京" || baba == "小倉") return 0xFF80FF;
    if (baba == "福島" || baba == "新潟") return 0xFFC080;
    if (baba == "札幌" || baba == "函館") return 0xC0C0C0;
    return kWhite;
}

DayPrediction BuildDayPrediction(const Folders& folders, const StatTables& tables, std::string_view year,
                                 std::string_view month, std::string_view day, const DayPredictionOptions& options) {
    DayPrediction out;
    out.grids = DayPredictionLayout();
    auto tell = [&](std::string text) {
        out.caption = std::move(text);
        if (options.progress) options.progress(out.caption);
    };
    const std::string date = std::string(year) + std::string(month) + std::string(day);
    // A date the store cannot hold returns the header-only grids with found left false.
    if (!IsStoreDate(date)) return out;
    const std::string dayDir = std::string(year) + "/" + date + "/";
    const std::string prefix = "ZO" + date;
    std::vector<std::string> files = listFiles(folders.race + dayDir, prefix, ".txt");
    // The odds folder holds the live snapshots of the same kind ("ZO" too: any other odds file
    // would be read as win odds).
    if (files.empty()) files = listFiles(folders.odds + dayDir, prefix, ".odz");
    for (const std::string& f : files) tell("オッズファイル検索中　" + f);
    if (files.empty()) return out;
    std::vector<std::string> keys;
    // Drops the four-character extension, which is the same length for ".txt" and ".odz".
    for (const std::string& f : files) keys.push_back(f.substr(0, f.size() - 4));
    // Sorts the keys so that row order follows the race keys rather than directory order.
    Sort::Sort_Min_Text(keys, static_cast<long>(keys.size()));
    out.found = true;
    out.raceKeys = keys;

    std::array<Money, kDayTabCount> money;
    for (Grid& g : out.grids) {
        // Adds one row per race plus the totals row at index keys.size(). A race whose record
        // fails to open keeps a blank row and adds nothing to the totals.
        for (std::size_t i = 0; i <= keys.size(); ++i) g.addRow();
    }
    for (std::size_t row = 0; row < keys.size(); ++row) {
        vWak wak;
        vUma uma;
        JvPay pay;
        wak.Jv_Open_AUTO(folders, dayDir + keys[row]);
        if (wak.File() != kTrue) continue;
        const std::string raceKey = wak.xDate() + wak.BabaNo() + wak.Race();
        // The record names the other files: only its own race key of this day may.
        if (IsRaceKey(raceKey) && raceKey.compare(0, 8, date) == 0) {
            // Opened only for a valid key of this day; otherwise the horse-odds and payout records
            // stay unopened.
            uma.Jv_Open_AUTO(folders, dayDir + "UO" + raceKey);
            pay.Jv_Open_AUTO(folders, dayDir + "HR" + raceKey + ".txt");
        }
        tell(wak.Baba() + " " + wak.Race() + "R " + wak.GetOddsDateJV());
        wak.Odds_Ninki_Sort();
        wak.Odds_Ninki();
        const Payouts paid = PayoutsOf(pay);
        const int n = wak.tosu();

        std::string result;
        // Without payouts the meeting column shows the course, race and odds time instead of the
        // result, and nothing is staked.
        if (paid.loaded) {
            std::string placed;
            for (int i = 1; i <= 3; ++i) {
                if (i > 1) placed += "-";
                placed += FixRight(pay.Fuk(i), 2);
            }
            // Shows the first payout of a bet type, read up to its first non-number and then
            // thousands-separated.
            auto first = [&](const std::string& text) { return amount(static_cast<long long>(LeadingNumber(text))); };
            result = placed + " T: " + first(pay.Tan2Pay(1)) + " F: " + first(pay.UmaPay(1)) +
                     " W: " + first(pay.WidePay(1)) + " ST: " + first(pay.Tan3Pay(1)) + " SF: " + first(pay.FukPay(1));
        }
        std::string popular;
        // The three favourites' win odds, each six wide with one decimal, followed by their horse
        // numbers in brackets.
        for (int i = 1; i <= 3; ++i) popular += FixRight(VbFormat(LeadingNumber(wak.SrtTan(i)), "0.0"), 6);
        popular += " [";
        for (int i = 1; i <= 3; ++i) popular += FixRight(std::to_string(wak.SrtTanUma(i)), 3);
        popular += "]";
        const std::string meeting = paid.loaded ? result : wak.Baba() + " " + wak.Race() + "R " + wak.GetOddsDateJV();
        for (int t = 0; t < kDayTabCount; ++t) {
            Grid& g = out.grids[static_cast<std::size_t>(t)];
            const Cols& c = IsPairTab(t) ? kPairCols : kTripleCols;
            g.cell(row, kColBaba).text = wak.Baba() + wak.Week();
            g.cell(row, kColBaba).back = CourseColor(wak.Baba());
            g.cell(row, kColRace).text = std::to_string(IntValue(wak.Race()));
            g.cell(row, c.popular).text = popular;
            g.cell(row, c.meeting).text = meeting;
            g.cell(row, c.tosu).text = wak.Tosu();
        }

        const bool sold = wak.UmaOdds();
        // When quinella odds are sold but the horse-odds file is missing, the race is skipped. Its
        // rows keep only the shared columns and add nothing to the totals.
        if (sold && uma.File() != kTrue) continue;
        if (uma.File() == kTrue) uma.Odds_Ninki();
        YosouHonInput hon{n, {}, {}};
        YosouAnaInput ana;
        ana.quinellaSold = sold;
        ana.tosu = n;
        int axis = 0;
        const int wanted = std::max(options.drPopularity, 1);
        for (int h = 1; h <= n; ++h) {
            hon.tanOdds.push_back(wak.Tan(h));
            hon.srtTanUma.push_back(wak.SrtTanUma(h));
            const int tanNinki = IntValue(Trim(wak.TanNinki(h)));
            ana.tanNinki.push_back(tanNinki);
            ana.fukNinki.push_back(IntValue(Trim(wak.FukNinki(h))));
            ana.umaNinki.push_back(sold ? uma.Rank(h) : 0);
            // The popularity of the horse's own bracket (the horse number is no bracket past 8).
            ana.wakNinki.push_back(IntValue(wak.WakNinki(Wakjun(h, n))));
            // The axis is the first horse whose win popularity equals wanted. If none does, it is
            // the horse at rank wanted of the sorted win order.
            if (!axis && tanNinki == wanted) axis = h;
        }
        ana.tanOdds = hon.tanOdds;
        if (!axis) axis = wak.SrtTanUma(wanted);
        const YosouHonResult honR = RunYosouHon(hon, tables);
        const YosouAnaResult anaR = RunYosouAna(ana);
        const YosouDrResult drR = RunYosouDr({wak.LuckeyNumber(), n, axis}, tables);

        for (int t = 0; t < kDayTabCount; ++t) {
            TabLines l;
            auto fromHon = [&](int p, bool pairs) {
                const HonPattern& h = honR.patterns[static_cast<std::size_t>(p)];
                l.axis = h.axis();
                l.evaluation = h.HyokaText;
                l.shown = pairs ? h.UmaTan : h.UmaTan3;
                l.quinella = h.UmaRen;
                l.trio = h.UmaFuk3;
            };
            auto fromDr = [&](int p, bool pairs) {
                const DrPattern& d = drR.patterns[static_cast<std::size_t>(p)];
                l.axis = d.UmaJk;
                l.evaluation = DrEvaluation(drR, p);
                l.shown = pairs ? d.UmaTan : d.UmaTan3;
                l.quinella = d.UmaRen;
                l.trio = d.UmaFuk3;
            };
            // Tabs 0..4 take 本紙 patterns 0 and 1 as pairs and 0..2 as triples. Tabs 5 and 6 take
            // 馬の穴. Tabs 7..11 take ＤＲ patterns in the same way as 本紙.
            switch (t) {
                case 0:
                    fromHon(0, true);
                    break;
                case 1:
                    fromHon(1, true);
                    break;
                case 2:
                    fromHon(0, false);
                    break;
                case 3:
                    fromHon(1, false);
                    break;
                case 4:
                    fromHon(2, false);
                    break;
                case 5:
                case 6:
                    // The 馬の穴 axis is its first horse. When it names none, 0 leaves the axis cell
                    // blank.
                    l.axis = anaR.UmaNo.empty() ? 0 : anaR.UmaNo.front();
                    l.evaluation = anaR.Hyoka;
                    l.quinella = anaR.UmaRen;
                    l.trio = anaR.UmaFuk3;
                    // The method has no trifectas: its triple tab shows (and bets) its trios.
                    l.shown = t == 5 ? anaR.UmaTan : anaR.UmaFuk3;
                    l.shownAreTrios = t == 6;
                    break;
                case 7:
                    fromDr(0, true);
                    break;
                case 8:
                    fromDr(1, true);
                    break;
                case 9:
                    fromDr(0, false);
                    break;
                case 10:
                    fromDr(1, false);
                    break;
                default:
                    fromDr(2, false);
                    break;
            }
            Grid& g = out.grids[static_cast<std::size_t>(t)];
            const bool pairs = IsPairTab(t);
            const Cols& c = pairs ? kPairCols : kTripleCols;
            if (l.axis) g.cell(row, kColAxis).text = std::to_string(l.axis);
            g.cell(row, c.evaluation).text = l.evaluation;
            std::array<long long, kBetTypeCount> stake{}, back{};
            // Each bet stakes 100 yen. Its return is added separately below, so a losing bet still
            // counts its stake.
            auto bet = [&](BetType type, long long payout) {
                stake[static_cast<std::size_t>(type)] += 100;
                back[static_cast<std::size_t>(type)] += payout;
            };
            // Only the first eight lines are shown and bet. Lines are shown even without payouts
            // but are only staked when payouts are loaded.
            for (std::size_t i = 0; i < l.shown.size() && i < static_cast<std::size_t>(kLineColumns); ++i) {
                Cell& cell = g.cell(row, kColFirstLine + i);
                cell.text = l.shown[i];
                if (!paid.loaded) continue;
                if (pairs) {
                    bet(BetType::Umatan, 0);
                    // The exacta is always staked, but the quinella and wide need a quinella line
                    // at the same position.
                    if (i < l.quinella.size()) {
                        bet(BetType::Umaren, 0);
                        bet(BetType::Wide, 0);
                        // Colours are set in the order wide, quinella, exacta, so a later hit
                        // overwrites an earlier one: pink beats cyan, which beats yellow.
                        if (long long w = paid.payout(BetType::Wide, l.quinella[i], 3)) {
                            cell.back = kYellow;
                            back[static_cast<std::size_t>(BetType::Wide)] += w;
                        }
                        if (long long q = paid.payout(BetType::Umaren, l.quinella[i], 3)) {
                            cell.back = kCyan;
                            back[static_cast<std::size_t>(BetType::Umaren)] += q;
                        }
                    }
                    if (long long e = paid.payout(BetType::Umatan, l.shown[i], 3)) {
                        cell.back = kPink;
                        back[static_cast<std::size_t>(BetType::Umatan)] += e;
                    }
                } else {
                    // On a trio-only tab the shown lines are trios, so no trifecta is staked.
                    if (!l.shownAreTrios) bet(BetType::Sanrentan, 0);
                    if (i < l.trio.size()) {
                        bet(BetType::Sanrenpuku, 0);
                        if (long long s = paid.payout(BetType::Sanrenpuku, l.trio[i])) {
                            cell.back = kCyan;
                            back[static_cast<std::size_t>(BetType::Sanrenpuku)] += s;
                        }
                    }
                    if (!l.shownAreTrios) {
                        if (long long s = paid.payout(BetType::Sanrentan, l.shown[i])) {
                            cell.back = kPink;
                            back[static_cast<std::size_t>(BetType::Sanrentan)] += s;
                        }
                    }
                }
            }
            // Races without payouts leave their profit cells blank and add nothing to the day's
            // money.
            if (!paid.loaded) continue;
            // Profit columns in grid order, with the colour a positive profit takes.
            struct Profit {
                BetType type;
                Rgb colour;
            };
            const std::vector<Profit> profits =
                pairs
                    ? std::vector<Profit>{{BetType::Umatan, kPink}, {BetType::Umaren, kCyan}, {BetType::Wide, kYellow}}
                    : std::vector<Profit>{{BetType::Sanrentan, kPink}, {BetType::Sanrenpuku, kCyan}};
            Money& m = money[static_cast<std::size_t>(t)];
            for (std::size_t k = 0; k < profits.size(); ++k) {
                const auto ti = static_cast<std::size_t>(profits[k].type);
                // Profit for each race and bet type. For example, eight exactas stake 800, and one
                // hit paying 1,530 gives 730, which is shown pink.
                const long long profit = back[ti] - stake[ti];
                Cell& cell = g.cell(row, kColFirstLine + kLineColumns + k);
                cell.text = amount(profit);
                if (profit > 0) cell.back = profits[k].colour;
                m.stake[ti] += stake[ti];
                m.back[ti] += back[ti];
            }
        }
    }
    // The totals row: the day's profit per bet type over the races with payouts.
    for (int t = 0; t < kDayTabCount; ++t) {
        Grid& g = out.grids[static_cast<std::size_t>(t)];
        // The totals row is the last row, added after the race rows above.
        const std::size_t row = keys.size();
        g.cell(row, kColBaba).text = "合計";
        const Money& m = money[static_cast<std::size_t>(t)];
        const std::vector<BetType> types = IsPairTab(t)
                                               ? std::vector<BetType>{BetType::Umatan, BetType::Umaren, BetType::Wide}
                                               : std::vector<BetType>{BetType::Sanrentan, BetType::Sanrenpuku};
        for (std::size_t k = 0; k < types.size(); ++k) {
            const auto ti = static_cast<std::size_t>(types[k]);
            // The totals row shows only profit for the day, without colour. Races skipped or
            // without payouts add nothing.
            g.cell(row, kColFirstLine + kLineColumns + k).text = amount(m.back[ti] - m.stake[ti]);
        }
    }
    return out;
}

// Buttons 0..2 are the pair bet types and the rest are the triple types; the note names the grids
// that the button walks.
std::string DayBetsNoneNote(int button) {
    const bool pairs = button <= 2;
    return std::string("買目が選ばれていません。\n") +
           (pairs ? "馬単・馬連・ワイドは「本紙１着」などの２頭の表" : "３連単・３連複は「３連単」の表") +
           "で、「１点」～「８点」の買目のセルをクリックして色を付けてから押してください。";
}

std::vector<BetPick> CollectDayBets(const std::array<Grid, kDayTabCount>& grids,
                                    const std::array<std::vector<CellRef>, kDayTabCount>& highlighted, int button,
                                    std::string_view day) {
    std::vector<BetPick> bets;
    // A button number outside the five buttons gives no bets.
    if (button < 0 || button >= static_cast<int>(kDayBetButtons.size())) return bets;
    const bool pairs = button <= 2;
    // The horse at byte `at` of the line as a plain integer text, so " 5" becomes "5".
    auto horse = [](const std::string& line, std::size_t at) { return std::to_string(IntValue(line.substr(at, 2))); };
    for (int t = 0; t < kDayTabCount; ++t) {
        if (IsPairTab(t) != pairs) continue;
        const Grid& g = grids[static_cast<std::size_t>(t)];
        for (const CellRef& c : highlighted[static_cast<std::size_t>(t)]) {
            // Skips cells outside the line columns and rows past the end of the grid.
            if (c.row >= g.rowCount() || c.col < kColFirstLine || c.col >= kColFirstLine + kLineColumns) continue;
            const std::string& line = g.text(c.row, c.col);
            // A pair line such as " 2- 5" is 5 bytes and a triple " 1- 2- 8" is 8. Any other text,
            // such as an empty cell, gives no bet.
            if (line.size() != (pairs ? 5u : 8u)) continue;
            BetPick b;
            b.place = g.text(c.row, kColBaba);
            b.race = g.text(c.row, kColRace);
            b.day = std::string(day);
            b.type = kDayBetButtons[static_cast<std::size_t>(button)];
            b.h1 = horse(line, 0);
            b.h2 = horse(line, 3);
            if (!pairs) b.h3 = horse(line, 6);
            bets.push_back(std::move(b));
        }
    }
    return bets;
}

namespace {

// A line cell of a race row (every row but the last, the totals).
bool isLineCell(const Grid& grid, std::size_t row, std::size_t col) {
    // row+1 < rowCount excludes the totals row, and the columnCount check covers a grid narrower
    // than the layout.
    return row + 1 < grid.rowCount() && col >= kColFirstLine && col < kColFirstLine + kLineColumns &&
           col < grid.columnCount();
}

}  // namespace

bool ClickDayCell(Grid& grid, std::size_t row, std::size_t col, bool rightButton) {
    if (!isLineCell(grid, row, col)) return false;
    Cell& cell = grid.cell(row, col);
    // A left click highlights the cell unless it is already highlighted, in which case it turns
    // white; a right click always turns it white. For example, a pink hit cell left-clicked twice
    // ends white and loses its hit colour.
    const Rgb next = !rightButton && cell.back != kDayHighlight ? kDayHighlight : kWhite;
    if (cell.back == next) return false;
    cell.back = next;
    return true;
}

int HighlightDayBlock(Grid& grid, std::size_t firstRow, std::size_t lastRow, std::size_t firstCol,
                      std::size_t lastCol) {
    int changed = 0;
    // The block is clipped to the grid. If firstRow > lastRow, nothing is visited.
    for (std::size_t r = firstRow; r <= lastRow && r < grid.rowCount(); ++r) {
        for (std::size_t c = firstCol; c <= lastCol && c < grid.columnCount(); ++c) {
            // Cells already highlighted are skipped, so the count holds only real changes.
            if (!isLineCell(grid, r, c) || grid.cell(r, c).back == kDayHighlight) continue;
            grid.cell(r, c).back = kDayHighlight;
            ++changed;
        }
    }
    return changed;
}

std::vector<CellRef> DayHighlightedCells(const Grid& grid) {
    std::vector<CellRef> cells;
    for (std::size_t r = 0; r < grid.rowCount(); ++r) {
        for (std::size_t c = kColFirstLine; c < kColFirstLine + kLineColumns; ++c) {
            if (isLineCell(grid, r, c) && grid.cell(r, c).back == kDayHighlight) cells.push_back({r, c});
        }
    }
    return cells;
}

void ClearDayHighlights(Grid& grid, const std::vector<CellRef>& cells) {
    for (const CellRef& c : cells) {
        // Only bounds are checked here, so any cell within the grid is turned white.
        if (c.row < grid.rowCount() && c.col < grid.columnCount()) grid.cell(c.row, c.col).back = kWhite;
    }
}

void SortDayGrid(Grid& grid, std::size_t col) {
    // With fewer than two rows there are no race rows to sort, only the header-only grid or a
    // totals row.
    if (grid.rowCount() < 2 || col >= grid.columnCount()) return;
    // Copies the race rows into a fresh grid with the same columns and style and sorts that grid.
    // The totals row is appended afterwards, so the sort can never move it.
    Grid races(grid.columns());
    races.setFontName(grid.fontName());
    races.setFontSize(grid.fontSize());
    races.setRowHeightTwips(grid.rowHeightTwips());
    auto copyRow = [](Grid& to, const Grid& from, std::size_t r) {
        const std::size_t row = to.addRow();
        for (std::size_t c = 0; c < from.columnCount(); ++c) to.cell(row, c) = from.cell(r, c);
    };
    for (std::size_t r = 0; r + 1 < grid.rowCount(); ++r) copyRow(races, grid, r);
    races.sortGeneric(col, true);
    copyRow(races, grid, grid.rowCount() - 1);
    grid = std::move(races);
}

}  // namespace velbrook
