#include "core/prediction/table_compile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <set>
#include <string>

#include "core/prediction/backtest.h"
#include "core/prediction/methods.h"
#include "prediction_fixture.h"

namespace velbrook {
namespace {

using testing::Finish;
using testing::pay;
using testing::putResult;
using testing::RaceStore;

const std::vector<int> kOdds{20, 40, 80, 200, 300, 400, 500, 600};

// Eight runners at kOdds, placed 1st, 2nd and 3rd as given.
std::vector<Finish> finishes(int first, int second, int third) {
    std::vector<Finish> f;
    for (int h = 1; h <= 8; ++h) {
        const int place = h == first ? 1 : h == second ? 2 : h == third ? 3 : 4 + h % 4;
        f.push_back({kOdds[static_cast<std::size_t>(h - 1)], h, place, 0, 0, 0});
    }
    return f;
}

std::string row(const std::string& slots, const std::string& percents, int slotCount, char grade) {
    std::string r = slots + std::string(static_cast<std::size_t>(slotCount * 3) - slots.size(), ' ');
    r += percents + std::string(static_cast<std::size_t>(slotCount * 6) - percents.size(), ' ');
    return r + " " + grade;
}

struct Store {
    RaceStore store;
    std::string oddsKey;
    Store() {
        // 2024-05-26 (digit 3): race 1 placed 2-1-5, race 2 placed 1-2-3; race 3 has no result yet.
        putResult(store, RaceStore::key("20240526", "05", 1), finishes(2, 1, 5));
        putResult(store, RaceStore::key("20240526", "05", 2), finishes(1, 2, 3));
        const demo::RaceKeyData later = RaceStore::key("20240526", "05", 3);
        store.put(RaceArea::Race, "RA", later.key(), demo::buildRA(RaceStore::race(later, 8)));
        // 2024-06-01 (digit 6): placed 3-1-2.
        putResult(store, RaceStore::key("20240601", "05", 1), finishes(3, 1, 2));
        std::vector<std::string> texts{"  2.0", "  4.0", "  8.0", " 20.0", " 30.0", " 40.0", " 50.0", " 60.0"};
        oddsKey = OddsShapeKey(8, texts);
    }
};

TEST(TableCompile, CountsPlacesByOddsRankAndByAxisWithinTheRange) {
    Store s;
    CompileOptions options;
    options.to = "20240531";
    const CompileResult r = CompileTables(s.store.folders(), options);
    EXPECT_EQ(r.races, 2);
    EXPECT_EQ(r.first, "20240526");
    EXPECT_EQ(r.last, "20240526");
    const StatTables& t = r.tables;
    EXPECT_TRUE(t.source(TableFamily::OddsPattern).compiled);
    EXPECT_EQ(t.source(TableFamily::DateNumber).to, "20240526");
    // Winners at odds ranks 2 and 1, seconds at 1 and 2, thirds at 5 and 3: half each.
    EXPECT_EQ(t.OddsPattern(1, s.oddsKey), row(" 01 02", "  50.0  50.0", 8, 'G'));
    EXPECT_EQ(t.OddsPattern(2, s.oddsKey), row(" 01 02", "  50.0  50.0", 8, 'G'));
    EXPECT_EQ(t.OddsPattern(3, s.oddsKey), row(" 03 05", "  50.0  50.0", 8, 'G'));
    EXPECT_EQ(t.oddsPatternRows(1).size(), 1u);
    // Date numbers: horse 2 won once with 1 second and 5 third; horse 1 was second behind 2.
    EXPECT_EQ(t.DateNumber(2, "30802"), row(" 01", " 100.0", 5, 'F'));
    EXPECT_EQ(t.DateNumber(3, "30802"), row(" 05", " 100.0", 5, 'F'));
    EXPECT_EQ(t.DateNumber(4, "30801"), row(" 02", " 100.0", 5, 'F'));
    EXPECT_EQ(t.DateNumber(5, "30801"), row(" 05", " 100.0", 5, 'F'));
    EXPECT_EQ(t.DateNumber(6, "30803"), row(" 01", " 100.0", 5, 'F'));
    EXPECT_EQ(t.DateNumber(7, "30805"), row(" 01", " 100.0", 5, 'F'));
    // An axis that never won is not held; nor is the later day's digit.
    EXPECT_EQ(t.DateNumber(2, "30803"), "");
    EXPECT_EQ(t.DateNumber(2, "60803"), "");

    const CompileResult all = CompileTables(s.store.folders(), {});
    EXPECT_EQ(all.races, 3);
    EXPECT_EQ(all.last, "20240601");
    EXPECT_EQ(all.tables.OddsPattern(1, s.oddsKey), row(" 01 02 03", "  33.3  33.3  33.3", 8, 'G'));
    EXPECT_EQ(all.tables.DateNumber(2, "60803"), row(" 01", " 100.0", 5, 'F'));
}

TEST(TableCompile, WrittenTablesAreThoseTheProgramLoads) {
    Store s;
    const CompileResult r = CompileTables(s.store.folders(), {});
    ASSERT_EQ(WriteCompiledTables(s.store.root(), r.tables), "");
    const StatTables loaded = LoadStatTables(s.store.root(), ShippedTableFolders({}));
    EXPECT_TRUE(loaded.source(TableFamily::OddsPattern).compiled);
    EXPECT_EQ(loaded.source(TableFamily::DateNumber).races, 3);
    EXPECT_EQ(loaded.source(TableFamily::DateNumber).badLines, 0);
    EXPECT_EQ(loaded.OddsPattern(1, s.oddsKey), r.tables.OddsPattern(1, s.oddsKey));
    EXPECT_EQ(loaded.dateNumberRows(5), r.tables.dateNumberRows(5));
    // The compiled tables hold what was counted only: the shipped rows are gone.
    EXPECT_EQ(loaded.OddsPattern(1, " 80101"), StatTables::DefaultOddsPattern(1));
}

TEST(TableCompile, GradesByRaceCount) {
    EXPECT_EQ(OddsPatternGrade(262), 'C');
    EXPECT_EQ(OddsPatternGrade(55), 'D');
    EXPECT_EQ(OddsPatternGrade(21), 'E');
    EXPECT_EQ(OddsPatternGrade(9), 'G');
    EXPECT_EQ(DateNumberGrade(80), 'B');
    EXPECT_EQ(DateNumberGrade(51), 'C');
    EXPECT_EQ(DateNumberGrade(3), 'F');
}

// ---- the backtest --------------------------------------------------------------------------

TEST(Backtest, RefusesTablesCompiledFromAnOverlappingRange) {
    StatTables t;
    EXPECT_EQ(BacktestRefusal(t, "20240501", "20240630"), "");
    TableSource& src = t.source(TableFamily::DateNumber);
    src.compiled = true;
    src.from = "20240101";
    src.to = "20240531";
    const std::string refusal = BacktestRefusal(t, "20240526", "20240630");
    EXPECT_NE(refusal.find("date-number tables count races of 20240101-20240531"), std::string::npos) << refusal;
    EXPECT_NE(refusal.find("overlaps the tested range 20240526-20240630"), std::string::npos) << refusal;
    EXPECT_EQ(BacktestRefusal(t, "20240601", "20240630"), "");
    EXPECT_EQ(BacktestRefusal(t, "20231201", "20231231"), "");
    EXPECT_NE(BacktestRefusal(t, "20240630", "20240601"), "");
    EXPECT_NE(BacktestRefusal(t, "2024063", "20240701"), "");
    EXPECT_FALSE(RunBacktest({}, t, {"20240526", "20240630", {}, nullptr}).refused.empty());
}

// Day 1 gives the horses their records; day 2's race is paid and has a forecast.
struct BacktestStore {
    RaceStore store;
    BacktestStore() {
        std::vector<Finish> first = finishes(1, 2, 3);
        for (int h = 1; h <= 8; ++h) first[static_cast<std::size_t>(h - 1)].honsyokin = h <= 3 ? 100000 * (4 - h) : 0;
        putResult(store, RaceStore::key("20240519", "05", 1), first, "20200");
        const demo::RaceKeyData k = RaceStore::key("20240526", "05", 1);
        std::vector<Finish> second = finishes(2, 1, 4);
        for (int h = 1; h <= 8; ++h) {
            second[static_cast<std::size_t>(h - 1)].dmRank = h;
            second[static_cast<std::size_t>(h - 1)].dmTime = 13400 + h;
        }
        putResult(store, k, second, "20200");
        demo::HrData hr = RaceStore::payouts(k, 8, {2, 1, 4});
        hr.uma = {pay("0102", 500)};
        hr.wide = {pay("0102", 200), pay("0104", 300), pay("0204", 400)};
        hr.tan2 = {pay("0201", 900)};
        store.put(RaceArea::Race, "HR", k.key(), demo::buildHR(hr));
        // Unpaid: no payout record.
        putResult(store, RaceStore::key("20240526", "05", 2), finishes(1, 2, 3));
    }
};

const BacktestRow* find(const BacktestResult& r, const std::string& method, const std::string& type) {
    for (const BacktestRow& row : r.rows) {
        if (row.method == method && row.betType == type) return &row;
    }
    return nullptr;
}

TEST(Backtest, EveryMethodOverThePaidRacesOfTheRange) {
    BacktestStore s;
    std::vector<std::pair<int, int>> progress;
    BacktestOptions options{"20240526", "20240526", [&](int done, int total) { progress.emplace_back(done, total); },
                            nullptr};
    const BacktestResult r = RunBacktest(s.store.folders(), StatTables(), options);
    ASSERT_EQ(r.refused, "");
    EXPECT_EQ(r.races, 1);
    EXPECT_EQ(r.unpaid, 1);
    EXPECT_EQ(r.earlier, 1);
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));
    // The forecast: horse 1 fastest, then 2: quinellas 1-2 .. 1-5 and 2-3 .. 2-6, one of them paid.
    const BacktestRow* dm = find(r, "YosouDm", "馬連");
    ASSERT_NE(dm, nullptr);
    EXPECT_EQ(dm->races, 1);
    EXPECT_EQ(dm->bets, 8);
    EXPECT_EQ(dm->hits, 1);
    EXPECT_EQ(dm->stake, 800);
    EXPECT_EQ(dm->payout, 500);
    EXPECT_DOUBLE_EQ(dm->hitRate(), 12.5);
    EXPECT_DOUBLE_EQ(dm->returnRate(), 62.5);
    const BacktestRow* wide = find(r, "YosouDm", "ワイド");
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->hits, 3);  // 1-2, 1-4, 2-4
    EXPECT_EQ(wide->payout, 900);
    // No bracket quinella was paid, so none was bet.
    EXPECT_EQ(find(r, "YosouDm", "枠連"), nullptr);
    // Prize money comes from the day before only: horses 1, 2 and 3 have points, so the method bets.
    const BacktestRow* prize = find(r, "Yosou", "馬連");
    ASSERT_NE(prize, nullptr);
    EXPECT_EQ(prize->bets, 3);  // 1-2, 1-3, 2-3
    EXPECT_EQ(prize->hits, 1);
    // No odds file is stored: "穴党" cannot run; "本紙" runs on the final odds.
    EXPECT_EQ(find(r, "YosouAna", "馬連"), nullptr);
    EXPECT_NE(find(r, "YosouHon1", "馬単"), nullptr);
    // Empty date-number tables hold no key: "ＤＲ" bets nothing, and the window says why.
    EXPECT_EQ(find(r, "YosouDr1", "馬連"), nullptr);
    EXPECT_EQ(r.drUnheld, 1);
    EXPECT_EQ(BacktestDrNote(r), "ＤＲ：1レース中1レースは表にない組合せ（買目なし）");
    // Held (2024-05-26: digit 3, eight runners, the forecast's axis 1), it bets and the note goes.
    StatTables held;
    held.setDateNumber(2, "30801", " 02 04" + std::string(9, ' ') + "  40.0  30.0" + std::string(18, ' ') + " E");
    const BacktestResult withKey = RunBacktest(s.store.folders(), held, options);
    EXPECT_EQ(withKey.drUnheld, 0);
    EXPECT_EQ(BacktestDrNote(withKey), "");
    const BacktestRow* dr = find(withKey, "YosouDr1", "馬連");
    ASSERT_NE(dr, nullptr);
    EXPECT_EQ(dr->bets, 2);  // 1-2, 1-4
    EXPECT_EQ(dr->hits, 1);

    // The window's grid: a row per method and type, amounts and rates as the user reads them.
    const Grid g = BacktestGrid(r);
    ASSERT_EQ(g.rowCount(), r.rows.size());
    ASSERT_EQ(g.columnCount(), 9u);
    const auto dmRow = static_cast<std::size_t>(dm - r.rows.data());
    EXPECT_EQ(g.row(dmRow)[0].text, "ＤＭ");
    EXPECT_EQ(g.text(dmRow, 1), "馬連");
    EXPECT_EQ(g.text(dmRow, 3), "8");
    EXPECT_EQ(g.text(dmRow, 5), "12.5%");
    EXPECT_EQ(g.text(dmRow, 6), "800");
    EXPECT_EQ(g.text(dmRow, 8), "62.5%");
    EXPECT_FALSE(g.cell(dmRow, 8).back.has_value());  // a loss is not coloured
    BacktestResult big;
    big.rows.push_back({"YosouDr1", "ＤＲ１着", "３連単", 3, 12, 1, 1200, 123400});
    const Grid won = BacktestGrid(big);
    EXPECT_EQ(won.text(0, 6), "1,200");
    EXPECT_EQ(won.text(0, 7), "123,400");
    EXPECT_EQ(won.text(0, 8), "10283.3%");
    EXPECT_EQ(won.cell(0, 8).back, Rgb{0xFFC0C0});
    EXPECT_EQ(BacktestGrid({}).rowCount(), 0u);

    // Each method is named as the windows' tabs name it, never by its internal name.
    const std::map<std::string, std::string> captions{
        {"Yosou", "賞金"},        {"YosouHon1", "本紙１着"}, {"YosouHon2", "本紙２着"}, {"YosouHon3", "本紙３着"},
        {"YosouAna", "馬の穴"},   {"YosouCls", "ＣＬ"},      {"YosouDm", "ＤＭ"},       {"YosouDr1", "ＤＲ１着"},
        {"YosouDr2", "ＤＲ２着"}, {"YosouDr3", "ＤＲ３着"}};
    std::set<std::string> named;
    for (std::size_t i = 0; i < r.rows.size(); ++i) {
        ASSERT_TRUE(captions.contains(r.rows[i].method)) << r.rows[i].method;
        EXPECT_EQ(r.rows[i].caption, captions.at(r.rows[i].method));
        EXPECT_EQ(g.text(i, 0), r.rows[i].caption);
        named.insert(r.rows[i].method);
    }
    EXPECT_GE(named.size(), 5u);

    // The progress text counts races once a run has a total, and says nothing before.
    EXPECT_EQ(BacktestProgressText(0, 0), "");
    EXPECT_EQ(BacktestProgressText(3, 144), "3 / 144 レース");
    EXPECT_EQ(BacktestProgressText(200, 144), "144 / 144 レース");

    std::atomic<bool> stop{true};
    options.stop = &stop;
    const BacktestResult stopped = RunBacktest(s.store.folders(), StatTables(), options);
    EXPECT_TRUE(stopped.stopped);
    EXPECT_EQ(stopped.races, 0);
    EXPECT_TRUE(stopped.rows.empty());
}

}  // namespace
}  // namespace velbrook
