/*
 * Checks VbFormat, which renders a double through a pattern string, against tables of value,
 * pattern and expected text, and checks RoundHalfEven on its own. Every FormatCase runs through
 * the single parameterised Formats test; the four instantiations only feed it cases under
 * different prefixes. The cases establish that VbFormat rounds half away from zero on the decimal
 * value, while RoundHalfEven sends ties to the even neighbour.
 */
#include "core/text/vb_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace velbrook {
namespace {

// One table row: the number to format, the pattern given to VbFormat as a C string, and the exact
// text it must produce, which may be empty.
struct FormatCase {
    double value;
    const char* pattern;
    std::string expected;
};

// Lets gtest name a failing parameter by its call, as in VbFormat(1234.5, "#,##0"), rather than
// dumping the struct's bytes; the expected text is left out because the failure message already
// shows it.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << "VbFormat(" << c.value << ", \"" << c.pattern << "\")"; }

class VbFormatCases : public ::testing::TestWithParam<FormatCase> {};

TEST_P(VbFormatCases, Formats) {
    const auto& c = GetParam();
    EXPECT_EQ(VbFormat(c.value, c.pattern), c.expected);
}

// Comma grouping: a '0' place forces a digit, so zero prints "0". A '#' place prints nothing for
// zero, so "#,###" gives empty text and "#,###万円" gives only the suffix.
INSTANTIATE_TEST_SUITE_P(Grouping, VbFormatCases,
                         ::testing::Values(FormatCase{1234567, "#,##0", "1,234,567"}, FormatCase{0, "#,##0", "0"},
                                           FormatCase{999, "#,##0", "999"}, FormatCase{1000, "#,##0", "1,000"},
                                           FormatCase{1234.5, "#,##0", "1,235"},  // half away from zero
                                           FormatCase{-1234.5, "#,##0", "-1,235"},
                                           FormatCase{0, "#,###", ""},  // '#' shows nothing for zero
                                           FormatCase{12, "#,###", "12"}, FormatCase{123456, "#,###", "123,456"},
                                           FormatCase{1234, "#,###万円", "1,234万円"},
                                           FormatCase{0, "#,###万円", "万円"},
                                           FormatCase{12345678, "#,##0", "12,345,678"}));

INSTANTIATE_TEST_SUITE_P(
    Decimals, VbFormatCases,
    ::testing::Values(FormatCase{0.05, "0.0", "0.1"},  // rounded on the decimal value 0.05
                      FormatCase{0.15, "0.0", "0.2"},  // binary 0.1499999... still rounds up
                      FormatCase{1.25, "0.0", "1.3"}, FormatCase{-1.25, "0.0", "-1.3"}, FormatCase{2.5, "0", "3"},
                      FormatCase{3.5, "0", "4"}, FormatCase{-2.5, "0", "-3"}, FormatCase{12.3, "0.0", "12.3"},
                      FormatCase{9.96, "0.0", "10.0"}, FormatCase{0, "0.0", "0.0"},
                      FormatCase{-0.04, "0.0", "0.0"},  // no "-0.0"
                      FormatCase{1.5, "0.0000", "1.5000"}, FormatCase{0.123456, "0.0000", "0.1235"},
                      FormatCase{1.5, "0.##0", "1.500"},  // a '#' before a '0' place shows its digit
                      FormatCase{1.23456, "0.##0", "1.235"}, FormatCase{2, "0.##0", "2.000"},
                      FormatCase{1.5, "0.#0", "1.50"}, FormatCase{1.25, "0.#0", "1.25"}, FormatCase{1.5, "0.##", "1.5"},
                      FormatCase{2, "0.##", "2."}, FormatCase{0.5, "#.00", ".50"}, FormatCase{1.005, "0.00", "1.01"}));

// '0' places pad to their width, so 5 with "00" gives "05", but never cut digits, so 123 stays
// "123". A lone '#' prints every digit of a larger value, so 9900 keeps all four, and 0.4 rounds
// to zero, which '#' leaves empty.
INSTANTIATE_TEST_SUITE_P(Integers, VbFormatCases,
                         ::testing::Values(FormatCase{0, "#0", "0"}, FormatCase{7, "#0", "7"},
                                           FormatCase{123, "#0", "123"}, FormatCase{5, "00", "05"},
                                           FormatCase{123, "00", "123"}, FormatCase{0, "00", "00"},
                                           FormatCase{0.4, "#0", "0"}, FormatCase{0.5, "#0", "1"},
                                           FormatCase{0.4, "#", ""}, FormatCase{500, "#万円以下", "500万円以下"},
                                           FormatCase{9900, "#万円以下", "9900万円以下"},
                                           FormatCase{1600, "#万", "1600万"}, FormatCase{-5, "#万", "-5万"}));

// Pattern syntax beyond digits: a '0' run split by other characters spreads the digits, a
// backslash or double quotes make literals, and '%' multiplies by 100. A ';' separates the
// positive, negative and zero sections, and an empty pattern gives 1.5 as "1.5".
INSTANTIATE_TEST_SUITE_P(Literals, VbFormatCases,
                         ::testing::Values(FormatCase{1234567, "000-0000", "123-4567"}, FormatCase{5, "\\#0", "#5"},
                                           FormatCase{5, "\"No.\"0", "No.5"}, FormatCase{0.256, "0.0%", "25.6%"},
                                           FormatCase{1234567, "#,##0,", "1,235"},  // a trailing comma divides by 1000
                                           FormatCase{-5, "0;(0)", "(5)"}, FormatCase{0, "0;(0);\"zero\"", "zero"},
                                           FormatCase{5, "0;(0);\"zero\"", "5"}, FormatCase{1.5, "", "1.5"}));

// The digit count may be negative, which rounds to a power of ten: 1250 at -2 becomes 1200 and
// 1350 becomes 1400, the even hundreds. 1.005 at two places gives 1.00 here, while VbFormat(1.005,
// "0.00") above gives "1.01".
TEST(RoundHalfEven, TiesGoToTheEvenNeighbour) {
    struct Case {
        double value;
        int digits;
        double expected;
    };
    const Case cases[] = {
        {2.5, 0, 2},      {3.5, 0, 4},      {0.5, 0, 0},       {1.5, 0, 2},      {-2.5, 0, -2},    {-3.5, 0, -4},
        {2.4, 0, 2},      {2.6, 0, 3},      {1234.5, 0, 1234}, {0.125, 2, 0.12}, {0.135, 2, 0.14}, {1.005, 2, 1.00},
        {1.015, 2, 1.02}, {1250, -2, 1200}, {1350, -2, 1400},  {0, 0, 0},        {0.04, 1, 0.0},   {99.95, 1, 100.0},
    };
    for (const Case& c : cases) {
        // EXPECT_DOUBLE_EQ tolerates a few units in the last place, so a result such as 0.12 need
        // not match bit for bit; the message names the failing value and digit count.
        EXPECT_DOUBLE_EQ(RoundHalfEven(c.value, c.digits), c.expected) << c.value << " to " << c.digits;
    }
}

// Non-finite input gives empty text whatever the pattern, never "nan" or "inf".
TEST(VbFormat, NonFiniteValueGivesEmptyText) {
    EXPECT_EQ(VbFormat(std::nan(""), "0.0"), "");
    EXPECT_EQ(VbFormat(HUGE_VAL, "#,##0"), "");
}

}  // namespace
}  // namespace velbrook
