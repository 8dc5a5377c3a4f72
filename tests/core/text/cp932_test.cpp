/*
 * Tests the CP932 codec in decodeCp932, decodeCp932Into and encodeCp932. Fixed character pairs are
 * run in both directions. Decoding is checked against the system iconv converter, with a
 * replacement character for each bad byte, over every single byte and every byte pair, and over
 * random garbled records. Encoding turns characters with no CP932 form into question marks.
 */
#include "core/text/cp932.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
#include <random>

namespace velbrook {
namespace {

struct CodecCase {
    const char* name;
    std::string cp932;
    std::string utf8;
};

// Each case is decoded one way and encoded back the other, so the mapping must hold in both
// directions.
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
    // A lead byte cut off at the end of the input yields a single replacement character.
    EXPECT_EQ(decodeCp932("\x93\x8C\x93"), "東\xEF\xBF\xBD");
}

// The system converter, byte by byte as the decoder documents it: what the decoder must agree with.
std::string referenceDecode(std::string_view bytes) {
    iconv_t cd = iconv_open("UTF-8", "CP932");
    // No input byte produces more than three UTF-8 bytes, whether it is decoded or replaced, so
    // three bytes per input byte plus one is enough room.
    std::string out(bytes.size() * 3 + 1, '\0');
    char* src = const_cast<char*>(bytes.data());
    size_t srcLeft = bytes.size();
    char* dst = out.data();
    size_t dstLeft = out.size();
    while (srcLeft > 0) {
        // A full conversion ends the loop; any error other than a bad or incomplete sequence also
        // stops it.
        if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<size_t>(-1)) break;
        if (errno != EILSEQ && errno != EINVAL) break;
        // On a bad sequence, one replacement is written and exactly one byte is skipped, so the
        // byte after a bad lead byte is tried again on its own.
        for (char r : std::string_view("\xEF\xBF\xBD")) *dst++ = r;
        dstLeft -= 3;
        ++src;
        --srcLeft;
        // Resetting the conversion state keeps any partial sequence from carrying over past the
        // skipped byte.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    // The string is trimmed to the bytes actually written.
    out.resize(static_cast<size_t>(dst - out.data()));
    return out;
}

TEST(Cp932Decode, AgreesWithTheSystemConverterOnEveryByteAndPair) {
    int mismatches = 0;
    // Covers all 256 single bytes and all 65536 pairs.
    for (int a = 0; a < 0x100; ++a) {
        const std::string one(1, static_cast<char>(a));
        if (decodeCp932(one) != referenceDecode(one)) ++mismatches;
        for (int b = 0; b < 0x100; ++b) {
            // a trailing ASCII byte shows whether a bad pair swallowed it
            const std::string two{static_cast<char>(a), static_cast<char>(b), 'x'};
            const std::string got = decodeCp932(two);
            const std::string want = referenceDecode(two);
            // Every mismatch is counted, but only the first five are printed to keep the output
            // short.
            if (got != want && ++mismatches <= 5) ADD_FAILURE() << std::hex << a << " " << b;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(Cp932Decode, AgreesWithTheSystemConverterOnGarbledRecords) {
    // Random bytes, weighted towards lead bytes so that cut and broken pairs are frequent.
    std::mt19937 random(20261213);
    std::uniform_int_distribution<int> byte(0, 255), pick(0, 3);
    for (int k = 0; k < 2000; ++k) {
        // Lengths cycle through 0 to 60, which includes the empty string.
        std::string bytes(static_cast<size_t>(k % 61), '\0');
        // About one byte in four is drawn from 0x81 to 0x9F.
        for (char& c : bytes) c = static_cast<char>(pick(random) == 0 ? 0x81 + byte(random) % 0x1F : byte(random));
        ASSERT_EQ(decodeCp932(bytes), referenceDecode(bytes)) << k;
    }
}

TEST(Cp932Decode, AppendsToExistingText) {
    std::string out = "x";
    // decodeCp932Into appends to the existing string rather than replacing it.
    decodeCp932Into("\x93\x8C", out);
    decodeCp932Into("y", out);
    EXPECT_EQ(out, "x東y");
}

TEST(Cp932Encode, CharactersWithoutCp932FormBecomeQuestionMarks) {
    // A character with no CP932 form becomes a single '?', however many UTF-8 bytes it takes.
    EXPECT_EQ(encodeCp932("a😀b"), "a?b");
    EXPECT_EQ(encodeCp932("a\xE3\x81"), "a?");  // UTF-8 cut off in the middle of a character
}

}  // namespace
}  // namespace velbrook
