#include "core/text/cp932.h"

#include <gtest/gtest.h>

namespace velbrook {
namespace {

struct CodecCase {
    const char* name;
    std::string cp932;
    std::string utf8;
};

class Cp932RoundTrip : public ::testing::TestWithParam<CodecCase> {};

TEST_P(Cp932RoundTrip, DecodesAndEncodesBack) {
    const auto& c = GetParam();
    EXPECT_EQ(decodeCp932(c.cp932), c.utf8);
    EXPECT_EQ(encodeCp932(c.utf8), c.cp932);
}

INSTANTIATE_TEST_SUITE_P(Characters, Cp932RoundTrip,
                         ::testing::Values(CodecCase{"ascii", "RA1 2024", "RA1 2024"},
                                           CodecCase{"kanji", "\x93\x8C\x8B\x9E", "東京"},
                                           CodecCase{"halfwidth_katakana", "\xC4\xD8\xB9\xBC", "ﾄﾘｹｼ"},
                                           CodecCase{"nec_circled_one_and_twenty", "\x87\x40\x87\x53", "①⑳"},
                                           CodecCase{"nec_roman_numeral", "\x87\x54", "Ⅰ"},
                                           CodecCase{"ibm_extension", "\xFA\xB1", "﨑"},
                                           CodecCase{"ideographic_space", "\x81\x40", "\xE3\x80\x80"},
                                           CodecCase{"wave_dash_is_fullwidth_tilde", "\x81\x60", "～"},
                                           CodecCase{"backslash_stays_backslash", "a\\b", "a\\b"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Cp932Decode, UndecodableBytesBecomeReplacementCharacters) {
    // 0x80 and 0xFD are not CP932; a lead byte cut off at the end is not a character either.
    EXPECT_EQ(decodeCp932("A\x80"
                          "B"),
              "A\xEF\xBF\xBD"
              "B");
    EXPECT_EQ(decodeCp932("\xFD\xFE"), "\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(decodeCp932("\x93\x8C\x93"), "東\xEF\xBF\xBD");
}

TEST(Cp932Decode, AppendsToExistingText) {
    std::string out = "x";
    decodeCp932Into("\x93\x8C", out);
    decodeCp932Into("y", out);
    EXPECT_EQ(out, "x東y");
}

TEST(Cp932Encode, CharactersWithoutCp932FormBecomeQuestionMarks) {
    EXPECT_EQ(encodeCp932("a😀b"), "a?b");
    EXPECT_EQ(encodeCp932("a\xE3\x81"), "a?");  // UTF-8 cut off in the middle of a character
}

}  // namespace
}  // namespace velbrook
