#include "core/betting/bet_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/betting/bet_text.h"
#include "core/store/meeting_table.h"
#include "core/text/clock.h"
#include "core/text/cp932.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace velbrook {
namespace {

namespace fs = std::filesystem;

BetLine bet(std::string place, std::string race, std::string type, std::string a, std::string b = {},
            std::string c = {}, std::string odds = "12.3", std::string stake = "100", std::string day = {}) {
    BetLine l;
    l.place = std::move(place);
    l.race = std::move(race);
    l.type = std::move(type);
    l.uma1 = std::move(a);
    l.uma2 = std::move(b);
    l.uma3 = std::move(c);
    l.odds = std::move(odds);
    l.stake = std::move(stake);
    l.day = std::move(day);
    return l;
}

const std::string kRule(42, '=');

TEST(BetFile, WritesFixedColumnsUnderVenueHeadings) {
    // Every bet type's numbers, and a heading each time the venue (or race date) changes.
    BetList list;
    list.append(bet("東京(日)", "5", "馬連", "5", "12", "", "23.5", "1000"));
    list.append(bet("東京(日)", "11", "単勝", "3", "", "", "  4.5", "200"));
    list.append(bet("東京", "11", "枠連", "3", "7", "", "", "100"));
    list.append(bet("京都(日)", "1", "ワイド", "1", "2", "", "ﾄﾘｹｼ", "300"));
    list.append(bet("京都(日)", "12", "３連単", "12", "1", "7", "1234.5", "12345"));
    list.append(bet("京都(日)", "12", "３連複", "1", "7", "12", "99", "100", "2024/05/26"));
    list.append(bet("京都(日)", "12", "馬単", "7", "1", "", "31.0", "100", "20240526"));
    const std::string expected = kRule + "\r\n東京 \r\n" + kRule + "\r\n" +
                                 " 5R  馬連    05-12       23.5    1000\r\n"
                                 "11R  単勝    03           4.5     200\r\n"
                                 "11R  枠連     3-7         0.0     100\r\n" +
                                 kRule + "\r\n京都 \r\n" + kRule + "\r\n" +
                                 " 1R  ワイド  01-02        0.0     300\r\n"
                                 "12R  ３連単  12-01-07  1234.5   12345\r\n" +
                                 kRule + "\r\n京都 　24年 05月 26日\r\n" + kRule + "\r\n" +
                                 "12R  ３連複  01-07-12    99.0     100\r\n"
                                 "12R  馬単    07-01       31.0     100\r\n";
    EXPECT_EQ(BetFileText(list), expected);
    EXPECT_EQ(BetFileText(BetList{}), "");
    // Numbers that fill their column widen the line rather than lose digits or run together.
    EXPECT_EQ(BetFileLine(bet("東京", "11", "３連単", "1", "2", "3", "123456.7", "12345600")),
              "11R  ３連単  01-02-03 123456.7 12345600");
    EXPECT_EQ(BetFileLine(bet("東京", "11", "単勝", "5", "", "", "1.5", "123456700")),
              "11R  単勝    05           1.5 123456700");
}

TEST(BetFile, TwoSavesOnOneDayNumberTheFiles01And02) {
    test::TempDir tmp;
    const std::string dir = tmp.dir() + "BET/";  // made by the first save
    BetList list;
    list.append(bet("東京(日)", "5", "馬連", "5", "12", "", "23.5", "1000"));
    const BetSaveResult one = SaveBetFile(list, dir, "20240526");
    ASSERT_TRUE(one.written()) << one.error;
    EXPECT_EQ(one.name, "24052601.bet");
    EXPECT_EQ(one.path, dir + "24052601.bet");
    const BetSaveResult two = SaveBetFile(list, dir, "20240526");
    EXPECT_EQ(two.name, "24052602.bet");
    // Another day counts its own files.
    EXPECT_EQ(SaveBetFile(list, dir, "20240525").name, "24052501.bet");
    // CP932 with CR LF.
    EXPECT_EQ(test::readBytes(two.path), encodeCp932(BetFileText(list)));
    EXPECT_NE(test::readBytes(two.path).find("\x94\x6e\x98\x41"), std::string::npos);  // 馬連

    // Nothing to save: an empty list or no meeting day.
    EXPECT_FALSE(SaveBetFile(BetList{}, dir, "20240526").written());
    const BetSaveResult noDay = SaveBetFile(list, dir, "");
    EXPECT_FALSE(noDay.written());
    EXPECT_TRUE(noDay.error.empty());
    EXPECT_FALSE(fs::exists(dir + "24052603.bet"));
}

// Saves of several programs at the same moment: each list gets a file of its own.
TEST(BetFile, ConcurrentSavesNeverShareANumber) {
    test::TempDir tmp;
    const std::string dir = tmp.dir() + "BET/";
    fs::create_directories(dir);
    const int kWriters = 8;
    std::vector<pid_t> children;
    for (int i = 0; i < kWriters; ++i) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            BetList list;
            list.append(bet("東京(日)", std::to_string(i + 1), "単勝", "1"));
            ::_exit(SaveBetFile(list, dir, "20240526").written() ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::set<std::string> races;
    for (const auto& e : fs::directory_iterator(dir)) {
        BetList read;
        ASSERT_TRUE(ReadBetFile(read, e.path().string()).ok()) << e.path();
        ASSERT_EQ(read.size(), 1u);
        races.insert(read.lines()[0].race);
    }
    EXPECT_EQ(races.size(), static_cast<std::size_t>(kWriters));  // every list, each in its own file
}

TEST(BetFile, AGapInTheNumbersNeverReplacesASavedFile) {
    test::TempDir tmp;
    const std::string dir = tmp.dir();
    BetList list;
    list.append(bet("東京(日)", "5", "単勝", "5"));
    // Only the day's file 02: counting gives 02 again, which is taken, so 03.
    tmp.write("24052602.bet", "mine");
    EXPECT_EQ(NextBetFileName(dir, "240526"), "24052603.bet");
    const BetSaveResult r = SaveBetFile(list, dir, "20240526");
    EXPECT_EQ(r.name, "24052603.bet");
    EXPECT_EQ(test::readBytes(tmp / "24052602.bet"), "mine");

    // Other names of the day count as the rule counts them (12 characters, ".bet"); a name
    // taken in another case is taken.
    test::TempDir other;
    other.write("24052601.txt", "x");
    other.write("240526-1.bet", "x");    // 12 characters: counts
    other.write("2405260001.bet", "x");  // 14: does not
    EXPECT_EQ(NextBetFileName(other.dir(), "240526"), "24052602.bet");
    other.write("24052602.BET", "x");
    EXPECT_EQ(NextBetFileName(other.dir(), "240526"), "24052603.bet");

    // 01..99 all taken: no name, and a save says so.
    test::TempDir fullDir;
    for (int n = 1; n <= 99; ++n)
        fullDir.write("240526" + std::string(n < 10 ? "0" : "") + std::to_string(n) + ".bet", "x");
    EXPECT_EQ(NextBetFileName(fullDir.dir(), "240526"), "");
    const BetSaveResult none = SaveBetFile(list, fullDir.dir(), "20240526");
    EXPECT_FALSE(none.written());
    EXPECT_FALSE(none.error.empty());
    EXPECT_EQ(NextBetFileName(dir, "2405"), "");  // not a day
}

TEST(BetFile, AFailedSaveSaysWhyAndChangesNothing) {
    test::TempDir tmp;
    tmp.write("24052601.bet", "saved");
    BetList list;
    list.append(bet("東京(日)", "5", "単勝", "5"));
    list.flipTick(0);
    const std::vector<BetLine> before = list.lines();
    BetSaveResult r;
    {
        test::FileSizeLimit limit(16);
        r = SaveBetFile(list, tmp.dir(), "20240526");
    }
    EXPECT_FALSE(r.written());
    EXPECT_NE(r.error.find(tmp.dir()), std::string::npos) << r.error;
    EXPECT_EQ(list.lines(), before);
    EXPECT_EQ(test::readBytes(tmp / "24052601.bet"), "saved");
    EXPECT_FALSE(fs::exists(tmp / "24052602.bet"));

    // A bet folder that is a file: the same.
    const auto file = tmp.write("BET", "x");
    const BetSaveResult f = SaveBetFile(list, file.string() + "/", "20240526");
    EXPECT_FALSE(f.written());
    EXPECT_FALSE(f.error.empty());
    EXPECT_EQ(test::readBytes(file), "x");
}

TEST(BetFile, ASavedFileReadsBackAsTheSameRows) {
    BetList list;
    list.append(bet("東京", "5", "馬連", "5", "12", "", "23.5", "1000"));
    list.append(bet("東京", "11", "単勝", "3", "", "", "4.5", "200"));
    list.append(bet("東京", "11", "複勝", "18", "", "", "1.1", "100"));
    list.append(bet("東京", "11", "枠連", "3", "3", "", "15.0", "100"));
    list.append(bet("京都", "1", "ワイド", "1", "2", "", "3.2", "300"));
    list.append(bet("京都", "12", "３連単", "12", "1", "7", "1234.5", "12300"));
    list.append(bet("京都", "12", "３連複", "1", "7", "12", "99.9", "100"));
    list.append(bet("京都", "12", "馬単", "7", "1", "", "31.0", "100"));
    list.append(bet("東京", "3", "馬単", "1", "2", "", "8.8", "500"));       // back at the first venue
    list.append(bet("東京", "3", "複勝", "13", "", "", "1.4", "11050000"));  // a stake of eight digits
    test::TempDir tmp;
    const BetSaveResult saved = SaveBetFile(list, tmp.dir(), "20240526");
    ASSERT_TRUE(saved.written()) << saved.error;

    BetList back;
    back.append(bet("中山", "1", "単勝", "1"));  // what the user had stays first
    const BetReadResult r = ReadBetFile(back, saved.path);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.added, 10);
    ASSERT_EQ(back.size(), 11u);
    for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(back.lines()[i + 1], list.lines()[i]) << i;

    // A race date in the heading comes back as the rows' weekday and their date, so the rows read
    // save to the same file again, and again (no generation loses the date or the weekday).
    BetList dated;
    dated.append(bet("東京(日)", "5", "馬連", "5", "12", "", "23.5", "1000", "2024/05/26"));
    dated.append(bet("京都(日)", "1", "単勝", "3", "", "", "2.5", "100", "2024/05/26"));
    const std::string text = BetFileText(dated);
    BetList read;
    ParseBetText(read, text, ' ');
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read.lines()[0].place, "東京(日)");
    EXPECT_EQ(read.lines()[0].day, "2024/05/26");
    EXPECT_EQ(read.lines()[1].place, "京都(日)");
    EXPECT_EQ(BetFileText(read), text);
    BetList again;
    ParseBetText(again, BetFileText(read), ' ');
    EXPECT_EQ(again.lines(), read.lines());
}

TEST(BetFile, TheOpenDialogOffersTheDaysFilesFirst) {
    const FixedClock clock({2024, 6, 3, 9, 0, 0});
    EXPECT_EQ(BetFileDay(MeetingTable{}, clock), "240603");
    Meeting m;
    m.xDate = "20240601";
    EXPECT_EQ(BetFileDay(MeetingTable({m}), clock), "240601");
    EXPECT_EQ(BetOpenFilter("240601", "2406"),
              "当日ﾌｧｲﾙ (240601*.bet)|240601*.bet|当月ﾌｧｲﾙ (2406*.bet)|2406*.bet|全てのﾌｧｲﾙ (*.*)|*.*");
}

}  // namespace
}  // namespace velbrook
