/*
 * Tests the helpers that measure and cut text by CP932 byte width rather than by characters, so
 * that fixed-width columns line up once encoded. Widths are checked against encodeCp932 for every
 * character in the basic plane. Cuts that split a double-byte character turn into spaces, so the
 * width is kept. Pure formatting helpers are covered too: sorted keys, combinations, rest
 * intervals between runs, and leading numbers.
 */
#include "core/text/fixed_width.h"

#include <gtest/gtest.h>

#include <string>

#include "core/text/cp932.h"

namespace velbrook {
namespace {

TEST(SjisWidth, CountsCp932Bytes) {
    EXPECT_EQ(SjisLen(""), 0);
    EXPECT_EQ(SjisLen("ABC"), 3);
    // Each kanji counts as two bytes, so four of them give 8.
    EXPECT_EQ(SjisLen("東京優駿"), 8);
    EXPECT_EQ(SjisLen("ﾄﾘｹｼ"), 4);  // half-width katakana are one byte each
    EXPECT_EQ(SjisLen("G1東京"), 6);
}

TEST(SjisMid, TakesByteRanges) {
    struct Case {
        std::string text;
        int start;
        int length;
        std::string expected;
    };
    // Start is 1-based and counts bytes. Start 3 with length 4 in an 8-byte string takes bytes 3
    // to 6, the second and third characters. Start 0, a start past the end, or length 0 gives an
    // empty string.
    const Case cases[] = {
        {"東京優駿", 3, 4, "京優"}, {"東京優駿", 1, 100, "東京優駿"},
        {"AB東京", 2, 3, "B東"},    {"ﾄﾘｹｼ東", 3, 2, "ｹｼ"},
        {"東京", 5, 2, ""},         {"東京", 0, 2, ""},
        {"東京", 1, 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SjisMid(c.text, c.start, c.length), c.expected) << c.text << " " << c.start << " " << c.length;
    }
}

TEST(SjisMid, CutCharactersBecomeSpacesAndKeepTheWidth) {
    // A byte-level cut inside a double-byte character must not decode to a wrong character.
    EXPECT_EQ(SjisMid("東京", 1, 3), "東 ");
    EXPECT_EQ(SjisMid("東京", 2, 3), " 京");
    EXPECT_EQ(SjisMid("東京", 2, 2), "  ");
    EXPECT_EQ(SjisMid("東", 2, 5), " ");
    EXPECT_EQ(SjisMid("A東B", 3, 1), " ");
    // The text is 10 bytes and the width is 5: two characters fill 4 bytes, and the half character
    // in the fifth byte becomes a space.
    EXPECT_EQ(FixLeft("ダービー馬", 5), "ダー ");
    EXPECT_EQ(SjisLen(FixRight("東京優駿", 3)), 3);
}

TEST(SjisMid, CharactersWithoutCp932FormBecomeQuestionMarks) {
    // As the encoder writes them: one byte each.
    EXPECT_EQ(SjisLen("A\U0001F40EB"), 3);
    // The emoji counts as one byte, '?', so bytes 2 to 5 are "?", "B" and the two bytes of the
    // kanji.
    EXPECT_EQ(SjisMid("A\U0001F40EB東", 2, 4), "?B東");
    EXPECT_EQ(SjisMid("\xEF\xBF\xBD東", 1, 3), "?東");
    EXPECT_EQ(SjisLen("x\xE3\x81"), 2);  // broken UTF-8 at the end
}

TEST(SjisLen, AgreesWithTheEncoderForEveryCharacter) {
    std::string ch;
    int mismatches = 0;
    // UTF-8 is built by hand for each basic-plane code point from 0x80, skipping surrogates: two
    // bytes below 0x800, three above.
    for (char32_t cp = 0x80; cp < 0x10000; ++cp) {
        if (cp >= 0xD800 && cp < 0xE000) continue;
        ch.clear();
        if (cp < 0x800) {
            ch += static_cast<char>(0xC0 | (cp >> 6));
        } else {
            ch += static_cast<char>(0xE0 | (cp >> 12));
            ch += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        }
        ch += static_cast<char>(0x80 | (cp & 0x3F));
        const int expected = static_cast<int>(encodeCp932(ch).size());
        if (SjisLen(ch) != expected && ++mismatches < 5) {
            ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(cp) << " width " << SjisLen(ch)
                          << " but encoded as " << expected << " bytes";
        }
        // A character that encodes to two bytes, taken whole with SjisMid, must equal its own
        // CP932 round trip.
        if (expected == 2) {
            EXPECT_EQ(SjisMid(ch, 1, 2), decodeCp932(encodeCp932(ch)));
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(FixWidth, PadsTrimsAndCuts) {
    struct Case {
        const char* what;
        std::string (*fn)(std::string_view, int);
        std::string value;
        int width;
        std::string expected;
    };
    // FixLeft trims spaces first, including the full-width space, then pads or cuts at the right.
    // FixRight pads in front but, when the text is too long, keeps its start. FixNumber
    // right-aligns the numeric value without leading zeros or trailing fraction zeros, and treats
    // blank or non-numeric text as 0.
    const Case cases[] = {
        {"left pads", FixLeft, "AB", 5, "AB   "},
        {"left trims first", FixLeft, "  AB  ", 4, "AB  "},
        {"left empty", FixLeft, "   ", 3, "   "},
        {"left japanese counts bytes", FixLeft, "東京", 6, "東京  "},
        {"left keeps first bytes", FixLeft, "東京優駿記念", 6, "東京優"},  // 12 bytes cut to 6
        {"left full width space trimmed", FixLeft, "\xE3\x80\x80東\xE3\x80\x80", 4, "東  "},
        {"right pads in front", FixRight, "AB", 5, "   AB"},
        {"right japanese", FixRight, "東京", 5, " 東京"},
        {"right too long keeps start", FixRight, "東京優駿", 4, "東京"},
        {"number drops zeros", FixNumber, "007", 3, "  7"},
        {"number blank is zero", FixNumber, "   ", 3, "  0"},
        {"number not a number is zero", FixNumber, "ab", 2, " 0"},
        {"number keeps fraction", FixNumber, "012.50", 5, " 12.5"},
        {"number leading spaces", FixNumber, "  42", 4, "  42"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.fn(c.value, c.width), c.expected) << c.what;
    }
}

TEST(FixWidth, TenByteJapaneseTextCutToSix) {
    const std::string text = "ダービー馬";  // five double-byte characters
    ASSERT_EQ(SjisLen(text), 10);
    // A width of 6 ends exactly between characters, so no space is needed.
    EXPECT_EQ(FixLeft(text, 6), "ダービ");
    EXPECT_EQ(SjisLen(FixLeft(text, 6)), 6);
}

TEST(SortedKey3, AscendingTwoDigitNumbers) {
    // The three numbers are sorted ascending and each is written as two digits: 12, 3, 7 gives 03,
    // 07, 12.
    EXPECT_EQ(SortedKey3(12, 3, 7), "030712");
    EXPECT_EQ(SortedKey3(5, 5, 1), "010505");
    EXPECT_EQ(SortedKey3(18, 17, 16), "161718");
    EXPECT_EQ(SortedKey3(1, 2, 3), "010203");
}

TEST(Combinations, PairAndTrioTexts) {
    // The two numbers are ordered and each is right-aligned to two characters around a '-'; a
    // zero, empty or non-numeric part gives an empty string.
    EXPECT_EQ(PairText("6", "3"), " 3- 6");
    EXPECT_EQ(PairText("03", "12"), " 3-12");
    EXPECT_EQ(PairText(" 7", "7"), " 7- 7");
    EXPECT_EQ(PairText("0", "3"), "");
    EXPECT_EQ(PairText("3", ""), "");
    EXPECT_EQ(PairText("x", "3"), "");
    EXPECT_EQ(PairText("3a", "4"), "");

    EXPECT_EQ(TrioText("12", "3", "7"), " 3- 7-12");
    EXPECT_EQ(TrioText("18", "10", "2"), " 2-10-18");
    EXPECT_EQ(TrioText("3", "0", "5"), "");
    EXPECT_EQ(TrioText("3", "5", ""), "");
    EXPECT_EQ(TrioText("3", "?", "5"), "");
}

TEST(IntervalText, RestBetweenRuns) {
    struct Case {
        const char* earlier;
        const char* later;
        std::string expected;
    };
    // Traced from the cases with w = days / 7: below 7 days the result is the first text; w of 1
    // or 2 shows 1週; w of 3 to 5 shows w - 1 weeks; from w = 6, months are (w - 1) / 4.35 rounded
    // to the nearest. Wrong order, a malformed date or an impossible date gives empty.
    const Case cases[] = {
        {"20240106", "20240106", "連闘"},    {"20240106", "20240112", "連闘"},  // 6 days, no whole week
        {"20240106", "20240113", "1週"},                                        // 7 days
        {"20240106", "20240120", "1週"},                                        // 14 days: w = 2 shows one week off
        {"20240106", "20240127", "2週"},                                        // 21 days
        {"20240106", "20240210", "4週"},                                        // 35 days: w = 5
        {"20240106", "20240217", "1ヶ月"},                                      // 42 days: w = 6, 5 / 4.35 = 1.15
        {"20240106", "20240224", "1ヶ月"},                                      // w = 7, 6 / 4.35 = 1.38
        {"20240106", "20240302", "2ヶ月"},                                      // w = 8, 7 / 4.35 = 1.61
        {"2023/12/30", "2024/01/06", "1週"},                                    // across the year, slash form
        {"20230101", "20240101", "12ヶ月"},                                     // 365 days: w = 52, 51 / 4.35 = 11.72
        {"20240228", "20240306", "1週"},                                        // across a leap day: 7 days
        {"20240113", "20240106", ""},                                           // wrong order
        {"2024010", "20240106", ""},         {"20240230", "20240306", ""},     {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IntervalText(c.earlier, c.later), c.expected) << c.earlier << " -> " << c.later;
    }
}

TEST(LeadingNumber, ReadsLikeVal) {
    // Leading spaces are skipped and a sign and decimal point are read; reading stops at the first
    // other character, and 0 is returned when no number starts the text.
    EXPECT_EQ(LeadingNumber("  12ab"), 12);
    EXPECT_EQ(LeadingNumber("-3.5"), -3.5);
    EXPECT_EQ(LeadingNumber("abc"), 0);
    EXPECT_EQ(LeadingNumber(""), 0);
}

}  // namespace
}  // namespace velbrook
