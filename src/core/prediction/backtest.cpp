/*
 * Replays the prediction methods over the stored races of a date range. For each method variant
 * and bet type, it totals races, lines, stakes of 100 per line, hits and payouts. Races before the
 * range seed a per-horse history of runs, and each later day's results join it only after that day
 * is predicted. RunBacktest first refuses a range that overlaps the compiled stat tables. For each
 * race it builds the methods' inputs with inputsOf, runs RunMethods, and looks each suggested line
 * up in the race's payouts. The other public functions format the result.
 */
#include "core/prediction/backtest.h"

#include <algorithm>
#include <array>
#include <deque>
#include <map>

#include "core/prediction/payouts.h"
#include "core/prediction/race_prediction.h"
#include "core/prediction/stat_tables.h"
#include "core/prediction/stored_races.h"
#include "core/records/bracket.h"
#include "core/records/odds_readers.h"
#include "core/store/store_layout.h"
#include "core/text/fixed_width.h"
#include "core/text/vb_format.h"

namespace velbrook {
namespace {

// One past run as the methods read it.
struct PastRun {
    ClsRun run;
    // Summed over all of a horse's runs into its prize input, placed or not.
    long long prize = 0;
};

// Each horse's stored runs, newest first.
using History = std::map<std::string, std::deque<PastRun>>;

// Each variant owns six result rows, one per bet type.
struct Variant {
    PredictionMethod method;
    int pattern;  // 0: the method has one
};

// The order fixes the rows: variant v's row for a bet type is rows[v * kBetTypeCount + type].
constexpr std::array<Variant, 10> kVariants{{{PredictionMethod::Prize, 0},
                                             {PredictionMethod::Hon, 1},
                                             {PredictionMethod::Hon, 2},
                                             {PredictionMethod::Hon, 3},
                                             {PredictionMethod::Ana, 0},
                                             {PredictionMethod::Cls, 0},
                                             {PredictionMethod::Dm, 0},
                                             {PredictionMethod::Dr, 1},
                                             {PredictionMethod::Dr, 2},
                                             {PredictionMethod::Dr, 3}}};

// Hon with pattern 2 gets the method name followed by "2"; pattern 0 adds nothing.
std::string variantName(const Variant& v) {
    std::string name(PredictionMethodName(v.method));
    if (v.pattern) name += std::to_string(v.pattern);
    return name;
}

// The name the windows give a method's lines: the prediction window's tab captions for the
// patterns of "本紙" and "ＤＲ" and for "馬の穴", the race window's for the others.
std::string variantCaption(const Variant& v) {
    // The pattern is clamped to 0..3 before indexing, and 0 gives no place suffix.
    static constexpr std::array<const char*, 4> kPlaces{"", "１着", "２着", "３着"};
    const std::string place = kPlaces[static_cast<std::size_t>(std::clamp(v.pattern, 0, 3))];
    switch (v.method) {
        case PredictionMethod::Hon:
            return "本紙" + place;
        case PredictionMethod::Ana:
            return "馬の穴";
        case PredictionMethod::Dr:
            return "ＤＲ" + place;
        default:
            return kPredictionCaptions[static_cast<std::size_t>(v.method)];
    }
}

// Odds and popularity come from the win reader when its "ZO" file opens and names the same runner
// count as the stored race. Otherwise only the stored race's own odds texts and order are used,
// and hasAnaInputs stays false.
RaceInputs inputsOf(const Folders& folders, const StoredRace& race, const History& history) {
    RaceInputs in;
    const int n = race.tosu;
    in.tosu = n;
    in.dateDigit = DateDigit(race.date);
    in.prize.tosu = in.hon.tosu = in.ana.tosu = in.cls.tosu = in.dm.tosu = n;
    in.cls.todayClass = race.cls;
    in.cls.ageCondition = race.sara;

    vWak wak;
    vUma uma;
    wak.Jv_Open(folders, race.dayDir + "ZO" + race.key);
    if (wak.File() == kTrue && wak.tosu() == n) {
        wak.Odds_Ninki_Sort();
        wak.Odds_Ninki();
        in.hasWinOdds = in.hasAnaInputs = true;
        in.ana.quinellaSold = wak.UmaOdds();
        // The quinella reader is opened only where the race sold quinellas.
        if (in.ana.quinellaSold && uma.Jv_Open(folders, race.dayDir + "UO" + race.key)) uma.Odds_Ninki();
        // Quinella popularity needs the quinella odds where the race sold them.
        if (in.ana.quinellaSold && uma.File() != kTrue) in.hasAnaInputs = false;
        for (int h = 1; h <= n; ++h) {
            in.hon.tanOdds.push_back(wak.Tan(h));
            in.hon.srtTanUma.push_back(wak.SrtTanUma(h));
            in.ana.tanNinki.push_back(IntValue(wak.TanNinki(h)));
            in.ana.fukNinki.push_back(IntValue(wak.FukNinki(h)));
            // A horse's quinella rank is 0 when no quinella reader is loaded.
            in.ana.umaNinki.push_back(uma.File() == kTrue ? uma.Rank(h) : 0);
            // Bracket popularity is looked up by the horse's bracket, derived from its number and
            // the runner count.
            in.ana.wakNinki.push_back(IntValue(wak.WakNinki(Wakjun(h, n))));
        }
    } else {
        in.hon.tanOdds = race.oddsTexts();
        in.hon.srtTanUma = race.oddsOrder();
        // Win odds count as present when any text starts with a positive number.
        for (const std::string& o : in.hon.tanOdds) in.hasWinOdds = in.hasWinOdds || LeadingNumber(o) > 0;
    }
    in.ana.tanOdds = in.hon.tanOdds;
    // The favourite is the first horse of the odds order, and only when win odds exist.
    if (in.hasWinOdds && !in.hon.srtTanUma.empty()) in.favourite = in.hon.srtTanUma.front();

    for (int h = 1; h <= n; ++h) {
        const StoredRunner& r = race.runners[static_cast<std::size_t>(h)];
        // Absent runners get no history: zero prize, no starts.
        const auto it = r.present ? history.find(r.kettoNo) : history.end();
        long long prize = 0;
        int starts = 0;
        std::array<ClsRun, 5> runs{};
        if (it != history.end()) {
            // History is newest first, so runs holds the five newest placed runs. Prize sums every
            // run, but starts counts only runs with a placing above 0. Seven placed runs give
            // starts 7, and cls.runs is capped at 5.
            for (const PastRun& p : it->second) {
                prize += p.prize;
                if (p.run.placing > 0) {
                    if (starts < 5) runs[static_cast<std::size_t>(starts)] = p.run;
                    ++starts;
                }
            }
        }
        in.prize.prize.push_back(static_cast<double>(prize));
        in.prize.starts.push_back(starts);
        in.cls.runs.push_back(std::min(starts, 5));
        in.cls.past.push_back(runs);
        in.cls.interval.push_back({});
        in.dm.rank.push_back(r.dmRank);
        in.dm.time.push_back(r.dmTime);
        // The DM flag is set when any runner has a non-blank DM time.
        in.dm.flag = in.dm.flag || !Trim(r.dmTime).empty();
    }
    return in;
}

// Each counted run goes to the front of its horse's deque, keeping the newest first. Runners
// without a result, or with an empty or all-zero id, are left out.
void remember(const StoredRace& race, History& history) {
    for (int h = 1; h <= race.tosu; ++h) {
        const StoredRunner& r = race.runners[static_cast<std::size_t>(h)];
        if (!r.present || !r.result || r.kettoNo.empty() || r.kettoNo == "0000000000") continue;
        PastRun p;
        p.run = {r.kakutei, r.nyusen, r.ninki, race.tosu, race.cls, race.baba};
        p.prize = r.prize;
        auto& runs = history[r.kettoNo];
        runs.push_front(p);
    }
}

}  // namespace

// An empty string allows the range. YYYYMMDD strings compare chronologically, so plain string
// comparison orders the dates.
std::string BacktestRefusal(const StatTables& tables, std::string_view from, std::string_view to) {
    if (!IsStoreDate(from) || !IsStoreDate(to)) return "the range takes two dates YYYYMMDD";
    if (to < from) return "the range ends (" + std::string(to) + ") before it starts (" + std::string(from) + ")";
    static constexpr std::array<const char*, 2> kNames{"odds-pattern", "date-number"};
    for (TableFamily f : {TableFamily::OddsPattern, TableFamily::DateNumber}) {
        const TableSource& src = tables.source(f);
        if (!src.compiled || src.from.empty() || src.to.empty()) continue;
        // Tables of 20230101-20231231 overlap a tested range of 20231201-20240131 and refuse it; a
        // range starting 20240101 passes. Only the first overlapping family is reported.
        if (src.to < from || src.from > to) continue;
        return std::string("the compiled ") + kNames[static_cast<std::size_t>(f)] + " tables count races of " +
               src.from + "-" + src.to + ", which overlaps the tested range " + std::string(from) + "-" +
               std::string(to) + ": compile the tables from an earlier range or test a later one";
    }
    return {};
}

BacktestResult RunBacktest(const Folders& folders, const StatTables& tables, const BacktestOptions& options) {
    BacktestResult out;
    out.refused = BacktestRefusal(tables, options.from, options.to);
    if (!out.refused.empty()) return out;

    // All 60 rows (10 variants by 6 types) are made up front; rows that never bet are dropped at
    // the end.
    std::vector<BacktestRow> rows;
    for (const Variant& v : kVariants) {
        for (int t = 0; t < kBetTypeCount; ++t) {
            BacktestRow row;
            row.method = variantName(v);
            row.caption = variantCaption(v);
            row.betType = std::string(BetTypeText(static_cast<BetType>(t)));
            rows.push_back(row);
        }
    }

    History history;
    // Every folder is listed once, and a day's races are read together (LoadStoredRaces).
    const std::vector<StoredDay> stored = StoredRaceDaysWithKeys(folders, {}, {});
    // The horses' records before the range.
    for (const StoredDay& day : stored) {
        // The break assumes the days come in ascending date order. An empty `from` stops at once,
        // so no history is seeded.
        if (day.date >= options.from) break;
        for (const StoredRace& race : LoadStoredRaces(folders, day.keys)) {
            if (!race.loaded()) continue;
            remember(race, history);
            ++out.earlier;
        }
    }
    std::vector<const StoredDay*> days;
    int total = 0;
    for (const StoredDay& day : stored) {
        // An empty `from` or `to` leaves that end of the range open.
        if ((!options.from.empty() && day.date < options.from) || (!options.to.empty() && day.date > options.to))
            continue;
        days.push_back(&day);
        // The total counts every key, including races that later fail to load, so progress reaches
        // the total.
        total += static_cast<int>(day.keys.size());
    }
    int done = 0;
    for (const StoredDay* day : days) {
        // Stopping keeps the partial totals. The stopped day's races never join the history,
        // because of the break before remember.
        if (options.stop && options.stop->load()) {
            out.stopped = true;
            break;
        }
        std::vector<StoredRace> loaded = LoadStoredRaces(folders, day->keys);
        std::vector<StoredRace> races;
        for (StoredRace& next : loaded) {
            if (options.stop && options.stop->load()) {
                out.stopped = true;
                break;
            }
            // Races are kept so that they can be remembered once the whole day is done.
            races.push_back(std::move(next));
            const StoredRace& race = races.back();
            const Payouts paid = PayoutsOf(race.pay);
            if (options.progress) options.progress(++done, total);
            // Unloaded or unpaid races are counted but not predicted. They are still passed to
            // remember with the day.
            if (!race.loaded() || !paid.loaded) {
                ++out.unpaid;
                continue;
            }
            ++out.races;
            // The inputs see only the runs of earlier days.
            const MethodResults results = RunMethods(inputsOf(folders, race, history), tables);
            if (!results.dr.patterns[0].held) ++out.drUnheld;
            for (std::size_t v = 0; v < kVariants.size(); ++v) {
                // Methods with a single pattern ask LinesOf for pattern 1.
                const MethodLines l = LinesOf(results, kVariants[v].method, std::max(kVariants[v].pattern, 1));
                BacktestRow* r = &rows[v * kBetTypeCount];
                auto bet = [&](BetType type, const SuggestedLines& lines, auto lineOf) {
                    // A type counts for a race only when lines were suggested and the race paid
                    // that type. Each line stakes 100 and is a hit when it pays anything.
                    if (lines.empty() || !paid.paidType(type)) return;
                    BacktestRow& row = r[static_cast<int>(type)];
                    ++row.races;
                    for (const std::string& line : lines) {
                        const long long p = paid.payout(type, lineOf(line));
                        ++row.bets;
                        row.stake += 100;
                        row.payout += p;
                        row.hits += p > 0 ? 1 : 0;
                    }
                };
                auto same = [](const std::string& line) { return line; };
                // Bracket quinella reuses the horse quinella lines, each turned into the pair of
                // the two horses' brackets. Wide reuses them unchanged.
                auto bracket = [&](const std::string& line) {
                    return BracketPair(Wakjun(LineHorse(line, 1), race.tosu), Wakjun(LineHorse(line, 2), race.tosu));
                };
                bet(BetType::Wakren, l.UmaRen, bracket);
                bet(BetType::Umaren, l.UmaRen, same);
                bet(BetType::Wide, l.UmaRen, same);
                bet(BetType::Umatan, l.UmaTan, same);
                bet(BetType::Sanrenpuku, l.UmaFuk3, same);
                bet(BetType::Sanrentan, l.UmaTan3, same);
            }
        }
        if (out.stopped) break;
        // The day's results join the records only after all its races were predicted.
        for (const StoredRace& race : races) remember(race, history);
    }
    for (const BacktestRow& row : rows) {
        if (row.races > 0) out.rows.push_back(row);
    }
    return out;
}

// Empty when DR held its key in every counted race.
std::string BacktestDrNote(const BacktestResult& result) {
    if (result.drUnheld <= 0) return {};
    return "ＤＲ：" + std::to_string(result.races) + "レース中" + std::to_string(result.drUnheld) + "レースは" +
           std::string(kDrKeyNotHeld) + "（買目なし）";
}

Grid BacktestGrid(const BacktestResult& result) {
    Grid g({{"方式", 1300, Align::Left},
            {"式別", 800, Align::Center},
            {"レース", 800, Align::Right},
            {"点数", 900, Align::Right},
            {"的中", 800, Align::Right},
            {"的中率", 900, Align::Right},
            {"投資", 1300, Align::Right},
            {"払戻", 1300, Align::Right},
            {"回収率", 900, Align::Right}});
    // Amounts get thousands separators, and rates get one decimal and a percent sign.
    auto amount = [](long long v) { return VbFormat(static_cast<double>(v), "#,##0"); };
    auto rate = [](double v) { return VbFormat(v, "0.0") + "%"; };
    for (const BacktestRow& r : result.rows) {
        const std::size_t row = g.addRow({r.caption, r.betType, amount(r.races), amount(r.bets), amount(r.hits),
                                          rate(r.hitRate()), amount(r.stake), amount(r.payout), rate(r.returnRate())});
        // The return-rate cell is coloured when the payout at least equals the stake, that is, a
        // return of 100% or more.
        if (r.stake > 0 && r.payout >= r.stake) g.cell(row, 8).back = 0xFFC0C0;
    }
    return g;
}

// An empty text when there is no total; done is clamped, so 120 of 100 shows "100 / 100 レース".
std::string BacktestProgressText(int done, int total) {
    if (total <= 0) return {};
    return std::to_string(std::clamp(done, 0, total)) + " / " + std::to_string(total) + " レース";
}

}  // namespace velbrook
