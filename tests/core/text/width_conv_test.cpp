#include "core/text/width_conv.h"

#include <gtest/gtest.h>

#include <string>

namespace velbrook {
namespace {

struct WidthCase {
    std::string narrow;
    std::string wide;
};

void PrintTo(const WidthCase& c, std::ostream* os) { *os << c.narrow << " <-> " << c.wide; }

// Pairs that convert both ways exactly.
class WidthRoundTrip : public ::testing::TestWithParam<WidthCase> {};

TEST_P(WidthRoundTrip, ConvertsBothWays) {
    const auto& c = GetParam();
    EXPECT_EQ(ToWide(c.narrow), c.wide);
    EXPECT_EQ(ToNarrow(c.wide), c.narrow);
    EXPECT_EQ(ToNarrow(ToWide(c.narrow)), c.narrow);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, WidthRoundTrip,
    ::testing::Values(WidthCase{"500", "５００"}, WidthCase{"Az", "Ａｚ"}, WidthCase{"G1 !~", "Ｇ１\u3000！～"},
                      WidthCase{"#$%&()*+,-./:;<=>?@[]^_`{|}",
                                "＃＄％＆（）＊＋，－．／：；＜＝＞？＠［］＾＿｀｛｜｝"},
                      WidthCase{"ｶﾞ", "ガ"}, WidthCase{"ﾊﾟ", "パ"}, WidthCase{"ｳﾞ", "ヴ"}, WidthCase{"ﾊﾞ", "バ"},
                      WidthCase{"ﾄﾞ", "ド"}, WidthCase{"ﾂﾞ", "ヅ"}, WidthCase{"ﾁﾞ", "ヂ"}, WidthCase{"ﾎﾟ", "ポ"},
                      WidthCase{"ｵｰﾌﾟﾝ", "オープン"}, WidthCase{"ﾄﾘｹｼ", "トリケシ"}, WidthCase{"ｾﾝ", "セン"},
                      WidthCase{"ｧｨｩｪｫｬｭｮｯｦﾝ", "ァィゥェォャュョッヲン"}, WidthCase{"｡｢｣､･", "。「」、・"},
                      WidthCase{"ﾞﾟ", "゛゜"},  // lone marks have their own full-width forms
                      WidthCase{"ｼﾝﾊﾞ 3", "シンバ\u3000３"}));

TEST(WidthConversion, MarksCombineOnlyWhereAFormExists) {
    EXPECT_EQ(ToWide("ｱﾞ"), "ア゛");   // no voiced ア
    EXPECT_EQ(ToWide("ｶﾟ"), "カ゜");   // no semi-voiced カ
    EXPECT_EQ(ToWide("ﾞｶ"), "゛カ");   // a mark before the kana stays a mark
    EXPECT_EQ(ToWide("ﾊﾞﾟ"), "バ゜");  // one mark per kana
    EXPECT_EQ(ToWide("ﾜﾞ"), "ワ゛");   // ヷ has no Shift-JIS code, so it is not formed
}

TEST(WidthConversion, CharactersWithoutCounterpartAreKept) {
    EXPECT_EQ(ToWide("東京ダート芝"), "東京ダート芝");
    EXPECT_EQ(ToWide("ひらがな①"), "ひらがな①");
    EXPECT_EQ(ToNarrow("東京ひらがなヶヵヰヱヮ"), "東京ひらがなヶヵヰヱヮ");
    EXPECT_EQ(ToNarrow("1a "), "1a ");
    EXPECT_EQ(ToWide(""), "");
    EXPECT_EQ(ToNarrow(""), "");
}

TEST(WidthConversion, MixedText) {
    EXPECT_EQ(ToWide("1600万円以下"), "１６００万円以下");
    EXPECT_EQ(ToNarrow("１億円以下"), "1億円以下");
    EXPECT_EQ(ToNarrow("サラ系３歳上"), "ｻﾗ系3歳上");
    EXPECT_EQ(ToNarrow("ガイド"), "ｶﾞｲﾄﾞ");
}

TEST(WidthConversion, BrokenBytesPassThrough) {
    const std::string broken = "A\xE3\x81";  // a cut-off three-byte sequence
    EXPECT_EQ(ToWide(broken), "Ａ\xE3\x81");
    EXPECT_EQ(ToNarrow("Ａ\xFF"), "A\xFF");
}

}  // namespace
}  // namespace velbrook
