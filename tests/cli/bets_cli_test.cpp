// velbrook-cli bets and votelog: the bet list's files and the vote log's balance, end to end on
// the demo weekend's bet file and vote logs, and on files broken in the ways hands and other
// programs break them.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/betting/vote_log_fixture.h"
#include "core/text/cp932.h"
#include "demo/demo_store.h"
#include "support/cli_runner.h"
#include "support/temp_dir.h"

namespace velbrook {
namespace {

namespace fs = std::filesystem;
using test::CliRun;

std::vector<std::string> columns(const std::string& line) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        out.push_back(line.substr(start, tab - start));
    out.push_back(line.substr(start));
    return out;
}

long long amount(std::string text) {
    std::erase(text, ',');
    return text.empty() ? 0 : std::stoll(text);
}

// One demo store for the suite: its weekend is 1 and 2 June 2024.
class BetsCliTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        s_temp = new test::TempDir();
        ::setenv("VELBROOK_CREDENTIAL_STORE", "memory", 1);
        demo::DemoStoreOptions options;
        options.home = (s_temp->path() / "prog").string();
        options.now = LocalDateTime{2024, 5, 27, 0, 0, 0};
        options.world.weeks = 0;
        s_made = new demo::DemoStoreResult(demo::CreateDemoStore(options));
        ASSERT_TRUE(s_made->ok()) << s_made->error;
    }
    static void TearDownTestSuite() {
        delete s_made;
        delete s_temp;
    }
    static CliRun run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--home", (s_temp->path() / "prog").string()});
        return test::runCli(args, {{"HOME", (s_temp->path() / "home").string()}});
    }

    static test::TempDir* s_temp;
    static demo::DemoStoreResult* s_made;
};

test::TempDir* BetsCliTest::s_temp = nullptr;
demo::DemoStoreResult* BetsCliTest::s_made = nullptr;

TEST_F(BetsCliTest, TheDemoWeekendsLogsBalanceWithAHitAndAMissOfEveryBetType) {
    ASSERT_EQ(s_made->voteLogs.size(), 2u);
    EXPECT_EQ(fs::path(s_made->voteLogs[0]).filename(), "20240601.log");
    EXPECT_EQ(fs::path(s_made->voteLogs[1]).filename(), "20240602.log");

    // Read only: the rows as logged, nothing judged.
    const CliRun read = run({"votelog", s_made->voteLogs[0], s_made->voteLogs[1]});
    ASSERT_EQ(read.code, 0) << read.err;
    const CliRun balanced = run({"votelog", "--balance", s_made->voteLogs[0], s_made->voteLogs[1]});
    ASSERT_EQ(balanced.code, 0) << balanced.err;
    const auto before = read.lines(), after = balanced.lines();
    ASSERT_EQ(after.size(), before.size());
    ASSERT_GE(after.size(), 32u);

    // The demo buys each bet type as a hit, then as a miss.
    std::map<std::string, std::pair<int, int>> byType;  // hits, misses
    long long stakes = 0, payouts = 0;
    int early = 0, earlyHits = 0;
    std::map<std::string, std::set<std::string>> venuesOfRace;  // Sunday: race -> venues
    for (std::size_t i = 0; i < after.size(); ++i) {
        const auto c = columns(after[i]);
        ASSERT_EQ(c.size(), 16u) << after[i];
        EXPECT_EQ(columns(before[i])[8], "") << before[i];
        EXPECT_EQ(c[8], i % 2 == 0 ? "○" : "-") << after[i];
        (c[8] == "○" ? byType[c[2]].first : byType[c[2]].second)++;
        if (c[8] == "○") {
            EXPECT_FALSE(c[9].empty());
            EXPECT_GT(amount(c[10]), 0) << after[i];
        } else {
            EXPECT_EQ(c[9] + c[10], "");
        }
        // The exacta and trifecta show the payout's own notation.
        if (c[8] == "○" && (c[2] == "馬単" || c[2] == "３連単")) {
            EXPECT_NE(c[9].find('>'), std::string::npos) << after[i];
        }
        stakes += amount(c[7]);
        payouts += amount(c[7]) * amount(c[10]) / 100;
        if (c[13].rfind("前日", 0) == 0) {
            ++early;
            earlyHits += c[8] == "○";
            EXPECT_EQ(c[11], "2024/06/02");  // bought on Saturday, judged on Sunday's race
        }
        if (c[11] == "2024/06/02" && c[13].rfind("当日", 0) == 0) venuesOfRace[c[1]].insert(c[0]);
    }
    for (const char* type : {"単勝", "複勝", "枠連", "馬連", "ワイド", "馬単", "３連複", "３連単"}) {
        EXPECT_GE(byType[type].first, 1) << type;
        EXPECT_GE(byType[type].second, 1) << type;
    }
    EXPECT_GT(early, 0);
    EXPECT_GT(earlyHits, 0);
    bool twoVenues = false;
    for (const auto& [race, venues] : venuesOfRace) twoVenues |= venues.size() >= 2;
    EXPECT_TRUE(twoVenues);

    const CliRun totals = run({"votelog", "--totals", s_made->voteLogs[0], s_made->voteLogs[1]});
    ASSERT_EQ(totals.code, 0) << totals.err;
    const auto t = totals.lines();
    ASSERT_EQ(t.size(), 3u) << totals.out;
    auto panel = [](const std::string& caption, long long total) {
        std::string n = std::to_string(total);
        for (int at = static_cast<int>(n.size()) - 3; at > (total < 0 ? 1 : 0); at -= 3)
            n.insert(static_cast<std::size_t>(at), ",");
        return caption + std::string(10 - n.size(), ' ') + n;
    };
    EXPECT_EQ(t[0], panel("購入", stakes));
    EXPECT_EQ(t[1], panel("払戻", payouts));
    EXPECT_EQ(t[2], panel("収支", payouts - stakes));
}

TEST_F(BetsCliTest, TheDemoWeekendsBetFileReadsWritesAndReadsBack) {
    ASSERT_EQ(fs::path(s_made->betFile).filename(), "24060101.bet");
    const CliRun parsed = run({"bets", "parse", s_made->betFile});
    ASSERT_EQ(parsed.code, 0) << parsed.err;
    const auto rows = parsed.lines();

    // The planned bets are the bets the logs bought, in the same order.
    const auto logged = run({"votelog", s_made->voteLogs[0], s_made->voteLogs[1]}).lines();
    ASSERT_EQ(rows.size(), logged.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto p = columns(rows[i]), l = columns(logged[i]);
        ASSERT_EQ(p.size(), 8u) << rows[i];
        EXPECT_EQ(p[0].rfind(l[0] + "(", 0), 0u) << rows[i];  // with the weekday of its heading
        EXPECT_EQ(std::stoi(p[1]), std::stoi(l[1])) << rows[i];
        for (int c : {2, 7}) EXPECT_EQ(p[static_cast<std::size_t>(c)], l[static_cast<std::size_t>(c)]) << rows[i];
        // The same horses; the file keeps the unordered types ascending, as the list saves them.
        std::vector<std::string> pn(p.begin() + 3, p.begin() + 6), ln(l.begin() + 3, l.begin() + 6);
        if (p[2] != "馬単" && p[2] != "３連単") {
            auto byValue = [](const std::string& a, const std::string& b) {
                return (a.empty() ? 99 : std::stoi(a)) < (b.empty() ? 99 : std::stoi(b));
            };
            std::sort(pn.begin(), pn.end(), byValue);
            std::sort(ln.begin(), ln.end(), byValue);
        }
        EXPECT_EQ(pn, ln) << rows[i];
        EXPECT_NE(p[6].find('.'), std::string::npos) << rows[i];
    }

    // Saved again: the day's next number, then back to the same rows.
    test::writeBytes(s_temp->path() / "rows.tsv", parsed.out);
    const CliRun saved = run({"bets", "write", (s_temp->path() / "rows.tsv").string(), "--day", "20240601"});
    ASSERT_EQ(saved.code, 0) << saved.err;
    EXPECT_EQ(saved.out, "24060102.bet\n");
    const fs::path second = fs::path(s_made->folders.bet) / "24060102.bet";
    const std::string bytes = test::readBytes(second);
    EXPECT_NE(bytes.find(encodeCp932("３連単") + "  "), std::string::npos);
    // A stake of 1000 right-aligned after odds with one decimal.
    const std::size_t stake = bytes.find("    1000\r\n");
    ASSERT_NE(stake, std::string::npos);
    ASSERT_GE(stake, 2u);
    EXPECT_EQ(bytes[stake - 2], '.') << bytes.substr(stake >= 12 ? stake - 12 : 0, 22);
    const auto again = run({"bets", "parse", second.string()}).lines();
    ASSERT_EQ(again.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto a = columns(again[i]), p = columns(rows[i]);
        EXPECT_EQ(a[0], p[0].substr(0, 6)) << again[i];  // the heading names the venue only
        for (std::size_t c = 1; c < 8; ++c) EXPECT_EQ(a[c], p[c]) << again[i];
    }

    // Without --day, the meeting table's first day; an empty list writes nothing.
    EXPECT_EQ(run({"bets", "write", (s_temp->path() / "rows.tsv").string()}).out, "24060103.bet\n");
    test::writeBytes(s_temp->path() / "empty.tsv", "\n");
    const CliRun empty = run({"bets", "write", (s_temp->path() / "empty.tsv").string()});
    EXPECT_EQ(empty.code, 0);
    EXPECT_EQ(empty.out, "");
    EXPECT_FALSE(fs::exists(fs::path(s_made->folders.bet) / "24060104.bet"));
}

// Files made by hand or cut short: what can be read is read, the rest is said.
class BetsCliInputTest : public ::testing::Test {
  protected:
    test::TempDir tmp;
    CliRun run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--home", (tmp.path() / "prog").string()});
        return test::runCli(args, {{"HOME", (tmp.path() / "home").string()}});
    }
};

TEST_F(BetsCliInputTest, BetFilesByHand) {
    const auto csv = tmp.write("mine.csv", encodeCp932("東京,11R,馬連,1-2,12.5,1000\r\n"
                                                       "this line is nothing\r\n"
                                                       "東京,11R,単勝,19,100\r\n"
                                                       "京都,9R,ワイド,3-4-5,300\r\n"));
    const CliRun r = run({"bets", "parse", csv.string()});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out,
              "東京\t11\t馬連\t1\t2\t\t12.5\t1000\n"
              "京都\t9\tワイド\t3\t4\t\t\t300\n"
              "京都\t9\tワイド\t3\t5\t\t\t300\n"
              "京都\t9\tワイド\t4\t5\t\t\t300\n");

    const CliRun missing = run({"bets", "parse", (tmp.path() / "none.bet").string()});
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("cannot read"), std::string::npos) << missing.err;
    const CliRun other = run({"bets", "parse", tmp.write("x.txt", "東京 1R 単勝 1 100").string()});
    EXPECT_EQ(other.code, 1);
    EXPECT_EQ(other.out, "");

    // Rows to write with a column too many: nothing is written.
    const auto rows = tmp.write("rows.tsv", "東京\t1\t単勝\t1\t\t\t\t100\n東京\t1\t単勝\t1\t\t\t\t100\t\t\textra\n");
    const CliRun wide = run({"bets", "write", rows.string(), "--day", "20240601"});
    EXPECT_EQ(wide.code, 1);
    EXPECT_NE(wide.err.find("line 2"), std::string::npos) << wide.err;
    EXPECT_FALSE(fs::exists(tmp.path() / "prog" / "BET"));
}

TEST_F(BetsCliInputTest, CutAndMissingLogs) {
    const std::string rec = testing::logRecord(
        "20240602", "1000", {{"東京", "日", "11R", "単勝", "5", "100"}, {"東京", "日", "9R", "馬単", "5→12", "200"}});
    const auto cut = tmp.write("20240602.log", rec + rec.substr(0, 1000));
    const CliRun r = run({"votelog", cut.string(), (tmp.path() / "none.log").string(), cut.string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.lines().size(), 4u) << r.out;  // two bets from each whole record
    EXPECT_EQ(r.lines()[1], "東京\t09\t馬単\t5\t12\t\t\t200\t\t\t\t2024/06/02\t10:00\t当日1\t0123\t00004567");
    EXPECT_NE(r.err.find("1000 bytes after the last whole record"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("none.log"), std::string::npos) << r.err;

    // No payouts in the store: the rows stay unjudged and the totals count the stakes only. Judging
    // reads the store, so it needs a program folder.
    ASSERT_EQ(run({"settings", "--create"}).code, 0);
    const CliRun totals = run({"votelog", "--totals", cut.string()});
    EXPECT_EQ(totals.code, 0) << totals.err;
    EXPECT_EQ(totals.out, "購入       300\n払戻         0\n収支      -300\n");
    const CliRun nothing = run({"votelog", "--totals", tmp.write("empty.log", "").string()});
    EXPECT_EQ(nothing.out, "\n\n\n");
}

}  // namespace
}  // namespace velbrook
