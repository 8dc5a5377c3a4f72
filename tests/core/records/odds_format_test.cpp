/*
 * Tests how stored odds fields become display text and numbers. OddsText and ZOddsText format a
 * field by its form, A to F. StoredOddsTenths must give the same number as reading OddsText's
 * output with OddsTenths. TenthsText writes a tenths count in its shortest form.
 */
#include "core/records/odds_format.h"

#include <gtest/gtest.h>

namespace velbrook {
namespace {

// Cancelled fields are expected to show this text in both display forms.
const std::string kTorikeshi(kCancelledText);

struct FormCase {
    OddsForm form;
    std::string stored;
    std::string shown;
    std::string zOdds;
};

// A field that is all dashes, all stars or all spaces is judged as a whole before any digit is
// read.
TEST(OddsFormat, FormsJudgeTheWholeFieldFirst) {
    const FormCase cases[] = {
        // A: win
        {OddsForm::A, "0012", "  1.2", "  1.2"},
        {OddsForm::A, "1234", "123.4", "123.4"},
        {OddsForm::A, "0000", "1000", ""},
        {OddsForm::A, "    ", "     ", ""},
        {OddsForm::A, "----", kTorikeshi, kTorikeshi},
        {OddsForm::A, "****", kTorikeshi, kTorikeshi},
        // B: place
        {OddsForm::B, "0000", "     ", ""},
        {OddsForm::B, "0105", " 10.5", " 10.5"},
        // C: bracket quinella
        {OddsForm::C, "00123", "  12.3", "  12.3"},
        {OddsForm::C, "00000", "     ", ""},
        {OddsForm::C, "-----", kTorikeshi, kTorikeshi},
        // D: quinella, exacta, trio
        {OddsForm::D, "012345", " 1234.5", " 1234.5"},
        {OddsForm::D, "000000", "    0.0", ""},
        {OddsForm::D, "      ", "      ", ""},
        {OddsForm::D, "------", kTorikeshi, kTorikeshi},
        // E: wide
        {OddsForm::E, "00031", "   3.1", "   3.1"},
        {OddsForm::E, "00000", "   0.0", ""},
        {OddsForm::E, "     ", "      ", ""},
        // F: trifecta, trimmed first; zeros stay a number even in zOdds
        {OddsForm::F, "1234567", "123456.7", "123456.7"},
        {OddsForm::F, "0000152", "    15.2", "    15.2"},
        {OddsForm::F, "0000000", "     0.0", "     0.0"},
        {OddsForm::F, "       ", "", ""},
        {OddsForm::F, "*******", kTorikeshi, kTorikeshi},
    };
    for (const FormCase& c : cases) {
        EXPECT_EQ(OddsText(c.stored, c.form), c.shown) << static_cast<int>(c.form) << " [" << c.stored << "]";
        EXPECT_EQ(ZOddsText(c.stored, c.form), c.zOdds) << static_cast<int>(c.form) << " [" << c.stored << "]";
    }
}

TEST(OddsFormat, NumericValueMatchesTheShownText) {
    // Blank texts are skipped; cancelled ones count 0; the fast path for digits must agree
    // with reading the display text.
    struct Case {
        OddsForm form;
        std::string stored;
        std::optional<std::int64_t> tenths;
    };
    const Case cases[] = {
        {OddsForm::A, "0012", 12},           {OddsForm::A, "0000", 10000},
        {OddsForm::A, "    ", std::nullopt}, {OddsForm::A, "----", 0},
        {OddsForm::B, "0000", std::nullopt}, {OddsForm::D, "000000", 0},
        {OddsForm::D, "012345", 12345},      {OddsForm::D, "      ", std::nullopt},
        {OddsForm::E, "00031", 31},          {OddsForm::F, "1234567", 1234567},
        {OddsForm::F, "*******", 0},         {OddsForm::F, "       ", std::nullopt},
        {OddsForm::D, "01a345", 15},  // garbled: shown as "    1.5"
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StoredOddsTenths(c.stored, c.form), OddsTenths(OddsText(c.stored, c.form))) << c.stored;
        EXPECT_EQ(StoredOddsTenths(c.stored, c.form), c.tenths) << c.stored;
    }
}

TEST(OddsFormat, TenthsInShortestForm) {
    EXPECT_EQ(TenthsText(52), "5.2");
    // A zero tenths digit is dropped along with its point, so 99990 gives "9999" and 0 gives "0".
    EXPECT_EQ(TenthsText(99990), "9999");
    EXPECT_EQ(TenthsText(10000), "1000");
    EXPECT_EQ(TenthsText(0), "0");
}

}  // namespace
}  // namespace velbrook
