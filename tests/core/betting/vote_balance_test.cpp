#include "core/betting/vote_balance.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/records/jv_pay.h"
#include "core/store/meeting_table.h"
#include "support/temp_dir.h"
#include "vote_log_fixture.h"

namespace velbrook {
namespace {

using testing::LogBet;
using testing::logRecord;
using testing::PayoutRecord;

// A store with payout records, and the rows of a log read from records built in the test.
class VoteBalanceTest : public ::testing::Test {
  protected:
    test::TempDir tmp;
    Folders folders;

    void SetUp() override {
        folders.race = tmp.dir() + "race/";
        folders.odds = tmp.dir() + "odds/";
    }
    // Puts a payout record in the race (or odds) folder.
    void put(const std::string& date, const std::string& venue, const std::string& race, const PayoutRecord& hr,
             bool odds = false) {
        tmp.write(std::string(odds ? "odds/" : "race/") + date.substr(0, 4) + "/" + date + "/HR" + date + venue + race +
                      ".txt",
                  hr.str());
    }
    static std::vector<VoteRow> rows(const std::string& date, const std::vector<LogBet>& bets) {
        std::vector<VoteRow> out;
        AppendVoteRows(ParseVoteLog(logRecord(date, "1000", bets)), out);
        return out;
    }
    static std::vector<std::string> judged(const std::vector<VoteRow>& rows) {
        std::vector<std::string> out;
        for (const VoteRow& r : rows) out.push_back(r[8] + "|" + r[9] + "|" + r[10]);
        return out;
    }
};

TEST_F(VoteBalanceTest, EachBetTypeHitsItsOwnSlotsOnly) {
    // Tokyo (05) race 11 of Sunday 26 May 2024: 5 won, 12 second, 1 third (brackets 3 and 8).
    put("20240526", "05", "11",
        PayoutRecord("20240526", "05", "11")
            .win(1, "05", 230)
            .place(1, "05", 120)
            .place(2, "12", 310)
            .place(3, "01", 150)
            .bracket(1, "38", 1020)
            .quinella(1, "0512", 2350)
            .wide(1, "0512", 800)
            .wide(2, "0105", 300)
            .wide(3, "0112", 1500)
            .exacta(1, "0512", 4120)
            .trio(1, "010512", 5530)
            .trifecta(1, "051201", 25310));
    auto r = rows("20240526", {{"東京", "日", "11R", "単勝", "5", "1000"},
                               {"東京", "日", "11R", "単勝", "12", "100"},
                               {"東京", "日", "11R", "複勝", "1", "200"},
                               {"東京", "日", "11R", "複勝", "2", "100"},
                               {"東京", "日", "11R", "枠連", "8-3", "100"},
                               {"東京", "日", "11R", "枠連", "3-7", "100"},
                               {"東京", "日", "11R", "馬連", "12-5", "100"},  // the order of a quinella is free
                               {"東京", "日", "11R", "馬連", "5-1", "100"},
                               {"東京", "日", "11R", "ワイド", "12-1", "100"},  // the third of three pairs
                               {"東京", "日", "11R", "ワイド", "2-5", "100"},
                               {"東京", "日", "11R", "馬単", "5→12", "100"},
                               {"東京", "日", "11R", "馬単", "12→5", "100"},  // the exacta's order counts
                               {"東京", "日", "11R", "３連複", "12-1-5", "100"},
                               {"東京", "日", "11R", "３連複", "12-2-5", "100"},
                               {"東京", "日", "11R", "３連単", "5→12→1", "100"},
                               {"東京", "日", "11R", "３連単", "5→1→12", "100"}});
    const auto t = RunBalance(r, folders);
    ASSERT_TRUE(t);
    EXPECT_EQ(judged(r), (std::vector<std::string>{
                             "○| 5|230",
                             "-||",
                             "○| 1|150",
                             "-||",
                             "○|3-8|1,020",
                             "-||",
                             "○| 5-12|2,350",
                             "-||",
                             "○| 1-12|1,500",
                             "-||",
                             "○| 5>12|4,120",
                             "-||",
                             "○| 1- 5-12|5,530",
                             "-||",
                             "○| 5>12> 1|25,310",
                             "-||",
                         }));
    // 1,000 on a win paying 230: 2,300 back, 1,300 up.
    EXPECT_EQ(t->stakes, 1000 + 15 * 100 + 100);  // one place bet is 200
    EXPECT_EQ(t->payouts, 2300 + 300 + 1020 + 2350 + 1500 + 4120 + 5530 + 25310);
    EXPECT_EQ(t->balance, t->payouts - t->stakes);
    EXPECT_EQ(t->judged, 16);
    EXPECT_EQ(t->panels[0], "購入     2,600");
    EXPECT_EQ(t->panels[1], "払戻    42,430");
    EXPECT_EQ(t->panels[2], "収支    39,830");
}

TEST_F(VoteBalanceTest, AThousandOnAWinPaying230Returns2300) {
    put("20240526", "05", "11", PayoutRecord("20240526", "05", "11").win(1, "05", 230));
    auto r = rows("20240526", {{"東京", "日", "11R", "単勝", "5", "1000"}});
    const auto t = RunBalance(r, folders);
    ASSERT_TRUE(t);
    EXPECT_EQ(r[0][10], "230");
    EXPECT_EQ(t->stakes, 1000);
    EXPECT_EQ(t->payouts, 2300);
    EXPECT_EQ(t->balance, 1300);
    EXPECT_EQ(t->panels[2], "収支     1,300");
}

TEST_F(VoteBalanceTest, ARowIsJudgedAgainstItsOwnDayVenueAndRace) {
    // Races 11 at Tokyo and Kyoto the same day; Kyoto's payouts only in the odds folder.
    put("20240526", "05", "11", PayoutRecord("20240526", "05", "11").win(1, "05", 230));
    put("20240526", "08", "11", PayoutRecord("20240526", "08", "11").win(1, "07", 450), true);
    put("20240525", "05", "11", PayoutRecord("20240525", "05", "11").win(1, "07", 990));
    auto r = rows("20240526", {{"東京", "日", "11R", "単勝", "5", "1000"},
                               {"京都", "日", "11R", "単勝", "5", "100"},
                               {"京都", "日", "11R", "単勝", "7", "100"},
                               {"東京", "日", "11R", "単勝", "7", "100"},
                               {"東京", "日", "12R", "単勝", "7", "100"}});  // no payouts in the store
    // A Sunday bet bought on Saturday is judged against Sunday's race, not Saturday's.
    auto early =
        rows("20240525", {{"東京", "日", "11R", "単勝", "7", "100"}, {"東京", "日", "11R", "単勝", "5", "100"}});
    r.insert(r.end(), early.begin(), early.end());
    r[4][8] = "?";  // a row without payouts keeps what it had
    const auto t = RunBalance(r, folders);
    ASSERT_TRUE(t);
    EXPECT_EQ(judged(r), (std::vector<std::string>{"○| 5|230", "-||", "○| 7|450", "-||", "?||", "-||", "○| 5|230"}));
    EXPECT_EQ(t->judged, 6);
    EXPECT_EQ(t->withoutPayouts, 1);
    EXPECT_EQ(t->stakes, 1600);
    EXPECT_EQ(t->payouts, 2300 + 450 + 230);
    EXPECT_EQ(t->balance, 2980 - 1600);

    // Balancing again gives the same; a list that lost its hits loses their payouts.
    EXPECT_EQ(RunBalance(r, folders)->payouts, 2980);
    put("20240526", "05", "11", PayoutRecord("20240526", "05", "11").win(1, "06", 500));
    const auto after = RunBalance(r, folders);
    EXPECT_EQ(r[0][8], "-");
    EXPECT_EQ(r[0][10], "");
    EXPECT_EQ(after->payouts, 450);
}

TEST_F(VoteBalanceTest, OddRowsNeverMatchAndNeverBreakTheTotals) {
    put("20240526", "05", "11", PayoutRecord("20240526", "05", "11").win(1, "05", 230).bracket(1, "11", 500));
    std::vector<VoteRow> r(6);
    for (VoteRow& row : r) {
        row[0] = "東京";
        row[1] = "11";
        row[11] = "2024/05/26";
    }
    r[0][2] = "単勝";  // no horse
    r[0][7] = "100";
    r[1][2] = "WIN5";
    r[1][3] = "5";
    r[1][7] = "-500";  // a negative stake counts nothing
    r[2][2] = "単勝";
    r[2][3] = "5";
    r[2][7] = "9999999999";
    r[2][10] = "";
    r[3][2] = "枠連";
    r[3][3] = "1";
    r[3][4] = "1";
    r[3][7] = "150";  // 500 x 150 / 100 = 750
    r[4][0] = "../..";
    r[4][2] = "単勝";
    r[4][3] = "5";
    r[5][11] = "not a date";
    const auto t = RunBalance(r, folders);
    ASSERT_TRUE(t);
    EXPECT_EQ(r[0][8], "-");
    EXPECT_EQ(r[1][8], "-");
    EXPECT_EQ(r[2][8], "○");
    EXPECT_EQ(r[3][9], "1-1");
    EXPECT_EQ(r[4][8], "");
    EXPECT_EQ(t->stakes, 100 + 9999999999LL + 150);
    EXPECT_EQ(t->payouts, 22999999998LL + 750);  // 22,999,999,997.7 rounded
    EXPECT_EQ(t->withoutPayouts, 2);

    std::vector<VoteRow> none;
    EXPECT_FALSE(RunBalance(none, folders));
    EXPECT_FALSE(BalanceRuns(MeetingTable{}, r));
    EXPECT_FALSE(BalanceRuns(MeetingTable({Meeting{}}), none));
    EXPECT_TRUE(BalanceRuns(MeetingTable({Meeting{}}), r));
    EXPECT_EQ(BalancePanel("収支", -1300), "収支    -1,300");
}

TEST(PayoutCombination, InThePayoutRecordsNotation) {
    auto row = [](const char* type, const char* a, const char* b = "", const char* c = "") {
        VoteRow r;
        r[2] = type;
        r[3] = a;
        r[4] = b;
        r[5] = c;
        return PayoutCombination(r);
    };
    EXPECT_EQ(row("単勝", "5"), " 5");
    EXPECT_EQ(row("複勝", "12"), "12");
    EXPECT_EQ(row("枠連", "8", "3"), "3-8");
    EXPECT_EQ(row("馬連", "12", "5"), " 5-12");
    EXPECT_EQ(row("ワイド", "12", "5"), " 5-12");
    EXPECT_EQ(row("馬単", "12", "5"), "12> 5");
    EXPECT_EQ(row("３連複", "12", "5", "1"), " 1- 5-12");
    EXPECT_EQ(row("３連単", "12", "5", "1"), "12> 5> 1");
    EXPECT_EQ(row("馬連", "12"), "");
    EXPECT_EQ(row("３連単", "1", "2"), "");
    EXPECT_EQ(row("単勝", "x"), "");
}

}  // namespace
}  // namespace velbrook
