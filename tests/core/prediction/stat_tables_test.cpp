/*
 * Tests for the prediction tables. They cover loading the shipped files and looking rows up by
 * exact key, with a default row or an empty string when a key is absent. They also cover parsing
 * table text with its `@` metadata while counting rejected lines, and reading back what
 * `FormatTableFile` writes. The last test checks that a compiled file in the program folder
 * replaces the shipped one for its own family only, and how sources are described in English and
 * in the window's Japanese lines.
 */
#include "core/prediction/stat_tables.h"

#include <gtest/gtest.h>

#include <string>

#include "support/temp_dir.h"

namespace velbrook {
namespace {

// The shipped first-place odds-pattern row for key " 80101"; the parse test below reuses it as a
// well-formed value.
const std::string kRow1 = " 01 03 02 06              90.9   5.5   1.8   1.8                         D";

TEST(StatTables, ShippedRowsAndDefaultsByExactKey) {
    const StatTables t = LoadStatTables({}, ShippedTableFolders({}));
    EXPECT_FALSE(t.source(TableFamily::OddsPattern).compiled);
    EXPECT_FALSE(t.source(TableFamily::OddsPattern).path.empty());
    EXPECT_EQ(t.source(TableFamily::OddsPattern).badLines, 0);
    EXPECT_EQ(t.OddsPattern(1, " 80101"), kRow1);
    EXPECT_EQ(t.OddsPattern(3, " 80101").back(), 'E');
    // A leading zero in place of the blank is another key: the default row.
    EXPECT_EQ(t.OddsPattern(1, "080101"), StatTables::DefaultOddsPattern(1));
    EXPECT_EQ(StatTables::DefaultOddsPattern(2),
              " 03 04 05                  3.0   3.0   3.0                               G");
    EXPECT_EQ(StatTables::DefaultOddsPattern(1).size(), kOddsPatternValueLength);
    EXPECT_EQ(t.DateNumber(2, "81601"), " 07 04 10 12 05  12.5  10.0   8.8   8.8   7.5 B");
    EXPECT_EQ(t.DateNumber(6, "10801"), "");
    EXPECT_EQ(t.DateNumber(2, "12501"), "");
}

TEST(StatTables, DateDigitOfThreeParts) {
    // Each expectation is the repeated digit sum of all eight digits, e.g. 1+9+9+9+0+9+0+9 = 46,
    // then 4+6 = 10, then 1.
    EXPECT_EQ(DateDigit("1999", "09", "09"), 1);
    EXPECT_EQ(DateDigit("2000", "01", "01"), 4);
    EXPECT_EQ(DateDigit("2005", "12", "25"), 8);
    EXPECT_EQ(DateDigit("0000", "00", "00"), 0);
}

TEST(StatTables, BadLinesAreSkippedAndCountedAndDefaultsCanBeGiven) {
    StatTables t;
    const std::string def(73, ' ');
    // Four of these lines are counted bad. The CRLF ending of the first row is accepted, since
    // table 1 still returns kRow1 below.
    ParseTableFile(
        "# c\r\n@source compiled\n@from 20260101\n@to 20260630\n@races 12\n"
        "OddsPattern1\t 80101\t" +
            kRow1 +
            "\r\n"
            "OddsPattern1\t80101\t" +
            kRow1 +
            "\n"  // key too short
            "OddsPattern4\t 80101\t" +
            kRow1 +
            "\n"  // no such table
            "OddsPattern2\t 80101\t" +
            kRow1 +
            "X\n"  // value too long
            "@default\tOddsPattern3\t" +
            def +
            "Z\n"
            "@unknown x\n",
        TableFamily::OddsPattern, t);
    const TableSource& src = t.source(TableFamily::OddsPattern);
    EXPECT_TRUE(src.compiled);
    EXPECT_EQ(src.from, "20260101");
    EXPECT_EQ(src.to, "20260630");
    EXPECT_EQ(src.races, 12);
    EXPECT_EQ(src.badLines, 4);
    EXPECT_EQ(t.OddsPattern(1, " 80101"), kRow1);
    // Table 2's only row was rejected, so it holds just its default.
    EXPECT_EQ(t.OddsPattern(2, " 80101"), StatTables::DefaultOddsPattern(2));
    // The `@default` value answers any key absent from table 3.
    EXPECT_EQ(t.OddsPattern(3, " 90101"), def + "Z");
    // Written and read back, the family is the same.
    StatTables back;
    ParseTableFile(FormatTableFile(t, TableFamily::OddsPattern), TableFamily::OddsPattern, back);
    EXPECT_EQ(back.oddsPatternRows(1), t.oddsPatternRows(1));
    EXPECT_EQ(back.OddsPattern(3, "x"), def + "Z");
    EXPECT_EQ(back.source(TableFamily::OddsPattern).from, "20260101");
    // The bad-line count is not carried into the formatted text.
    EXPECT_EQ(back.source(TableFamily::OddsPattern).badLines, 0);
}

TEST(StatTables, CompiledTablesInTheProgramFolderArePreferredFamilyByFamily) {
    test::TempDir home;
    home.write("tables/date_number.tsv",
               "@source compiled\n@from 20260102\n@to 20260301\n@races 3\n"
               "DateNumber2\t10801\t 02 03           66.7  33.3                   F\n");
    const StatTables t = LoadStatTables(home.path(), ShippedTableFolders({}));
    EXPECT_TRUE(t.source(TableFamily::DateNumber).compiled);
    EXPECT_EQ(t.DateNumber(2, "10801"), " 02 03           66.7  33.3                   F");
    // Not in the compiled file: not held, although the shipped file has it.
    EXPECT_EQ(t.DateNumber(2, "81601"), "");
    EXPECT_FALSE(t.source(TableFamily::OddsPattern).compiled);
    EXPECT_EQ(t.OddsPattern(1, " 80101"), kRow1);
    const auto lines = DescribeTables(t);
    ASSERT_EQ(lines.size(), 2u);
    // Descriptions list the odds family first, then the date family.
    EXPECT_EQ(lines[1].rfind("date-number tables: compiled 20260102-20260301 (3 races), ", 0), 0u) << lines[1];
    EXPECT_EQ(lines[0].rfind("odds-pattern tables: shipped, ", 0), 0u) << lines[0];

    // Found nowhere: the defaults only, and the description says so.
    const StatTables none = LoadStatTables(home.path() / "nothing", {home.path() / "nothing"});
    EXPECT_EQ(none.OddsPattern(1, " 80101"), StatTables::DefaultOddsPattern(1));
    EXPECT_NE(DescribeTables(none)[0].find("defaults only"), std::string::npos);

    // The prediction window names the sources without the folders they were read from.
    EXPECT_EQ(TableSourceLines(t),
              (std::vector<std::string>{"オッズ表: 同梱", "日付表: コンパイル済み (2026/01/02～2026/03/01、3レース)"}));
    EXPECT_EQ(TableSourceLines(none), (std::vector<std::string>{"オッズ表: なし（既定値）", "日付表: なし（既定値）"}));
}

}  // namespace
}  // namespace velbrook
