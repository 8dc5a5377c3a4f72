/*
 * Builds small RACE, MASTER and ODDS folder trees in a temporary folder and checks the lists drawn
 * from them. These are the days offered for a year, the payout grid of a day, the race-day change
 * lists and the owners list. StoreTest writes files under the temporary root through put(), and
 * folders() points the readers at the three folders. Each test writes its files first and then
 * reads a Grid, or a list of days, back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/meetings/change_lists.h"
#include "core/meetings/owners_list.h"
#include "core/meetings/pay_day.h"
#include "core/meetings/store_days.h"
#include "core/records/jv_pay.h"
#include "demo/demo_records.h"
#include "support/temp_dir.h"

namespace velbrook {
namespace {

using demo::RaceKeyData;

// A store of three folders in a temporary folder.
class StoreTest : public ::testing::Test {
  protected:
    // Only the three store folders are set; the last two members stay default-constructed.
    Folders folders() const {
        return Folders{m_dir.dir() + "RACE/", m_dir.dir() + "MASTER/", m_dir.dir() + "ODDS/", {}, {}};
    }
    void put(const std::string& rel, const std::string& bytes) { m_dir.write(rel, bytes); }

    // Builds a race key from a date, a two-character course code and a race number, leaving the
    // other fields default.
    static RaceKeyData key(const std::string& date, const std::string& baba, int race) {
        RaceKeyData k;
        k.date = date;
        k.baba = baba;
        k.race = race;
        return k;
    }
    // The trimmed texts of column c of the rows from `first` on.
    static std::vector<std::string> TrimCells(const Grid& g, std::size_t first, std::size_t c) {
        std::vector<std::string> v;
        for (std::size_t r = first; r < g.rowCount(); ++r) {
            const std::string& t = g.text(r, c);
            // Only ASCII spaces are trimmed. A cell of spaces only yields "", and "  3 " yields
            // "3".
            const std::size_t b = t.find_first_not_of(' ');
            v.push_back(b == std::string::npos ? std::string() : t.substr(b, t.find_last_not_of(' ') - b + 1));
        }
        return v;
    }
    // Returns the raw cell texts of column c for every row, untrimmed.
    static std::vector<std::string> column(const Grid& g, std::size_t c) {
        std::vector<std::string> v;
        for (std::size_t r = 0; r < g.rowCount(); ++r) v.push_back(g.text(r, c));
        return v;
    }

    test::TempDir m_dir;
};

// ---- the year boxes' day lists --------------------------------------------------------------

class DayListTest : public StoreTest {};

// A year below the window's first year gives no list (nullopt), so the caller keeps its old one. A
// year at or above it gives a list, even an empty one.
TEST_F(DayListTest, YearsBelowEachWindowsFirstYearLeaveTheListsAsTheyWere) {
    put("RACE/1986/19860105/RA198601050601.txt", "x");
    put("RACE/1985/19850105/RA198501050601.txt", "x");
    const std::string race = folders().race;
    const struct {
        const char* year;
        int first;
        bool lists;
    } cases[] = {{"1984", 1985, false},
                 {"1985", 1985, true},
                 {"1985", 1986, false},
                 {"1986", 1986, true},
                 {"１９８６", 1986, true}};
    for (const auto& c : cases) {
        // The string is the file-name prefix to look for; the flag is off here, so any length
        // after the day is accepted.
        const auto days = ListStoreDays(race, c.year, c.first, DayListing{"RA", false});
        EXPECT_EQ(days.has_value(), c.lists) << c.year << " from " << c.first;
    }
    // Full-width digits count for the limit but name no folder.
    EXPECT_TRUE(ListStoreDays(race, "１９８６", 1986, DayListing{"RA", false})->empty());
    // The 1986 folder holds one day, so the list is exactly that date.
    EXPECT_EQ(*ListStoreDays(race, "1986", 1986, DayListing{"RA", false}), std::vector<std::string>{"19860105"});
    // A year that is not four digits names no folder, whatever follows its number.
    EXPECT_TRUE(ListStoreDays(race, "1986/../1985", 1985, DayListing{"RA", false})->empty());
}

// Two files in 20240601 still give one entry, and days come newest first. A name must carry eight
// characters of date after the prefix to count.
TEST_F(DayListTest, OneDayPerFolderNewestFirstAndShortNamesNotListed) {
    put("RACE/2024/20240601/RA202406010501.txt", "x");
    put("RACE/2024/20240601/RA202406010502.txt", "x");
    put("RACE/2024/20240608/RA202406080501.txt", "x");
    // A TK file only shows up when listing with the TK prefix.
    put("RACE/2024/20240602/TK202406020511.txt", "x");
    // Only names of 12 characters or fewer: not a day.
    put("RACE/2024/0615/RA0615.txt", "x");
    put("RACE/2024/0615/TK0615a.txt", "x");
    // A name with three characters after the day: a day for "RA*.txt", not for "RA????.txt".
    put("RACE/2024/20240609/RA20240609051.txt", "x");
    const std::string race = folders().race;
    EXPECT_EQ(*ListStoreDays(race, "2024", 1985, DayListing{"RA", false}),
              (std::vector<std::string>{"20240609", "20240608", "20240601"}));
    EXPECT_EQ(*ListStoreDays(race, "2024", 1986, DayListing{"RA", true}),
              (std::vector<std::string>{"20240608", "20240601"}));
    EXPECT_EQ(*ListStoreDays(race, "2024", 1985, DayListing{"TK", false}), (std::vector<std::string>{"20240602"}));
    // A year with no folder still passes the limit, so it yields an empty list rather than
    // nullopt.
    EXPECT_TRUE(ListStoreDays(race, "2023", 1985, DayListing{"RA", false})->empty());
}

// ---- payouts -------------------------------------------------------------------------------

class PayDayTest : public StoreTest {
  protected:
    // A payout record for a full field of 16, with one win entry on horse 03, three place entries
    // and three wide pairs. Its creation date equals the race date.
    static demo::HrData hr(const RaceKeyData& k) {
        demo::HrData d;
        d.key = k;
        d.makeDate = k.date;
        d.torokuTosu = 16;
        d.syussoTosu = 16;
        d.tan = {{"03", 420, 2}};
        d.fuk = {{"03", 150, 1}, {"07", 200, 3}, {"11", 310, 5}};
        d.wide = {{"0307", 400, 1}, {"0311", 500, 2}, {"0711", 900, 4}};
        return d;
    }
    // The file goes to area/yyyy/yyyymmdd/HR<key>.txt. For course 05, race 2 on 20240608 the key
    // is "202406080502", as in the hand-written file further down.
    void putHr(const std::string& area, const demo::HrData& d) {
        const std::string k = d.key.key();
        put(area + "/" + k.substr(0, 4) + "/" + k.substr(0, 8) + "/HR" + k + ".txt", demo::buildHR(d));
    }
};

// Races written in the order 3, 1, 2 still come out as 01R, 02R, 03R, then course 08, matching
// file-name order. Four races at three rows each give 12 rows.
TEST_F(PayDayTest, ThreeRowsARaceInFileOrderWithEvenRacesStriped) {
    for (int race : {3, 1, 2}) putHr("RACE", hr(key("20240608", "05", race)));
    putHr("RACE", hr(key("20240608", "08", 1)));
    const Grid g = FillPayDay(folders(), "20240608");
    ASSERT_EQ(g.columnCount(), 22u);
    ASSERT_EQ(g.rowCount(), 12u);
    EXPECT_EQ(column(g, 0),
              (std::vector<std::string>{"東京01R", "", "", "東京02R", "", "", "東京03R", "", "", "京都01R", "", ""}));
    for (std::size_t r = 0; r < g.rowCount(); ++r) {
        // r / 3 is the race index, so rows 3 to 5 and 9 to 11 (the second and fourth races) carry
        // kPayStripe in every column.
        const bool striped = (r / 3) % 2 == 1;
        for (std::size_t c = 0; c < g.columnCount(); ++c) {
            EXPECT_EQ(g.cell(r, c).back == kPayStripe, striped) << r << "," << c;
        }
    }
    // Row j of a race holds the j-th place entry.
    EXPECT_EQ(TrimCells(g, 9, 3), (std::vector<std::string>{"3", "7", "11"}));
}

// Two win entries and five place entries overflow the first column pair. Win uses rows 0 and 1 of
// columns 1 and 2, place 4 and 5 move to columns 5 and 6, and wide entries 4 to 6 fill columns 15
// and 16. Pair "0314" is shown as "3-14".
TEST_F(PayDayTest, DeadHeatsAndFivePlacesFillTheSecondColumnsOfTheFirstRows) {
    demo::HrData d = hr(key("20240608", "05", 1));
    d.tan = {{"03", 300, 1}, {"07", 310, 2}};
    d.fuk = {{"03", 110, 1}, {"07", 120, 2}, {"11", 130, 3}, {"12", 140, 4}, {"14", 150, 5}};
    d.wide = {{"0307", 400, 1}, {"0311", 500, 2}, {"0312", 600, 3}, {"0314", 700, 4},
              {"0711", 800, 5}, {"0712", 900, 6}, {"0714", 990, 7}};
    putHr("RACE", d);
    const Grid g = FillPayDay(folders(), "20240608");
    ASSERT_EQ(g.rowCount(), 3u);
    EXPECT_EQ(TrimCells(g, 0, 1), (std::vector<std::string>{"3", "7", ""}));
    EXPECT_EQ(TrimCells(g, 0, 2), (std::vector<std::string>{"300", "310", ""}));
    EXPECT_EQ(TrimCells(g, 0, 3), (std::vector<std::string>{"3", "7", "11"}));
    EXPECT_EQ(TrimCells(g, 0, 5), (std::vector<std::string>{"12", "14", ""}));
    EXPECT_EQ(TrimCells(g, 0, 6), (std::vector<std::string>{"140", "150", ""}));
    // Wide entries 4 to 6 in the second pair, the seventh not shown.
    EXPECT_EQ(TrimCells(g, 0, 15), (std::vector<std::string>{"3-14", "7-11", "7-12"}));
    EXPECT_EQ(TrimCells(g, 0, 16), (std::vector<std::string>{"700", "800", "900"}));
}

// With only ODDS files, two races appear and race 1 shows its live win horse 9. Once RACE holds
// any payout file for the day, only RACE is read, so ODDS race 2 disappears. An unknown day or a
// path-like date yields no rows.
TEST_F(PayDayTest, LiveResultsOnlyWhenTheRaceFolderHasNoPayoutFileForTheDay) {
    demo::HrData odds = hr(key("20240608", "05", 1));
    odds.tan = {{"09", 990, 5}};
    putHr("ODDS", odds);
    putHr("ODDS", hr(key("20240608", "05", 2)));
    EXPECT_EQ(TrimCells(FillPayDay(folders(), "20240608"), 0, 1), (std::vector<std::string>{"9", "", "", "3", "", ""}));
    putHr("RACE", hr(key("20240608", "05", 1)));
    EXPECT_EQ(TrimCells(FillPayDay(folders(), "20240608"), 0, 1), (std::vector<std::string>{"3", "", ""}));
    EXPECT_EQ(FillPayDay(folders(), "20240609").rowCount(), 0u);
    EXPECT_EQ(FillPayDay(folders(), "../../x").rowCount(), 0u);
}

// Horses are shown in column 21 of the race's first row only when the flag is '1', and only
// numbers up to 18 appear. Each case rewrites the same file, so every grid holds one race.
TEST_F(PayDayTest, RefundsListHorsesUpToEighteenOnlyUnderTheWinBetsFlag) {
    const struct {
        char flag;
        std::vector<int> horses;
        const char* text;
    } cases[] = {
        {'1', {3, 11}, "3番　11番　"},
        {'1', {3, 19, 28}, "3番　"},
        {'1', {18}, "18番　"},
        {'0', {3, 11}, ""},
        {'1', {}, ""},
    };
    for (const auto& c : cases) {
        demo::HrData d = hr(key("20240608", "05", 1));
        d.henkan[0] = c.flag;
        // Horse h is marked by the character at index h - 1 of henkanUma.
        for (int h : c.horses) d.henkanUma[static_cast<std::size_t>(h - 1)] = '1';
        putHr("RACE", d);
        const Grid g = FillPayDay(folders(), "20240608");
        ASSERT_EQ(g.rowCount(), 3u);
        EXPECT_EQ(g.text(0, 21), c.text) << c.flag << " " << c.horses.size();
        EXPECT_EQ(g.text(1, 21), "");
    }
}

// A three-byte file cannot be parsed, so race 2 keeps its three rows but every cell is empty. Its
// stripe remains because striping follows the race index, not the content.
TEST_F(PayDayTest, AFileThatCannotBeReadKeepsItsThreeRowsEmpty) {
    putHr("RACE", hr(key("20240608", "05", 1)));
    put("RACE/2024/20240608/HR202406080502.txt", "HR2");
    putHr("RACE", hr(key("20240608", "05", 3)));
    const Grid g = FillPayDay(folders(), "20240608");
    ASSERT_EQ(g.rowCount(), 9u);
    EXPECT_EQ(column(g, 0), (std::vector<std::string>{"東京01R", "", "", "", "", "", "東京03R", "", ""}));
    for (std::size_t c = 0; c < g.columnCount(); ++c) EXPECT_EQ(g.text(4, c), "");
    // The stripe still marks the second race.
    EXPECT_EQ(g.cell(3, 0).back, kPayStripe);
}

// ---- race-day changes ----------------------------------------------------------------------

class ChangeListTest : public StoreTest {
  protected:
    // Every change file of these tests goes into the ODDS folder's 20240608 day folder.
    void putChange(const std::string& name, const std::string& record) { put("ODDS/2024/20240608/" + name, record); }
};

// Rows are sorted on the key column, not on the file name. The key joins course, race and
// announcement time: "05" + "02" + "06080900" gives "050206080900". So the 09:00 announcement for
// horse 5 comes before the 10:00 one for horse 3.
TEST_F(ChangeListTest, OneRowPerFileSortedOnTheKeyAndNoHorseZero) {
    demo::JcData early;
    early.key = key("20240608", "05", 2);
    early.makeDate = "20240608";
    early.happyo = "06080900";
    early.umaban = 5;
    early.bamei = "アサヒ";
    early.futan = 550;
    early.futanBefore = 560;
    early.kisi = "新騎手";
    early.kisiBefore = "旧騎手";
    // The late record copies the early one and changes only the announcement time, horse and name.
    demo::JcData late = early;
    late.happyo = "06081000";
    late.umaban = 3;
    late.bamei = "ユウヒ";
    // Name order puts horse 3 first; the key (course, race, announcement) puts the earlier one first.
    putChange("JC20240608050203.txt", demo::buildJC(late));
    putChange("JC20240608050205.txt", demo::buildJC(early));
    const Grid jc = FillChangeList(folders(), ChangeKind::JC, "20240608");
    EXPECT_EQ(column(jc, 6), (std::vector<std::string>{"アサヒ", "ユウヒ"}));
    EXPECT_EQ(jc.text(0, 5), "02R");
    EXPECT_EQ(jc.text(0, 9), "050206080900");

    demo::AvData av;
    av.key = key("20240608", "05", 2);
    av.makeDate = "20240608";
    av.happyo = "06080815";
    av.umaban = 4;
    av.bamei = "ツバキ";
    putChange("AV20240608050204.txt", demo::buildAV(av));
    // A record for horse 0 is written too, and no row comes from it.
    av.umaban = 0;
    av.bamei = "ナシ";
    putChange("AV20240608050200.txt", demo::buildAV(av));
    const Grid list = FillChangeList(folders(), ChangeKind::AV, "20240608");
    EXPECT_EQ(column(list, 6), std::vector<std::string>{"ツバキ"});
    EXPECT_EQ(list.text(0, 7), "出走取消");
    // Another day lists nothing.
    EXPECT_EQ(FillChangeList(folders(), ChangeKind::AV, "20240609").rowCount(), 0u);
}

// A file of two records concatenated gives two rows in the order they appear. Column 1 shows the
// time part of the announcement as "hh:mm", so "06080800" gives "08:00".
TEST_F(ChangeListTest, EveryWeatherRecordOfAFileInArrivalOrderArrowsOnlyForChangedValues) {
    demo::WeData first;
    first.key = key("20240608", "05", 0);
    first.makeDate = "20240608";
    first.happyo = "06080800";
    first.tenko = '1';
    first.siba = '1';
    first.dirt = '1';
    demo::WeData second = first;
    second.happyo = "06081200";
    second.henko = '2';
    second.tenko = '0';
    second.siba = '2';
    second.dirt = '2';
    second.sibaBefore = '1';
    second.dirtBefore = '1';
    // The second record gives before-values only for the going, so its weather cell stays empty
    // while column 7 shows the change with an arrow.
    putChange("WE2024060805.txt", demo::buildWE(first) + demo::buildWE(second));
    const Grid we = FillChangeList(folders(), ChangeKind::WE, "20240608");
    ASSERT_EQ(we.rowCount(), 2u);
    EXPECT_EQ(column(we, 1), (std::vector<std::string>{"08:00", "12:00"}));
    EXPECT_EQ(we.text(0, 6), "→晴");
    EXPECT_EQ(we.text(1, 6), "");
    EXPECT_EQ(we.text(1, 7), "良→稍");
}

// Every kind's layout has a KEY column at ChangeKeyColumn, and that column is also the last one.
// Each kind's name parses back to the same kind.
TEST_F(ChangeListTest, EachKindHasItsColumnsAndKeyColumn) {
    for (std::size_t i = 0; i < kChangeKinds; ++i) {
        const auto kind = static_cast<ChangeKind>(i);
        const Grid g = ChangeListLayout(kind);
        EXPECT_EQ(g.columns().at(ChangeKeyColumn(kind)).header, "KEY") << ChangeKindName(kind);
        EXPECT_EQ(g.columns().back().header, "KEY");
        // back starts at WE, so the equality check only passes for other kinds if the parse writes
        // the result.
        ChangeKind back = ChangeKind::WE;
        ASSERT_TRUE(ParseChangeKind(ChangeKindName(kind), back));
        EXPECT_EQ(back, kind);
    }
    ChangeKind k;
    // An unknown name makes the parse return false.
    EXPECT_FALSE(ParseChangeKind("WH", k));
}

// ---- owners --------------------------------------------------------------------------------

class OwnersTest : public StoreTest {
  protected:
    // Writes MASTER/BN/BN<code>.txt with two prize figures and two sets of six placing counts.
    // When picture is true it also writes a matching .bmp.
    void putOwner(const std::string& code, const std::string& fukusyoku, bool picture) {
        demo::BnData d;
        d.code = code;
        d.makeDate = "20240601";
        d.name = "馬主" + code;
        d.kana = "ﾊﾞﾇｼ";
        d.fukusyoku = fukusyoku;
        d.honsyokin = {123400, 999900};
        d.chaku = {{{1, 2, 3, 4, 5, 6}, {10, 20, 30, 40, 50, 60}}};
        put("MASTER/BN/BN" + code + ".txt", demo::buildBN(d));
        if (picture) put("MASTER/BN/BN" + code + ".bmp", "BM");
    }
};

// A picture without an owner file gives zero rows, and the message goes to the second panel.
TEST_F(OwnersTest, NoOwnerFilesLeaveTheGridEmptyAndSaySo) {
    put("MASTER/BN/BN000001.bmp", "BM");
    const OwnersListing l = ListOwners(folders());
    EXPECT_EQ(l.grid.rowCount(), 0u);
    EXPECT_EQ(l.panel2, "馬主データがありません。");
}

// Owners are listed by code even though 000002 was written first. Prizes drop their last two
// digits, so 123400 shows as "1234万". The six counts are zero-padded to six digits and paired 1st
// with 4th, 2nd with 5th, and 3rd with 外.
TEST_F(OwnersTest, RowsWithPrizesPlacingsAndThePictureWhenItExists) {
    putOwner("000002", "黒，赤襷，黄袖", false);
    putOwner("000001", "紫，白一本輪，青袖，赤二本輪，白星散らし", true);
    const OwnersListing l = ListOwners(folders());
    ASSERT_EQ(l.grid.rowCount(), 2u);
    EXPECT_EQ(l.panel1, "データ：2");
    const Grid& g = l.grid;
    EXPECT_EQ(column(g, kOwnerCode), (std::vector<std::string>{"000001", "000002"}));
    EXPECT_EQ(g.text(0, kOwnerName), "ﾊﾞﾇｼ\r\n\r\n馬主000001");
    EXPECT_EQ(g.text(0, 4), "1234万");
    EXPECT_EQ(g.text(0, 7), "9999万");
    EXPECT_EQ(g.text(0, 6), "1着 4着　000001-000004\r\n2着 5着　000002-000005\r\n3着　外　000003-000006");
    EXPECT_EQ(g.text(0, 9), "1着 4着　000010-000040\r\n2着 5着　000020-000050\r\n3着  外　000030-000060");
    // The picture cell has content and the has-column shows "○" only for the owner whose .bmp
    // exists.
    EXPECT_FALSE(g.cell(0, kOwnerPicture).picture.empty());
    EXPECT_EQ(g.text(0, kOwnerHas), "○");
    EXPECT_TRUE(g.cell(1, kOwnerPicture).picture.empty());
    EXPECT_EQ(g.text(1, kOwnerHas), "");
    // A long description breaks after a comma; the drawing takes it whole.
    EXPECT_NE(g.text(0, kOwnerDescription).find("\r\n"), std::string::npos);
    // Without the filter every owner's full description is returned, even though the cell text
    // holds a CRLF. With the filter only owners without a picture remain.
    EXPECT_EQ(ColoursToDraw(g, false),
              (std::vector<OwnerColours>{{"000001", "紫，白一本輪，青袖，赤二本輪，白星散らし"},
                                         {"000002", "黒，赤襷，黄袖"}}));
    EXPECT_EQ(ColoursToDraw(g, true), (std::vector<OwnerColours>{{"000002", "黒，赤襷，黄袖"}}));
}

// Only a cell in the has-column toggles. A row past the end, here row 3 of three, returns false.
TEST_F(OwnersTest, TheTakenColumnIsTheUsersChoiceForTheMissingPicturesButton) {
    putOwner("000001", "紫", true);
    putOwner("000002", "黒", false);
    putOwner("000003", "", false);
    Grid g = ListOwners(folders()).grid;
    EXPECT_FALSE(ToggleOwnerPick(g, 0, kOwnerDescription));
    EXPECT_TRUE(ToggleOwnerPick(g, 0, kOwnerHas));
    EXPECT_TRUE(ToggleOwnerPick(g, 1, kOwnerHas));
    EXPECT_FALSE(ToggleOwnerPick(g, 3, kOwnerHas));
    // Owner 1 now to be drawn again, owner 2 not; owner 3 has nothing to draw.
    EXPECT_EQ(ColoursToDraw(g, true), (std::vector<OwnerColours>{{"000001", "紫"}}));
}

}  // namespace
}  // namespace velbrook
