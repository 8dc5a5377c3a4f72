/*
 * Checks how readers pick a file and a snapshot. Each odds file holds several snapshots appended
 * in announcement order: fixed-length records for the quinella kind and CRLF-ended lines for the
 * trifecta kind. The fixture writes them under a race folder and an odds folder. Opening by time
 * takes the latest snapshot announced by then, while other opens take the last or a numbered one
 * and prefer one folder or the other. Opens fall back when a file is missing, ignore a cut-off
 * final snapshot and keep the loaded record when they fail.
 */
#include <gtest/gtest.h>

#include "core/records/odds_readers.h"
#include "odds_fixture.h"

namespace velbrook::test {
namespace {

// Both names share the year and date path; the readers add the extension (.odz, .txt or .jra)
// themselves.
constexpr std::string_view kUmaName = "2024/20240106/UO202401060511";
constexpr std::string_view kTan3Name = "2024/20240106/QO202401060511";

// A quinella snapshot whose 1-2 odds tell it apart.
std::string quinella(std::string_view mmddhhmm, std::string_view odds12) {
    RecordBuilder b = oddsRecord("O2", kO2.length, mmddhhmm, 8);
    putEntry(b, kO2, PairIndex(1, 2), {1, 2}, odds12);
    return b;
}

// A trifecta line priced so that 1-2-3 tells the snapshot apart.
std::string trifecta(std::string_view mmddhhmm, int price123) {
    // Four runners; a price of 10 reads back as 1.0 for 1-2-3, and every other trifecta as 50.0.
    return trifectaLine(mmddhhmm, 4, [&](int a, int b, int c) { return a == 1 && b == 2 && c == 3 ? price123 : 500; });
}

class OddsOpenTest : public ::testing::Test {
  protected:
    // Only the first path (race copies) and the third (time series) are set; the other three are
    // empty.
    Folders folders() const { return Folders{m_tmp.dir() + "race/", "", m_tmp.dir() + "odds/", "", ""}; }
    void race(std::string_view name, std::string_view ext, const std::string& bytes) {
        m_tmp.write("race/" + std::string(name) + std::string(ext), bytes);
    }
    void odds(std::string_view name, std::string_view ext, const std::string& bytes) {
        m_tmp.write("odds/" + std::string(name) + std::string(ext), bytes);
    }
    TempDir m_tmp;
};

TEST_F(OddsOpenTest, TimeChoosesTheSnapshotCurrentThen) {
    // Quinella snapshots are concatenated with nothing between them, while trifecta snapshots each
    // end in CRLF.
    odds(kUmaName, ".odz",
         quinella("01061000", "000100") + quinella("01061030", "000200") + quinella("01061100", "000300"));
    odds(kTan3Name, ".odz",
         trifecta("01061000", 10) + "\r\n" + trifecta("01061030", 20) + "\r\n" + trifecta("01061100", 30) + "\r\n");
    struct Case {
        std::string time;
        std::string oddsTime;
        std::string uma12;
        std::string tan3;
    };
    // The cases trace one rule: take the last snapshot announced at or before the full
    // year-to-minute time, or the first when all are later. A 2023 time compares as earlier, and
    // the next day as later.
    const Case cases[] = {
        {"202401060930", "10:00", "   10.0", "     1.0"},  // before the first: the first
        {"202401061000", "10:00", "   10.0", "     1.0"},  // exact
        {"202401061029", "10:00", "   10.0", "     1.0"},
        {"202401061030", "10:30", "   20.0", "     2.0"},  // announced at the time itself counts
        {"202401061045", "10:30", "   20.0", "     2.0"},  // between
        {"202401061200", "11:00", "   30.0", "     3.0"},  // after the last: the last
        {"202401070900", "11:00", "   30.0", "     3.0"},  // the next day
        {"202301061200", "10:00", "   10.0", "     1.0"},  // a year earlier
    };
    for (const Case& c : cases) {
        vUma uma;
        ASSERT_TRUE(uma.Jv_Open_Time(folders(), kUmaName, c.time));
        EXPECT_EQ(uma.File(), kTrue);
        EXPECT_EQ(uma.Count(), 3);
        EXPECT_EQ(uma.OddsTime(), c.oddsTime) << c.time;
        EXPECT_EQ(uma.Odds(1, 2), c.uma12) << c.time;

        vTan3 tan3;
        ASSERT_TRUE(tan3.Jv_Open_Time(folders(), kTan3Name, c.time));
        EXPECT_EQ(tan3.Count(), 3);
        EXPECT_EQ(tan3.OddsTime(), c.oddsTime) << c.time;
        EXPECT_EQ(tan3.Odds(1, 2, 3), c.tan3) << c.time;
        EXPECT_EQ(tan3.GetOddsDate(), "2024" + std::string(c.oddsTime == "10:00"   ? "01061000"
                                                           : c.oddsTime == "10:30" ? "01061030"
                                                                                   : "01061100"));
    }
}

TEST_F(OddsOpenTest, SelectionStopsAtTheFirstLaterSnapshot) {
    // Files are appended in announcement order; a stray later snapshot in the middle ends
    // the scan, as reading the records from the first on does.
    odds(kUmaName, ".odz",
         quinella("01061000", "000100") + quinella("01061300", "000200") + quinella("01061100", "000300"));
    vUma uma;
    // At 12:00, the 13:00 snapshot ends the scan, so the 11:00 one after it is never reached.
    uma.Jv_Open_Time(folders(), kUmaName, "202401061200");
    EXPECT_EQ(uma.OddsTime(), "10:00");
}

TEST_F(OddsOpenTest, FolderChoiceDependsOnTheOpen) {
    // The race folder's .txt holds one 15:00 snapshot and the odds folder's .odz holds two, so
    // OddsTime and Count show which file was read.
    race(kUmaName, ".txt", quinella("01061500", "000900"));
    odds(kUmaName, ".odz", quinella("01061000", "000100") + quinella("01061100", "000200"));
    vUma uma;
    uma.Jv_Open(folders(), kUmaName);  // the stored copy first
    EXPECT_EQ(uma.OddsTime(), "15:00");
    EXPECT_EQ(uma.Count(), 1);
    uma.Jv_Open_Time(folders(), kUmaName, "202401061030");  // the time series first
    EXPECT_EQ(uma.OddsTime(), "10:00");
    EXPECT_EQ(uma.Count(), 2);
    uma.Jv_Open_Time(folders(), kUmaName, "");  // no time: as Jv_Open
    EXPECT_EQ(uma.OddsTime(), "15:00");

    std::filesystem::remove(m_tmp.path() / "odds" / (std::string(kUmaName) + ".odz"));
    // With the series gone, Jv_Open_Time falls back to the race copy and reports 15:00, though
    // 10:30 was asked.
    uma.Jv_Open_Time(folders(), kUmaName, "202401061030");  // the stored copy as the fallback
    EXPECT_EQ(uma.File(), kTrue);
    EXPECT_EQ(uma.OddsTime(), "15:00");
}

TEST_F(OddsOpenTest, WithoutRaceCopyJvOpenTakesTheLastSnapshot) {
    odds(kUmaName, ".odz", quinella("01061000", "000100") + quinella("01061100", "000200"));
    vUma uma;
    // Jv_Open without a race copy reads the series and loads its last snapshot, 11:00.
    ASSERT_TRUE(uma.Jv_Open(folders(), kUmaName));
    EXPECT_EQ(uma.OddsTime(), "11:00");
    EXPECT_EQ(uma.Odds(1, 2), "   20.0");
}

TEST_F(OddsOpenTest, MissingFileKeepsThePreviousRecord) {
    odds(kUmaName, ".odz", quinella("01061000", "000100"));
    vUma uma;
    ASSERT_TRUE(uma.Jv_Open(folders(), kUmaName));
    // The failed open clears File() but keeps the 1-2 odds and the runner count already loaded; a
    // failing Jv_Open_Time does the same, and afterwards Jv_Read has no file to read.
    EXPECT_FALSE(uma.Jv_Open(folders(), "2024/20240106/UO202401060512"));
    EXPECT_EQ(uma.File(), kFalse);
    EXPECT_EQ(uma.Odds(1, 2), "   10.0");
    EXPECT_EQ(uma.tosu(), 8);
    EXPECT_FALSE(uma.Jv_Open_Time(folders(), "2024/20240106/UO202401060512", "202401061000"));
    EXPECT_EQ(uma.Odds(1, 2), "   10.0");
    EXPECT_FALSE(uma.Jv_Read(1));  // nothing is open

    vTan3 tan3;
    odds(kTan3Name, ".odz", trifecta("01061000", 10) + "\r\n");
    ASSERT_TRUE(tan3.Jv_Open(folders(), kTan3Name));
    EXPECT_FALSE(tan3.Jv_Open_Time(folders(), "2024/20240106/QO202401060512", "202401061000"));
    EXPECT_EQ(tan3.File(), kFalse);
    EXPECT_EQ(tan3.Odds(1, 2, 3), "     1.0");
}

TEST_F(OddsOpenTest, AutoOpenFallsBackToTheTimeSeriesStream) {
    RecordBuilder wak = oddsRecord("O1", vWak::kLength, "01061000", 8);
    odds("2024/20240106/ZO202401060511", ".jra", wak);
    odds(kUmaName, ".jra", quinella("01060900", "000100") + quinella("01061000", "000200"));
    vWak w;
    // Only .jra files exist here, which plain Jv_Open does not find; Jv_Open_AUTO does, and for
    // the quinella it loads the last of two snapshots, 20.0.
    EXPECT_FALSE(w.Jv_Open(folders(), "2024/20240106/ZO202401060511"));
    ASSERT_TRUE(w.Jv_Open_AUTO(folders(), "2024/20240106/ZO202401060511"));
    EXPECT_EQ(w.OddsTime(), "10:00");
    vUma uma;
    ASSERT_TRUE(uma.Jv_Open_AUTO(folders(), kUmaName));
    EXPECT_EQ(uma.Odds(1, 2), "   20.0");
    EXPECT_EQ(uma.Count(), 2);
}

TEST_F(OddsOpenTest, PartialLastSnapshotIsNeverLoaded) {
    const std::string s1 = quinella("01061000", "000100");
    const std::string s2 = quinella("01061030", "000200");
    const std::string s3 = quinella("01061100", "000300");
    // Two and two-thirds snapshots' worth of bytes give a Count of 3, but only the two whole ones
    // load, so both the last-snapshot open and a 12:00 open stop at 10:30.
    odds(kUmaName, ".odz", s1 + s2 + s3.substr(0, s3.size() * 2 / 3));
    vUma uma;
    ASSERT_TRUE(uma.Jv_Open(folders(), kUmaName));
    EXPECT_EQ(uma.Count(), 3);  // the count rounds, as readers report it
    EXPECT_EQ(uma.OddsTime(), "10:30");
    ASSERT_TRUE(uma.Jv_Open_Time(folders(), kUmaName, "202401061200"));
    EXPECT_EQ(uma.OddsTime(), "10:30");

    // A trifecta file cut inside its last line; a trailing empty line is no snapshot either.
    const std::string t3 = trifecta("01061100", 30);
    // The file cut 5000 bytes into its third line, after an empty line, counts 2 and loads 10:30.
    // Rewritten as two lines with the second complete but unterminated, it counts 2 and loads
    // 11:00.
    odds(kTan3Name, ".odz",
         trifecta("01061000", 10) + "\r\n" + trifecta("01061030", 20) + "\r\n\r\n" + t3.substr(0, 5000));
    vTan3 tan3;
    ASSERT_TRUE(tan3.Jv_Open(folders(), kTan3Name));
    EXPECT_EQ(tan3.Count(), 2);
    EXPECT_EQ(tan3.OddsTime(), "10:30");
    // The same line complete but without its line end is whole.
    odds(kTan3Name, ".odz", trifecta("01061000", 10) + "\r\n" + t3);
    ASSERT_TRUE(tan3.Jv_Open(folders(), kTan3Name));
    EXPECT_EQ(tan3.Count(), 2);
    EXPECT_EQ(tan3.OddsTime(), "11:00");
}

TEST_F(OddsOpenTest, ShortTrifectaLineGivesEmptyMembers) {
    // A garbled line: the header, the 16 entries 1-2-x, and the horses of 1-3-2 without odds.
    std::string line = trifecta("01061000", 10).substr(0, 40 + 17 * 16 + 6);
    odds(kTan3Name, ".odz", line + "\r\n");
    vTan3 t;
    ASSERT_TRUE(t.Jv_Open(folders(), kTan3Name));
    EXPECT_EQ(t.Count(), 1);
    EXPECT_EQ(t.Odds(1, 2, 3), "     1.0");
    EXPECT_EQ(t.Odds(1, 2, 4), "    50.0");
    // Entry 17 has horses but no odds, so zUma still labels it while Odds is empty; the last
    // entry, never reached, is labelled "--".
    EXPECT_EQ(t.Odds(1, 3, 2), "");
    EXPECT_EQ(t.zUma(17), " 1- 3- 2");
    EXPECT_EQ(t.Odds(4, 3, 2), "");
    EXPECT_EQ(t.zUma(4896), "--");
    t.Odds_Ninki(1);
    // Horse 2 alone has odds (1.0 + 50.0); 3 and 4 sum 0 and come before it.
    EXPECT_EQ(t.RankUma(1), 1);
    EXPECT_EQ(t.RankUma(2), 3);
    EXPECT_EQ(t.RankUma(4), 2);
}

TEST_F(OddsOpenTest, ReadLoadsAnySnapshotOfTheOpenFileUntilClosed) {
    odds(kUmaName, ".odz", quinella("01061000", "000100") + quinella("01061030", "000200"));
    vUma uma;
    // The open by time leaves the file open, so Jv_Read loads any snapshot by its 1-based number;
    // asking for 3 of 2 fails and keeps 10:00.
    ASSERT_TRUE(uma.Jv_Open_Time(folders(), kUmaName, "202401061200"));
    ASSERT_TRUE(uma.Jv_Read(1));
    EXPECT_EQ(uma.OddsTime(), "10:00");
    EXPECT_FALSE(uma.Jv_Read(3));
    EXPECT_EQ(uma.OddsTime(), "10:00");
    uma.Jv_Close();
    EXPECT_FALSE(uma.Jv_Read(2));
    EXPECT_EQ(uma.OddsTime(), "10:00");

    const std::string first = trifecta("01061000", 10) + "\r\n";
    odds(kTan3Name, ".odz", first + trifecta("01061030", 20) + "\r\n");
    vTan3 tan3;
    ASSERT_TRUE(tan3.Jv_Open(folders(), kTan3Name));
    ASSERT_TRUE(tan3.Jv_Read(1));
    EXPECT_EQ(tan3.Odds(1, 2, 3), "     1.0");
    // A snapshot appended since the open is found too.
    odds(kTan3Name, ".odz", first + trifecta("01061030", 20) + "\r\n" + trifecta("01061100", 30) + "\r\n");
    // Jv_Read rescans the file, so Count follows it from 2 to 3.
    ASSERT_TRUE(tan3.Jv_Read(3));
    EXPECT_EQ(tan3.Odds(1, 2, 3), "     3.0");
    EXPECT_EQ(tan3.Count(), 3);
}

TEST_F(OddsOpenTest, IndexAndTimeWithinOneGivenFile) {
    auto path = m_tmp.write(
        "x.odz", quinella("01061000", "000100") + quinella("01061030", "000200") + quinella("01061100", "000300"));
    vUma uma;
    // openIndex counts snapshots from 1 within the given path: 2 is 10:30, while 4 of 3 fails and
    // clears File(), with Count still 3.
    ASSERT_TRUE(uma.openIndex(path, 2));
    EXPECT_EQ(uma.OddsTime(), "10:30");
    EXPECT_FALSE(uma.openIndex(path, 4));
    EXPECT_EQ(uma.File(), kFalse);
    EXPECT_EQ(uma.Count(), 3);
    // openAtTime applies the Jv_Open_Time rule to one path: 10:59 falls before 11:00 and picks
    // 10:30.
    ASSERT_TRUE(uma.openAtTime(path, "202401061059"));
    EXPECT_EQ(uma.OddsTime(), "10:30");
}

}  // namespace
}  // namespace velbrook::test
