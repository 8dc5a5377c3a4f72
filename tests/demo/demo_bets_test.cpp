/*
 * Checks the demo's planned bet file and its per-day vote logs, both built from a fixed demo
 * world. The tests require them to be reproducible, to agree with each other and with race post
 * times, and, when written to disk, to leave a user's existing files untouched. world() fixes the
 * date and uses zero weeks, so each call rebuilds the same world. The bet text is CP932 and is
 * decoded before parsing.
 */
#include "demo/demo_bets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "core/betting/bet_text.h"
#include "core/betting/vote_log.h"
#include "core/records/code_tables.h"
#include "core/text/cp932.h"
#include "support/temp_dir.h"

namespace velbrook::demo {
namespace {

namespace fs = std::filesystem;

// Calling this twice must give identical worlds; the reproducibility test depends on that.
DemoWorld world() {
    DemoOptions o;
    o.date = "20240527";
    o.weeks = 0;
    return buildDemoWorld(o);
}

TEST(DemoBets, TheSameWorldGivesTheSameFilesOfTheSameBets) {
    const DemoWorld w = world();
    const std::string bets = demoBetFile(w);
    const auto logs = demoVoteLogs(w);
    EXPECT_EQ(demoBetFile(world()), bets);
    EXPECT_EQ(demoVoteLogs(world()), logs);

    // Exactly two logs come out, Saturday's first and then Sunday's, each paired with its date.
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_EQ(logs[0].first, w.saturday);
    EXPECT_EQ(logs[1].first, w.sunday);
    std::vector<VoteRow> rows;
    for (const auto& [date, bytes] : logs) {
        EXPECT_EQ(bytes.size() % VoteRecord::kLength, 0u) << date;
        const VoteLogRead log = ParseVoteLog(bytes);
        // A record's year, month and day joined must equal the log's date, so no bet is filed
        // under the wrong day.
        for (const VoteRecord& r : log.records) EXPECT_EQ(r.Year() + r.Month() + r.Day(), date);
        AppendVoteRows(log, rows);
    }
    // The planned bets are the bets bought.
    BetList list;
    ParseBetText(list, decodeCp932(bets), ' ');
    // Parsing the planned bets with a space separator must give as many bets as there are log
    // rows, one bought bet for each planned one.
    ASSERT_EQ(list.size(), rows.size());
    int early = 0;
    // Column 13 starts with "前日" for bets bought the day before; at least one such row must exist.
    for (const VoteRow& r : rows) early += r[13].rfind("前日", 0) == 0;
    EXPECT_GT(early, 0);
}

// The log's time column is the race's post time ("発走時間"), the one the store holds after any
// change, for bets bought on the day and the day before alike.
TEST(DemoBets, EveryLoggedBetIsTimedAtItsRacesPostTime) {
    const DemoWorld w = world();
    std::vector<VoteRow> rows;
    for (const auto& [date, bytes] : demoVoteLogs(w)) AppendVoteRows(ParseVoteLog(bytes), rows);
    ASSERT_FALSE(rows.empty());
    std::set<std::string> races;
    for (const VoteRow& row : rows) {
        const Race* race = nullptr;
        // Column 11 holds a separated date; taking characters 0-3, 5-6 and 8-9 drops the
        // separators and gives the YYYYMMDD form that race keys use.
        const std::string date = row[11].substr(0, 4) + row[11].substr(5, 2) + row[11].substr(8, 2);
        for (const Race& r : w.races) {
            if (r.key.date == date && BabaName(r.key.baba) == row[0] && r.key.race == std::stoi(row[1])) race = &r;
        }
        ASSERT_NE(race, nullptr) << row[11] << " " << row[0] << " " << row[1];
        // post holds four digits as HHMM and the log shows it as HH:MM, so 1540 must appear as
        // "15:40".
        EXPECT_EQ(row[12], race->post.substr(0, 2) + ":" + race->post.substr(2, 2)) << race->key.key();
        races.insert(race->key.key());
    }
    EXPECT_GE(races.size(), 4u) << "bets on several races, each at its own time";
}

TEST(DemoBets, AUsersFilesAreNeverReplaced) {
    const DemoWorld w = world();
    test::TempDir tmp;
    Folders f;
    f.bet = tmp.dir() + "BET/";
    f.log = tmp.dir() + "LOG/";
    // Bet file names are the date without its first two digits, followed by a two-digit sequence
    // number.
    const std::string day = w.saturday.substr(2);
    tmp.write("BET/" + day + "01.bet", "mine");
    tmp.write("LOG/" + w.saturday + ".log", "my log");

    // With sequence 01 already taken, the demo writes its bets as 02. Saturday's log already
    // exists, so only Sunday's log is written and listed.
    const DemoBetsResult one = writeDemoBets(w, f);
    ASSERT_TRUE(one.error.empty()) << one.error;
    EXPECT_EQ(one.betFile, f.bet + day + "02.bet");
    EXPECT_EQ(test::readBytes(f.bet + day + "01.bet"), "mine");
    EXPECT_EQ(test::readBytes(f.log + w.saturday + ".log"), "my log");
    ASSERT_EQ(one.logs.size(), 1u);
    EXPECT_EQ(one.logs[0], f.log + w.sunday + ".log");

    // Run again: the demo's own files are kept, not written twice.
    const DemoBetsResult two = writeDemoBets(w, f);
    // A second run finds its own 02 file and reports it again instead of taking 03, and it reports
    // the same logs.
    EXPECT_EQ(two.betFile, one.betFile);
    EXPECT_FALSE(fs::exists(f.bet + day + "03.bet"));
    EXPECT_EQ(two.logs, one.logs);
}

}  // namespace
}  // namespace velbrook::demo
