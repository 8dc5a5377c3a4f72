/*
 * Builds the race window's prediction module for a loaded race. RaceInputsFrom copies the odds
 * readers and runner records into the six methods' inputs, and RunMethods runs each method as a
 * guarded step, so one failure leaves the other results in place. BuildRacePrediction lays out the
 * per-horse marks grid. Through BuildMethodGrids it also builds, for each method, a lines grid and
 * a totals grid that price every suggested line and score it against the payouts.
 * CollectPredictionBets later reads bets back out of a lines grid by the column order that
 * PredictionLinesLayout fixes.
 */
#include "core/prediction/race_prediction.h"

#include <algorithm>
#include <filesystem>
#include <new>
#include <stdexcept>

#include "core/prediction/stat_tables.h"
#include "core/records/bracket.h"
#include "core/records/odds_format.h"
#include "core/text/error_steps.h"
#include "core/text/fixed_width.h"
#include "core/text/vb_format.h"

namespace velbrook {
namespace {

// Background of a cell whose bet paid, in both the lines and the totals grids.
constexpr Rgb kPink = 0xFFC0C0;

Grid layout(std::vector<Column> columns) {
    Grid g(std::move(columns));
    g.setFontName("ＭＳ ゴシック");
    g.setFontSize(10.5);
    return g;
}

// Yen amounts with thousands separators, so 12345 shows as "12,345".
std::string amount(long long v) { return VbFormat(static_cast<double>(v), "#,##0"); }

// True only when the text parses as odds and is above zero; a text that does not parse counts as
// not priced.
bool positiveOdds(std::string_view text) {
    auto t = OddsTenths(text);
    return t && *t > 0;
}

}  // namespace

std::string_view PredictionMethodName(PredictionMethod m) {
    // The names follow PredictionMethod's values, so casting the enumerator gives its index.
    static constexpr std::array<std::string_view, kPredictionMethodCount> kNames{"YosouHon", "YosouAna", "Yosou",
                                                                                 "YosouCls", "YosouDm",  "YosouDr"};
    return kNames[static_cast<std::size_t>(m)];
}

// Accepts the long name or the short name at the same index; anything else, the empty string
// included, gives nullopt. For example, "prize" and "Yosou" both give Prize.
std::optional<PredictionMethod> ParsePredictionMethod(std::string_view name) {
    static constexpr std::array<std::string_view, kPredictionMethodCount> kShort{"hon", "ana", "prize",
                                                                                 "cls", "dm",  "dr"};
    for (int i = 0; i < kPredictionMethodCount; ++i) {
        const auto m = static_cast<PredictionMethod>(i);
        if (name == PredictionMethodName(m) || name == kShort[static_cast<std::size_t>(i)]) return m;
    }
    return std::nullopt;
}

MethodResults RunMethods(const RaceInputs& in, const StatTables& tables, int drAxis) {
    MethodResults r;
    // Each run call keeps going after a step throws; run.error() then describes the first failure.
    ErrorSteps run("Yosou Err");
    run([&] { r.prize = RunYosou(in.prize); });
    run([&] { r.cls = RunYosouCls(in.cls); });
    run([&] { r.dm = RunYosouDm(in.dm); });
    // Without win odds, hon and ana stay nullopt, which LinesOf and the grid check before reading
    // them.
    if (in.hasWinOdds) {
        run([&] { r.hon = RunYosouHon(in.hon, tables); });
        if (in.hasAnaInputs) run([&] { r.ana = RunYosouAna(in.ana); });
    }
    // Fallback order is the user's pick, then the data-mining axis, then the favourite, then horse
    // 1. With drAxis 0, dm.Axis 0 and favourite 7 the axis is 7. This needs r.dm, so it must come
    // after the DM step.
    r.drAxis = drAxis > 0 ? drAxis : r.dm.Axis > 0 ? r.dm.Axis : in.favourite > 0 ? in.favourite : 1;
    run([&] { r.dr = RunYosouDr({in.dateDigit, in.tosu, r.drAxis}, tables); });
    r.error = run.error();
    return r;
}

RaceInputs RaceInputsFrom(const RaceState& race, const std::vector<SyussoUma>& raceUma) {
    RaceInputs in;
    // A negative runner count becomes 0, so the horse loop never runs and every per-horse vector
    // stays empty.
    const int n = std::max<int>(race.RaceTosu, 0);
    in.tosu = n;
    in.dateDigit = DateDigit(race.CurDen.xDate());
    const vWak& wak = race.CurWak;
    in.hasWinOdds = wak.File() == kTrue;
    // Ana's inputs are read from the same win odds reader below, so Ana runs whenever Hon does.
    in.hasAnaInputs = in.hasWinOdds;
    static const SyussoUma kNone;
    // raceUma is indexed by horse number, so element 0 is never read. A horse beyond the vector
    // reads as a default runner, so every per-horse vector still gets n elements.
    auto uma = [&](int h) -> const SyussoUma& {
        return h >= 1 && static_cast<std::size_t>(h) < raceUma.size() ? raceUma[static_cast<std::size_t>(h)] : kNone;
    };
    in.prize.tosu = in.hon.tosu = in.ana.tosu = in.cls.tosu = in.dm.tosu = n;
    in.ana.quinellaSold = wak.UmaOdds();
    in.cls.todayClass = race.CurDen.Class();
    in.cls.ageCondition = race.CurDen.Sara();
    in.dm.flag = race.CurDmt.File() == kTrue || race.CurDen.DataKubunSei();
    // Each vector gets one element per horse 1..n in order, so element h - 1 is horse h.
    for (int h = 1; h <= n; ++h) {
        const SyussoUma& u = uma(h);
        in.prize.prize.push_back(static_cast<double>(IntValue(u.HonsyoRuikei)));
        in.prize.starts.push_back(u.SogoCount);
        if (in.hasWinOdds) {
            in.hon.tanOdds.push_back(wak.Tan(h));
            in.hon.srtTanUma.push_back(wak.SrtTanUma(h));
            in.ana.tanNinki.push_back(IntValue(wak.TanNinki(h)));
            in.ana.fukNinki.push_back(IntValue(wak.FukNinki(h)));
            // The race card's quinella rank, or the bracket popularity of the runner's bracket where
            // no quinella is sold: the race module passes it for both.
            in.ana.umaNinki.push_back(IntValue(u.UmarenRank));
            in.ana.wakNinki.push_back(IntValue(u.UmarenRank));
        }
        in.cls.runs.push_back(u.ZensoCount);
        std::array<ClsRun, 5> runs{};
        for (std::size_t k = 0; k < runs.size(); ++k) {
            // Zenso is read from index 1, so Zenso[1..5] fill runs[0..4]; Zenso[1]'s interval is
            // also the rest recorded below.
            const ZensoRec& z = u.Zenso[k + 1];
            runs[k] = {
                IntValue(z.Chaku), IntValue(z.ChakuNyusen), IntValue(z.Ninki), IntValue(z.Tosu), z.Class, z.Baba};
        }
        in.cls.past.push_back(runs);
        in.cls.interval.push_back(u.Zenso[1].Interval);
        in.dm.rank.push_back(u.DmRank);
        in.dm.time.push_back(u.DmTime);
    }
    // The same odds texts are copied once the loop is done; the copy is empty without win odds.
    in.ana.tanOdds = in.hon.tanOdds;
    // SrtTanUma(1) is the horse with the lowest win odds; without win odds favourite stays 0, and
    // RunMethods passes over it.
    if (in.hasWinOdds && n > 0) in.favourite = wak.SrtTanUma(1);
    return in;
}

MethodLines LinesOf(const MethodResults& r, PredictionMethod method, int pattern) {
    MethodLines l;
    // The pattern is clamped to 1..3 and made zero-based, so 0 gives pattern 1 and 5 gives pattern
    // 3; only Hon and Dr use it.
    const auto p = static_cast<std::size_t>(std::clamp(pattern, 1, 3) - 1);
    switch (method) {
        case PredictionMethod::Hon:
            if (r.hon) {
                const HonPattern& h = r.hon->patterns[p];
                l = {h.UmaRen, h.UmaTan, h.UmaFuk3, h.UmaTan3, h.axis(), h.HyokaText};
            }
            break;
        case PredictionMethod::Ana:
            if (r.ana) {
                // Ana has no trifecta lines, and its axis is its first pick, or 0 when it has no
                // picks.
                l = {r.ana->UmaRen, r.ana->UmaTan, r.ana->UmaFuk3, {}, 0, r.ana->Hyoka};
                l.axis = r.ana->UmaNo.empty() ? 0 : r.ana->UmaNo.front();
            }
            break;
        case PredictionMethod::Prize:
            l = {r.prize.UmaRen, r.prize.UmaTan, r.prize.UmaFuk3, {}, 0, {}};
            // The axis is the first horse of the first exacta line, 0 when there is none.
            if (!r.prize.UmaTan.empty()) l.axis = LineHorse(r.prize.UmaTan.front(), 1);
            break;
        case PredictionMethod::Cls:
            l = {r.cls.UmaRen, r.cls.UmaTan, r.cls.UmaFuk3, {}, 0, {}};
            if (!r.cls.UmaTan.empty()) l.axis = LineHorse(r.cls.UmaTan.front(), 1);
            break;
        case PredictionMethod::Dm:
            l = {r.dm.UmaRen, r.dm.UmaTan, r.dm.UmaFuk3, {}, r.dm.Axis, {}};
            break;
        case PredictionMethod::Dr: {
            const DrPattern& d = r.dr.patterns[p];
            // Dr always has a result; for a key the tables lack, its evaluation becomes the
            // not-held notice with the key.
            l = {d.UmaRen, d.UmaTan, d.UmaFuk3, d.UmaTan3, d.UmaJk, DrEvaluation(r.dr, static_cast<int>(p))};
            break;
        }
    }
    return l;
}

Grid PredictionGridLayout() {
    static constexpr std::array<const char*, 18> kHeaders{"馬",   "本紙", "穴党",   "賞金",   "ＣＬ", "ＤＭ",
                                                          "ＤＲ", "着",   "馬名",   "オッズ", "人気", "差異",
                                                          "賞金", "順位", "クラス", "順位",   "ＤＭ", "ＤＲ"};
    // Widths pair with the headers by index; only column 8, the horse name, is left-aligned.
    static constexpr std::array<int, 18> kWidths{400, 450, 450, 450, 450, 450, 450, 400, 1800,
                                                 800, 500, 500, 800, 500, 800, 500, 500, 900};
    std::vector<Column> cols;
    for (std::size_t i = 0; i < kHeaders.size(); ++i) {
        cols.push_back({kHeaders[i], kWidths[i], i == 8 ? Align::Left : Align::Center});
    }
    return layout(std::move(cols));
}

Grid PredictionLinesLayout() {
    // BuildMethodGrids fills and CollectPredictionBets reads this order: 0 type, 1 line, 2 own
    // odds, 3 wide, 4 bracket odds, 5 bracket pair.
    return layout({{"式別", 800, Align::Center},
                   {"買目", 1100, Align::Center},
                   {"オッズ", 900, Align::Right},
                   {"ワイド", 900, Align::Right},
                   {"枠連", 900, Align::Right},
                   {"枠連", 600, Align::Center}});
}

Grid PredictionTotalsLayout() {
    Grid g = layout({{"式別", 900, Align::Center},
                     {"購入", 1100, Align::Right},
                     {"払戻", 1100, Align::Right},
                     {"収支", 1100, Align::Right}});
    // Row t is bet type t, and BuildMethodGrids writes the totals by that index.
    for (int t = 0; t < kBetTypeCount; ++t) g.addRow({std::string(BetTypeText(static_cast<BetType>(t)))});
    return g;
}

std::array<Grid, 2> BuildMethodGrids(const RaceState& race, const MethodResults& results, PredictionMethod method,
                                     int pattern) {
    Grid lines = PredictionLinesLayout();
    Grid totals = PredictionTotalsLayout();
    const MethodLines l = LinesOf(results, method, pattern);
    const Payouts pay = PayoutsOf(race.CurPay);
    const int n = race.RaceTosu;
    // Each line stakes 100 yen in its bet type, and `back` adds that line's payout per 100 yen.
    std::array<long long, kBetTypeCount> stake{}, back{};
    auto count = [&](BetType t, long long payout) {
        stake[static_cast<std::size_t>(t)] += 100;
        back[static_cast<std::size_t>(t)] += payout;
    };
    auto hit = [&](std::size_t row, std::initializer_list<std::size_t> cols) {
        for (std::size_t c : cols) lines.cell(row, c).back = kPink;
    };
    // A pair row: its own odds, the lower wide odds and the bracket odds of the two horses.
    auto pairRow = [&](BetType type, const std::string& line) {
        const int a = LineHorse(line, 1), b = LineHorse(line, 2);
        const int wa = Wakjun(a, n), wb = Wakjun(b, n);
        const std::string odds = type == BetType::Umaren ? race.CurUma.Odds(a, b) : race.CurTan.Odds(a, b);
        const std::string bracketOdds = race.CurWak.Odds(wa, wb);
        const std::size_t r = lines.addRow({std::string(BetTypeText(type)), line, Trim(odds),
                                            Trim(race.CurWide.WideL(a, b)), Trim(bracketOdds), BracketPair(wa, wb)});
        const long long own = pay.payout(type, line);
        count(type, own);
        if (own > 0) hit(r, {0, 1, 2});
        // The wide and bracket bets of a pair are those of its quinella row; a bracket is bet only
        // where the race sells (pays, or prices before the race) bracket quinellas.
        if (type != BetType::Umaren) return;
        // Wide is staked unless the loaded payouts show no wide paid, so before the result every
        // quinella row also stakes a wide bet.
        if (!pay.loaded || pay.paidType(BetType::Wide)) {
            const long long wide = pay.payout(BetType::Wide, line);
            count(BetType::Wide, wide);
            if (wide > 0) hit(r, {3});
        }
        // Before payouts exist, the bracket bet depends on priced bracket odds; after them, on the
        // race having paid bracket quinellas.
        if (pay.loaded ? pay.paidType(BetType::Wakren) : positiveOdds(bracketOdds)) {
            // Brackets are matched by BracketPair's text, the same text column 5 shows.
            const long long wakren = pay.payout(BetType::Wakren, BracketPair(wa, wb));
            count(BetType::Wakren, wakren);
            if (wakren > 0) hit(r, {4, 5});
        }
    };
    for (const std::string& line : l.UmaRen) pairRow(BetType::Umaren, line);
    for (const std::string& line : l.UmaTan) pairRow(BetType::Umatan, line);
    auto tripleRow = [&](BetType type, const std::string& line) {
        const int a = LineHorse(line, 1), b = LineHorse(line, 2), c = LineHorse(line, 3);
        const std::string odds = type == BetType::Sanrenpuku ? race.CurFuk.Odds(a, b, c) : race.CurTan3.Odds(a, b, c);
        // Triple rows fill only three cells; the empty wide and bracket cells are what
        // CollectPredictionBets treats as no bet.
        const std::size_t r = lines.addRow({std::string(BetTypeText(type)), line, Trim(odds)});
        const long long own = pay.payout(type, line);
        count(type, own);
        if (own > 0) hit(r, {0, 1, 2});
    };
    for (const std::string& line : l.UmaFuk3) tripleRow(BetType::Sanrenpuku, line);
    for (const std::string& line : l.UmaTan3) tripleRow(BetType::Sanrentan, line);

    // For example, three quinella lines, one paying 1,230, show a stake of 300, a return of 1,230
    // and a profit of 930.
    for (int t = 0; t < kBetTypeCount; ++t) {
        const auto i = static_cast<std::size_t>(t);
        totals.cell(i, 1).text = amount(stake[i]);
        // Without payouts there is no return yet: only the stake is shown.
        if (!pay.loaded) continue;
        totals.cell(i, 2).text = amount(back[i]);
        totals.cell(i, 3).text = amount(back[i] - stake[i]);
        if (back[i] > 0) totals.cell(i, 2).back = kPink;
    }
    return {std::move(lines), std::move(totals)};
}

RacePrediction BuildRacePrediction(const RaceState& race, const RaceWindowData& data, const StatTables& tables,
                                   int drAxis) {
    RacePrediction out;
    out.prediction = PredictionGridLayout();
    for (std::size_t i = 0; i < out.predictions.size(); ++i) {
        // Even slots get lines layouts and odd slots get grids from the totals layout's columns
        // alone, without its per-type rows.
        out.predictions[i] = i % 2 == 0 ? PredictionLinesLayout() : Grid(PredictionTotalsLayout().columns());
    }
    const int n = race.RaceTosu;
    // With no runners, the header-only grids come back and no method runs.
    if (n <= 0) return out;
    ErrorSteps run("Yosou Err");
    RaceInputs in;
    run([&] { in = RaceInputsFrom(race, data.RaceUma); });
    // RunMethods guards its own steps; its error, when set, takes precedence at the end.
    out.results = RunMethods(in, tables, drAxis);
    const MethodResults& r = out.results;

    run([&] {
        Grid& g = out.prediction;
        for (int h = 1; h <= n; ++h) {
            const std::size_t row = g.addRow();
            const auto i = static_cast<std::size_t>(h - 1);
            auto cell = [&](std::size_t c) -> Cell& { return g.cell(row, c); };
            const SyussoUma* u = data.uma(h);
            cell(0).text = std::to_string(h);
            // Bracket colours are set only for a runner with a bracket.
            if (u && u->Wak > 0) {
                cell(0).back = u->WakColor;
                cell(0).fore = u->WakFontColor;
            }
            auto byHorse = [&](const std::vector<std::string>& v) { return i < v.size() ? v[i] : std::string(); };
            // Hon and Dr show only pattern 1's marks in this grid.
            if (r.hon) cell(1).text = byHorse(r.hon->patterns[0].MarkByHorse);
            if (r.ana) cell(2).text = byHorse(r.ana->MarkByHorse);
            cell(3).text = byHorse(r.prize.Mark);
            cell(4).text = byHorse(r.cls.Mark);
            cell(5).text = byHorse(r.dm.Mark);
            cell(6).text = byHorse(r.dr.patterns[0].MarkByHorse);
            // For a missing or absent runner, the finishing, name, odds and score columns stay
            // empty while the method marks still show.
            if (!u || !u->present) continue;
            cell(7).text = u->Chaku;
            static constexpr Rgb kPlaced[] = {0xFF0000, 0x00FF00, 0xFFFF00};
            const int placed = IntValue(u->Chaku);
            // Places 1 to 3 get red, green and yellow. The text must equal the number, so "1" is
            // coloured but "01" is not.
            if (placed >= 1 && placed <= 3 && u->Chaku == std::to_string(placed)) cell(7).back = kPlaced[placed - 1];
            cell(8).text = u->Bamei;
            cell(8).fontSize = 9;
            if (r.hon) cell(9).text = byHorse(r.hon->Tan);
            // Popularity comes from the win odds reader when it has loaded, else from the runner's
            // own value; "0" shows the cancelled text.
            const std::string ninki = race.CurWak.File() == kTrue ? race.CurWak.TanNinki(h) : u->TanNinki;
            cell(10).text = ninki == "0" ? std::string(kCancelledText) : ninki;
            MarkRank(cell(10), ninki, 5);
            if (r.ana && i < r.ana->Point.size()) cell(11).text = std::to_string(r.ana->Point[i]);
            if (i < r.prize.points.size()) {
                cell(12).text = std::to_string(r.prize.points[i]);
                // Rank 0 means no rank, so the cell stays empty.
                if (r.prize.ranks[i] > 0) cell(13).text = std::to_string(r.prize.ranks[i]);
            }
            if (i < r.cls.Point.size()) {
                cell(14).text = std::to_string(r.cls.Point[i]);
                cell(15).text = r.cls.Ninki[i];
            }
            cell(16).text = u->DmRank;
            cell(17).text = u->DmTime;
        }
    });
    // Method m fills slots 2m and 2m+1 with pattern 1; a method that throws keeps its header-only
    // grids.
    for (int m = 0; m < kPredictionMethodCount; ++m) {
        run([&] {
            std::array<Grid, 2> g = BuildMethodGrids(race, r, static_cast<PredictionMethod>(m));
            out.predictions[static_cast<std::size_t>(2 * m)] = std::move(g[0]);
            out.predictions[static_cast<std::size_t>(2 * m + 1)] = std::move(g[1]);
        });
    }
    out.note = DrNote(r.dr);
    out.error = !r.error.empty() ? r.error : run.error();
    return out;
}

void FillRacePredictions(RaceWindowData& data, const RaceState& race, const StatTables& tables, int drAxis) {
    // Only the grids and the note go into the snapshot; the results and the error are dropped.
    RacePrediction p = BuildRacePrediction(race, data, tables, drAxis);
    data.prediction = std::move(p.prediction);
    data.predictions = std::move(p.predictions);
    data.predictionNote = std::move(p.note);
}

std::string DrNote(const YosouDrResult& dr) {
    // Only pattern 1's held flag decides whether there is a note.
    if (dr.patterns[0].held) return {};
    std::string note = "ＤＲ：" + std::string(kDrKeyNotHeld);
    // The key is the date's digit, the runner count and the axis, two digits each after the first.
    if (dr.key.size() == 5) {
        note += "（日付の数 " + dr.key.substr(0, 1) + "・" + std::to_string(IntValue(dr.key.substr(1, 2))) + "頭・軸 " +
                std::to_string(IntValue(dr.key.substr(3, 2))) + "番）";
    }
    return note;
}

std::vector<BetPick> CollectPredictionBets(const Grid& lines, const std::vector<CellRef>& cells, const BetRace& at) {
    std::vector<BetPick> bets;
    auto number = [](std::string_view text) { return std::to_string(IntValue(text)); };
    for (const CellRef& c : cells) {
        // Skips cells outside the grid, column 0, and grids with fewer than six columns.
        if (c.row >= lines.rowCount() || c.col < 1 || c.col >= lines.columnCount() || lines.columnCount() < 6) continue;
        if (Trim(lines.text(c.row, c.col)).empty()) continue;
        const std::string& line = lines.text(c.row, 1);
        BetPick b;
        b.place = at.place;
        b.race = at.race;
        b.day = at.day;
        // Columns 1 and 2 take the row's type; columns 3 to 5 take their header, "ワイド" or "枠連".
        b.type = c.col <= 2 ? lines.text(c.row, 0) : lines.columns()[c.col].header;
        if (b.type.find("３連") != std::string::npos) {
            // A triple line " 1- 2- 3" has eight characters: horses at 0-1, at 3-4 and in the last
            // two, giving 1, 2 and 3.
            if (line.size() < 8) continue;
            b.h1 = number(line.substr(0, 2));
            b.h2 = number(line.substr(3, 2));
            b.h3 = number(line.substr(line.size() - 2));
            b.odds = lines.text(c.row, 2);
        } else if (c.col == 4 || c.col == 5) {
            const std::string& pair = lines.text(c.row, 5);
            // A bracket pair such as "3-6" gives its first and last characters, 3 and 6.
            if (pair.size() < 3) continue;
            b.h1 = number(pair.substr(0, 1));
            b.h2 = number(pair.substr(pair.size() - 1));
            b.odds = lines.text(c.row, 4);
        } else {
            // A pair line " 3- 9" gives its first two and last two characters, 3 and 9. The odds
            // come from column 2 for the line's own type, else from the clicked cell.
            if (line.size() < 5) continue;
            b.h1 = number(line.substr(0, 2));
            b.h2 = number(line.substr(line.size() - 2));
            b.odds = lines.text(c.row, c.col <= 2 ? 2 : c.col);
        }
        bets.push_back(std::move(b));
    }
    return bets;
}

}  // namespace velbrook
