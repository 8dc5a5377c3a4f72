/*
 * Tests of the vote log reader on byte records built by the fixture. ParseVoteLog, or ReadVoteLog
 * from a file, returns a VoteLogRead that holds the parsed records and counts of skipped records
 * and leftover bytes. AppendVoteRows then turns each non-blank entry of each record into a VoteRow
 * of text cells. The tests cover field decoding per bet type, how a sale made before race day is
 * tagged and dated, cut, padded and random input, the file size cap, choosing the day's log path,
 * and picking the bets of one race.
 */
#include "core/betting/vote_log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/store/meeting_table.h"
#include "core/text/clock.h"
#include "support/temp_dir.h"
#include "vote_log_fixture.h"

namespace velbrook {
namespace {

using testing::LogBet;
using testing::logRecord;

// Parses and flattens in one step, so a test sees the rows exactly as AppendVoteRows adds them to
// an empty list.
std::vector<VoteRow> rowsOf(const std::string& bytes) {
    std::vector<VoteRow> rows;
    AppendVoteRows(ParseVoteLog(bytes), rows);
    return rows;
}

TEST(VoteLog, ARecordWithThreeBetsGivesThreeRows) {
    // The pat character '2' comes back from PatNumber as 3, and the rows carry that same number in
    // their tag "当日3". With the fixture's default '0', the tag is "当日1".
    const std::string rec = logRecord("20240526", "1432",
                                      {{"東京", "日", "11R", "単勝", "5", "1000"},
                                       {"京都", "日", "9R", "３連単", "12→5→1", "200"},
                                       {"東京", "日", "1R", "枠連", "3-8", "300"}},
                                      '2', "0042", "12345678");
    // The fixture's layout and the reader's record length must agree, or every offset after the
    // first record would be misread.
    ASSERT_EQ(rec.size(), VoteRecord::kLength);
    const VoteLogRead log = ParseVoteLog(rec);
    ASSERT_EQ(log.records.size(), 1u);
    EXPECT_EQ(log.leftover, 0u);
    const VoteRecord& r = log.records[0];
    EXPECT_EQ(r.Year(), "2024");
    EXPECT_EQ(r.Hour(), "14");
    EXPECT_EQ(r.No4(), "0042");
    EXPECT_EQ(r.No8(), "12345678");
    // SumBet is the bet count as text. Money is the fixture's sum of the stakes: 1000 + 200 + 300
    // = 1500.
    EXPECT_EQ(r.SumBet(), "3");
    EXPECT_EQ(r.PatNumber(), 3);
    EXPECT_EQ(r.Money(), "1500");
    EXPECT_EQ(r.WeekDate(), "日");
    EXPECT_EQ(r.DateTime(), "2024年 05月 26日 14時 32分");
    // Slot 4 is past the three bets and slot 51 is past the 50 slots. Both give an empty entry
    // rather than failing.
    EXPECT_TRUE(r.entry(4).empty());
    EXPECT_TRUE(r.entry(51).empty());

    const VoteEntry e = r.entry(2);
    EXPECT_EQ(e.No(), "0002");
    EXPECT_EQ(e.Baba(), "京都");
    EXPECT_EQ(e.Week(), "日");
    EXPECT_EQ(e.Race(), "9R");
    EXPECT_EQ(e.SikiNo(), 8);
    EXPECT_EQ(e.Uma1(), 12);
    EXPECT_EQ(e.Uma2(), 5);
    EXPECT_EQ(e.Uma3(), 1);
    // Each horse number is padded to two columns and joined with "-", so 12, 5, 1 gives "12- 5-
    // 1".
    EXPECT_EQ(e.UmaRen(), "12- 5- 1");
    EXPECT_EQ(e.BetMoney(), 200);
    // The 200 yen stake reads as 2.0, which is the stake divided by 100.
    EXPECT_DOUBLE_EQ(e.Tanka(), 2.0);

    // Row columns in order: venue, two-digit race number ("11R" gives "11", "9R" gives "09"), bet
    // type, up to three horse numbers, an empty cell, stake, three empty cells, sale date, sale
    // time, sale tag, and the two receipt numbers.
    const auto rows = rowsOf(rec);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (VoteRow{"東京", "11", "単勝", "5", "", "", "", "1000", "", "", "", "2024/05/26", "14:32",
                                "当日3", "0042", "12345678"}));
    EXPECT_EQ(rows[1], (VoteRow{"京都", "09", "３連単", "12", "5", "1", "", "200", "", "", "", "2024/05/26", "14:32",
                                "当日3", "0042", "12345678"}));
    // The bracket bet's two numbers fill the first two horse columns and leave the third empty.
    EXPECT_EQ(rows[2][3] + "," + rows[2][4] + "," + rows[2][5], "3,8,");
}

TEST(VoteLog, EntryFieldsByBetType) {
    struct Case {
        LogBet bet;
        const char* raceNo;
        int sikiNo;
        int uma1, uma2, uma3;
        const char* umaRen;
    };
    // Race text without a trailing "R", or only "R", gives "00". Full-width digits are read as
    // numbers. SikiNo runs from 1 for 単勝 to 8 for ３連単, and 0 for an unknown type, whose UmaRen is
    // empty. Single-horse types pad UmaRen to eight columns.
    const Case cases[] = {
        {{"東京", "日", "9R", "単勝", "5"}, "09", 1, 5, 0, 0, " 5      "},
        {{"東京", "日", "12R", "複勝", "１８"}, "12", 2, 18, 0, 0, "18      "},  // full-width digits
        {{"東京", "日", "11", "枠連", "3-8"}, "00", 3, 3, 8, 0, " 3-8    "},     // no "R"
        {{"東京", "日", "R", "馬連", "12-5"}, "00", 4, 12, 5, 0, "12- 5   "},
        {{"東京", "日", " 1R", "馬単", "5→12"}, "01", 5, 5, 12, 0, " 5-12   "},
        {{"東京", "日", "1R", "ワイド", "1-2"}, "01", 6, 1, 2, 0, " 1- 2   "},
        {{"東京", "日", "1R", "３連複", "1-2-3"}, "01", 7, 1, 2, 3, " 1- 2- 3"},
        {{"東京", "日", "1R", "３連単", "1→2→3"}, "01", 8, 1, 2, 3, " 1- 2- 3"},
        {{"東京", "日", "1R", "３連単", "7-1-12"}, "01", 8, 7, 1, 12, " 7- 1-12"},  // the other separator
        {{"東京", "日", "1R", "馬単", "5"}, "01", 5, 5, 0, 0, " 5- 0   "},          // a separator missing
        {{"東京", "日", "1R", "WIN5", "1-2"}, "01", 0, 1, 2, 0, ""},
    };
    // Each case is a one-bet record, so the bet under test is always entry 1 of record 0.
    for (const Case& c : cases) {
        const VoteLogRead log = ParseVoteLog(logRecord("20240526", "1000", {c.bet}));
        const VoteEntry e = log.records.at(0).entry(1);
        EXPECT_EQ(e.RaceNo(), c.raceNo) << c.bet.race;
        EXPECT_EQ(e.SikiNo(), c.sikiNo) << c.bet.siki;
        EXPECT_EQ(e.Uma1(), c.uma1) << c.bet.numbers;
        EXPECT_EQ(e.Uma2(), c.uma2) << c.bet.numbers;
        EXPECT_EQ(e.Uma3(), c.uma3) << c.bet.numbers;
        EXPECT_EQ(e.UmaRen(), c.umaRen) << c.bet.numbers;
    }
}

TEST(VoteLog, ASaleTheDayBeforeIsMarkedAndDatedOnItsRaceDay) {
    // Bought on Saturday the 25th: one bet on Saturday's race, one on Sunday's.
    const std::string rec = logRecord("20240525", "1600",
                                      {{"東京", "土", "11R", "単勝", "5", "100"},
                                       {"東京", "日", "11R", "単勝", "6", "100"},
                                       {"東京", "", "10R", "単勝", "7", "100"}});
    // The sale is on Saturday the 25th. A 土 bet is 当日 and dated the 25th. A 日 bet is 前日 and dated
    // on its race day, the 26th, while keeping the record's sale time. An entry with no weekday
    // counts as a same-day bet.
    const auto rows = rowsOf(rec);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][13], "当日1");
    EXPECT_EQ(rows[0][11], "2024/05/25");
    EXPECT_EQ(rows[1][13], "前日1");
    EXPECT_EQ(rows[1][11], "2024/05/26");  // judged against Sunday's race
    EXPECT_EQ(rows[1][12], "16:00");
    EXPECT_EQ(rows[2][13], "当日1");  // no weekday given
    // Sold on Friday for Sunday: two days ahead.
    EXPECT_EQ(rowsOf(logRecord("20240524", "2000", {{"東京", "日", "11R", "単勝", "6", "100"}}))[0][11], "2024/05/26");
}

TEST(VoteLog, BrokenLogsReadTheirWholeRecords) {
    const std::string one = logRecord("20240526", "1000", {{"東京", "日", "11R", "単勝", "5", "100"}});
    const std::string two = logRecord("20240526", "1100", {{"東京", "日", "12R", "単勝", "6", "100"}});
    // A cut record is not read and its bytes are counted.
    const VoteLogRead cut = ParseVoteLog(one + two.substr(0, 1500));
    EXPECT_EQ(cut.records.size(), 1u);
    EXPECT_EQ(cut.leftover, 1500u);
    // One byte short of a record gives no record, and so does empty input.
    EXPECT_EQ(ParseVoteLog(two.substr(0, 2141)).records.size(), 0u);
    EXPECT_EQ(ParseVoteLog("").records.size(), 0u);

    // Garbage in every field after a real date: rows with what can be read, nothing more.
    std::string junk(VoteRecord::kLength, '\xFF');
    // Only the date and time are made readable. Everything else stays 0xFF, so every one of the 50
    // entry slots has a non-blank venue.
    junk.replace(0, 12, "202405261000");
    junk.replace(44, 4, "\x93\x8c\x8b\x9e");  // 東京 as the first entry's venue
    const auto rows = rowsOf(junk);
    ASSERT_EQ(rows.size(), 50u);  // every venue that is not blank is a bet
    EXPECT_EQ(rows[0][0], "東京");
    // An unreadable race field falls back to "00" and an unreadable stake to "0", as in the
    // per-type cases.
    EXPECT_EQ(rows[0][1], "00");
    EXPECT_EQ(rows[0][7], "0");
    std::string blanks(VoteRecord::kLength, '\0');  // NUL padding is blank: no record at all
    EXPECT_EQ(rowsOf(blanks).size(), 0u);
    // The NUL record is counted as skipped, not as leftover, because it is a whole record.
    EXPECT_EQ(ParseVoteLog(blanks).skipped, 1u);
}

// Bytes that are no vote log (another file, random bytes): records without a date are skipped
// and counted, and no control character of the file reaches a row.
TEST(VoteLog, JunkIsSkippedAndCountedAndControlCharactersNeverReachARow) {
    std::string bytes;
    // A fixed-seed linear congruential generator, so the junk bytes are the same on every run.
    unsigned state = 12345;
    for (std::size_t i = 0; i < 100 * 1024; ++i) {
        state = state * 1103515245u + 12345u;
        bytes += static_cast<char>(state >> 16);
    }
    // Two real records among the junk, one with control characters in its fields.
    std::string tainted = logRecord("20240526", "1000", {{"東京", "日", "11R", "単勝", "5", "100"}});
    // Offset 44 is the first entry's venue: 8 date + 4 time + 4 + 8 receipt + 4 count + 1 pat + 11
    // total. Offset 56 is the start of its bet type field, after 8 venue and 4 race bytes.
    tainted.replace(44, 2, "\t\x01");
    tainted.replace(56, 1, "\n");
    const std::string good = logRecord("20240526", "1100", {{"東京", "日", "12R", "単勝", "6", "100"}});
    // The junk is exactly 20 record lengths, so the tainted record still starts on a record
    // boundary.
    const std::string log = good + bytes.substr(0, 20 * VoteRecord::kLength) + tainted;
    const VoteLogRead read = ParseVoteLog(log);
    EXPECT_EQ(read.records.size(), 2u);
    // Each of the 20 junk records fails the date check and is counted. The tainted record still
    // parses, which is why two records come back.
    EXPECT_EQ(read.skipped, 20u);
    EXPECT_EQ(SkippedRecordsText(read.skipped), "20 行を読み飛ばしました");
    std::vector<VoteRow> rows;
    AppendVoteRows(read, rows);
    ASSERT_EQ(rows.size(), 2u);
    for (const VoteRow& row : rows) {
        for (const std::string& cell : row) {
            for (char c : cell) EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7F) << cell;
        }
    }
    // The whole random file: whatever it yields is counted, and nothing of it is a control character.
    const VoteLogRead random = ParseVoteLog(bytes);
    // Every whole record slot is either parsed or skipped. 102,400 bytes hold 47 records of 2,142
    // bytes, so the two counts must add up to 47.
    EXPECT_EQ(random.records.size() + random.skipped, bytes.size() / VoteRecord::kLength);
    rows.clear();
    AppendVoteRows(random, rows);
    for (const VoteRow& row : rows) {
        for (const std::string& cell : row) {
            for (char c : cell) EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7F) << cell;
        }
    }
}

// A file far larger than any day's log is refused unread (a sparse file: no disk is used).
TEST(VoteLog, AFileLargerThanAnyLogIsRefused) {
    test::TempDir tmp;
    const auto path =
        tmp.write("20240526.log", logRecord("20240526", "1000", {{"東京", "日", "11R", "単勝", "5", "100"}}));
    // The 2,142-byte file is under the 4096-byte limit passed here, so it is read normally.
    EXPECT_EQ(ReadVoteLog(path, 4096).records.size(), 1u);
    std::filesystem::resize_file(path, 5000);
    // At 5000 bytes the same file passes the limit and is refused with an error text and no
    // records.
    const VoteLogRead big = ReadVoteLog(path, 4096);
    EXPECT_FALSE(big.ok());
    EXPECT_TRUE(big.records.empty());
    EXPECT_NE(big.error.find("larger than a vote log"), std::string::npos) << big.error;
    // Without a limit argument, the cap is kVoteLogMaxBytes, and one byte more is refused.
    std::filesystem::resize_file(path, kVoteLogMaxBytes + 1);
    EXPECT_FALSE(ReadVoteLog(path).ok());
}

TEST(VoteLog, Files) {
    test::TempDir tmp;
    const std::string one = logRecord("20240526", "1000", {{"東京", "日", "11R", "単勝", "5", "100"}});
    // Two whole records followed by 3 stray bytes: the stray bytes go to leftover, and the read is
    // still ok.
    const auto path = tmp.write("20240526.log", one + one + "xyz");
    const VoteLogRead log = ReadVoteLog(path);
    EXPECT_TRUE(log.ok());
    EXPECT_TRUE(log.exists);
    EXPECT_EQ(log.records.size(), 2u);
    EXPECT_EQ(log.leftover, 3u);

    // A missing log is not an error. It reads as ok, with exists false and no records.
    const VoteLogRead missing = ReadVoteLog(tmp / "20240527.log");
    EXPECT_TRUE(missing.ok());
    EXPECT_FALSE(missing.exists);
    EXPECT_TRUE(missing.records.empty());

    // A directory with a log's name is an error, and the message names the path.
    const VoteLogRead folder = ReadVoteLog(tmp.write("x.log/y", "").parent_path());
    EXPECT_FALSE(folder.ok());
    EXPECT_NE(folder.error.find("x.log"), std::string::npos);

    // The day's log: the first meeting's day, else today.
    Folders f;
    f.log = tmp.dir();
    const FixedClock clock({2024, 6, 3, 9, 0, 0});
    // With no meetings, the path uses the clock's date, 20240603.
    EXPECT_EQ(AutoVoteLogPath(f, MeetingTable{}, clock), tmp.dir() + "20240603.log");
    Meeting m;
    m.xDate = "20240601";
    // A meeting's xDate takes precedence over the clock.
    EXPECT_EQ(AutoVoteLogPath(f, MeetingTable({m}), clock), tmp.dir() + "20240601.log");
    // Labels and patterns alternate, separated by '|': first the given day's files, then every
    // log.
    EXPECT_EQ(VoteLogOpenFilter("20240601"), "当日ﾌｧｲﾙ (20240601*.log)|20240601*.log|LOGﾌｧｲﾙ (*.log)|*.log");
    m.xDate = "../../x";
    // An xDate that is not a plain date is not put into the path, and the clock's date is used
    // again.
    EXPECT_EQ(AutoVoteLogPath(f, MeetingTable({m}), clock), tmp.dir() + "20240603.log");
}

TEST(VoteLog, TheBetsOfOneRace) {
    const std::string rec = logRecord("20240526", "1000",
                                      {{"東京", "日", "11R", "単勝", "5", "100"},
                                       {"京都", "日", "11R", "単勝", "6", "100"},
                                       {"東京", "日", "1R", "単勝", "7", "100"},
                                       {"東京", "日", "11R", "馬連", "1-2", "100"}});
    // The record is given twice, so each matching bet appears twice in log order. Of the two 東京
    // 11R bets per copy, the first copy's 馬連 is bets[1]. 京都 and 1R are excluded.
    const VoteLogRead log = ParseVoteLog(rec + rec);
    const auto bets = VoteEntriesOfRace(log, "東京", "11");
    ASSERT_EQ(bets.size(), 4u);
    EXPECT_EQ(bets[0].Uma1(), 5);
    EXPECT_EQ(bets[1].UmaRen(), " 1- 2   ");
    EXPECT_EQ(VoteEntriesOfRace(log, "東京", "01").size(), 2u);
    EXPECT_TRUE(VoteEntriesOfRace(log, "阪神", "11").empty());
}

}  // namespace
}  // namespace velbrook
