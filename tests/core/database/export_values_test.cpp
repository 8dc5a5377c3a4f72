// The conversions from the readers' display texts to the database's values: a text that is not
// the value gives nothing (NULL), never a zero or a stray part of a number.

#include "core/database/export_values.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace velbrook {
namespace {

// IntOf accepts leading spaces and an optional sign, but a suffix, a grouping comma or a decimal
// point makes the whole text give nothing. So "12R" is not 12, "3.5" is not 3, and a lone "+"
// gives no value.
TEST(ExportValues, WholeNumbers) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> want;
    };
    const Case cases[] = {
        {"07", 7},
        {" 12", 12},
        {"+4", 4},
        {"-12", -12},
        {"0", 0},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"ﾄﾘｹｼ", std::nullopt},
        {"不", std::nullopt},
        {"12R", std::nullopt},
        {"1,230", std::nullopt},
        {"3.5", std::nullopt},
        {"+", std::nullopt},
    };
    // The quoted text goes into each failure message so that empty and blank cases can be told
    // apart.
    for (const Case& c : cases) EXPECT_EQ(IntOf(c.text), c.want) << "'" << c.text << "'";
}

TEST(ExportValues, Decimals) {
    struct Case {
        const char* text;
        std::optional<double> want;
    };
    const Case cases[] = {
        {"  3.4", 3.4},          {"55.0", 55.0},         {"-0.2", -0.2},
        {"+1.5", 1.5},           {"999.9", 999.9},       {"12", 12.0},
        {"", std::nullopt},      {"ﾄﾘｹｼ", std::nullopt}, {"----", std::nullopt},
        {"1.2.3", std::nullopt}, {".5", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = RealOf(c.text);
        // Presence is asserted first, so *got and *c.want are dereferenced only when both hold a
        // value. RealOf takes a whole "12" as 12.0, but it needs a digit before the point, so ".5"
        // gives none.
        ASSERT_EQ(got.has_value(), c.want.has_value()) << "'" << c.text << "'";
        if (got) {
            EXPECT_DOUBLE_EQ(*got, *c.want) << "'" << c.text << "'";
        }
    }
}

TEST(ExportValues, TimesInSeconds) {
    // Four digits read as minute, two seconds and a tenth: "1345" is 60 + 34 + 0.5 = 94.5. The bad
    // cases are an all-zero time, three digits, a letter, and "1605", whose seconds field is 60.
    EXPECT_DOUBLE_EQ(*RaceTimeSeconds("1345"), 94.5);   // 1:34.5
    EXPECT_DOUBLE_EQ(*RaceTimeSeconds("0599"), 59.9);   // under a minute
    EXPECT_DOUBLE_EQ(*RaceTimeSeconds("3123"), 192.3);  // a long jump race
    for (const char* bad : {"0000", "", "134", "1a45", "1605"}) EXPECT_FALSE(RaceTimeSeconds(bad)) << bad;
    // The dots split minutes, seconds and hundredths: 60 + 34 + 0.56 = 94.56. Two parts or a colon
    // give none.
    EXPECT_DOUBLE_EQ(*MiningTimeSeconds("1.34.56"), 94.56);
    for (const char* bad : {"", "1.34", "1:34.56", "a.34.56"}) EXPECT_FALSE(MiningTimeSeconds(bad)) << bad;
}

TEST(ExportValues, AmountsInYen) {
    // Man-yen are multiplied by 10000: 123 becomes 1,230,000. A zero stays 0, but an all-blank
    // field gives no value.
    EXPECT_EQ(ManYen("000123"), 1230000);
    EXPECT_EQ(ManYen("0"), 0);
    EXPECT_FALSE(ManYen("      "));
}

TEST(ExportValues, DatesAndSnapshotTimes) {
    EXPECT_EQ(IsoDate("20261213"), "2026-12-13");
    EXPECT_EQ(IsoDate("2026/12/13"), "2026-12-13");
    // A bad date gives an empty string rather than no value. A hyphenated input, month 13 and 30
    // February 2024 are all refused.
    for (const char* bad : {"20261332", "00000000", "", "2026-12-13", "20240230"}) EXPECT_EQ(IsoDate(bad), "") << bad;
    // Twelve digits gain a minute field. Eleven digits and hour 25 give no value.
    EXPECT_EQ(SnapshotTime("202612131502"), "2026-12-13 15:02");
    // The final odds carry month "00" instead of an announcement time.
    EXPECT_FALSE(SnapshotTime("202600000000"));
    EXPECT_FALSE(SnapshotTime("20261213150"));
    EXPECT_FALSE(SnapshotTime("202612132560"));
}

TEST(ExportValues, CombinationsAndNames) {
    using N = std::vector<std::optional<std::int64_t>>;
    // Pieces split on '-' or '>' keep the order they were given in. A piece that is not a number
    // becomes a nullopt element, so the count of pieces is kept.
    EXPECT_EQ(ComboNumbers("03-07-12"), (N{3, 7, 12}));
    EXPECT_EQ(ComboNumbers("1-2"), (N{1, 2}));
    EXPECT_EQ(ComboNumbers("12>10> 9"), (N{12, 10, 9}));  // finishing order, as the payouts show it
    EXPECT_EQ(ComboNumbers(" 9-10-12"), (N{9, 10, 12}));
    EXPECT_EQ(ComboNumbers("07"), (N{7}));
    EXPECT_EQ(ComboNumbers("ﾄﾘｹｼ"), (N{std::nullopt}));
    // Trimming removes the full-width blanks as well as ASCII spaces at both ends.
    EXPECT_EQ(Trimmed("\xE3\x80\x80 キタサン \xE3\x80\x80"), "キタサン");
    EXPECT_EQ(Trimmed("   "), "");
    // One space joins the parts, and it is dropped when the first part is empty.
    EXPECT_EQ(JoinSpaced("ﾀｹ", "ﾕﾀｶ"), "ﾀｹ ﾕﾀｶ");
    EXPECT_EQ(JoinSpaced("", "ﾕﾀｶ"), "ﾕﾀｶ");
}

}  // namespace
}  // namespace velbrook
