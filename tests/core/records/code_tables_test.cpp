/*
 * Drives the code-to-text lookup functions through one parameterized test: each case names a
 * table, points at its function and gives a code with the text it must produce. Every lookup takes
 * a string_view and returns a string, so a single test body covers them all, grouped into suites
 * by table family. Unknown codes, blanks and codes of the wrong width give empty text, except
 * where a table returns its own fallback text.
 */
#include "core/records/code_tables.h"

#include <gtest/gtest.h>

#include <string>

namespace velbrook {
namespace {

using Table = std::string (*)(std::string_view);

// The table name is used only for printing; fn does the lookup.
struct CodeCase {
    const char* table;
    Table fn;
    std::string code;
    std::string text;
};

// googletest finds this PrintTo by argument-dependent lookup and shows a case as BabaName('05')
// rather than raw bytes.
void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.table << "('" << c.code << "')"; }

// TestWithParam feeds each CodeCase from the suites below into TranslatesCode.
class CodeTable : public ::testing::TestWithParam<CodeCase> {};

TEST_P(CodeTable, TranslatesCode) {
    const auto& c = GetParam();
    EXPECT_EQ(c.fn(c.code), c.text);
}

// Venue codes are two characters and may include letters; a one-character or blank code matches
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Baba, CodeTable,
    ::testing::Values(CodeCase{"BabaName", BabaName, "05", "東京"}, CodeCase{"BabaName", BabaName, "01", "札幌"},
                      CodeCase{"BabaName", BabaName, "10", "小倉"}, CodeCase{"BabaName", BabaName, "32", "岩見沢"},
                      CodeCase{"BabaName", BabaName, "61", "※中京"}, CodeCase{"BabaName", BabaName, "I4", "チェスロ"},
                      CodeCase{"BabaName", BabaName, "M4", "墺太利"},
                      // Listed as empty, a gap in the numbering, an unknown code, a wrong width.
                      CodeCase{"BabaName", BabaName, "00", ""}, CodeCase{"BabaName", BabaName, "C4", ""},
                      CodeCase{"BabaName", BabaName, "G8", ""}, CodeCase{"BabaName", BabaName, "11", ""},
                      CodeCase{"BabaName", BabaName, "99", ""}, CodeCase{"BabaName", BabaName, "5", ""},
                      CodeCase{"BabaName", BabaName, "  ", ""}));

// KigoName reads up to three characters, each adding its own part in order. In B2Z the 2 adds its
// part after B's, and the unknown Z adds nothing, while M alone gives only the first part.
INSTANTIATE_TEST_SUITE_P(Kigo, CodeTable,
                         ::testing::Values(CodeCase{"KigoName", KigoName, "A00", "(混合)"},
                                           CodeCase{"KigoName", KigoName, "N23", "(国際)牝[指定]"},
                                           CodeCase{"KigoName", KigoName, "X10", "牡"},
                                           CodeCase{"KigoName", KigoName, "000", ""},
                                           CodeCase{"KigoName", KigoName, "L34", "(市)(抽) 関東配付馬牡・ｾﾝ(特指)"},
                                           // An unknown third character adds nothing after the second part.
                                           CodeCase{"KigoName", KigoName, "B2Z", "(父)牝"},
                                           CodeCase{"KigoName", KigoName, "M", "九州産馬"},
                                           CodeCase{"KigoName", KigoName, "", ""}));

// JokenText writes the code times 100 in full-width digits followed by 万円以下, so 005 gives ５００ and
// 099 gives ９９００; 100 switches to the 億 form. An unlisted 123 reads 不明 here but empty from
// JokenClass, whose 016 gives the half-width 1600万.
INSTANTIATE_TEST_SUITE_P(
    Joken, CodeTable,
    ::testing::Values(
        CodeCase{"JokenText", JokenText, "005", "５００万円以下"},
        CodeCase{"JokenText", JokenText, "001", "１００万円以下"},
        CodeCase{"JokenText", JokenText, "099", "９９００万円以下"},
        CodeCase{"JokenText", JokenText, "100", "１億円以下"}, CodeCase{"JokenText", JokenText, "701", "新馬"},
        CodeCase{"JokenText", JokenText, "702", "未出走"}, CodeCase{"JokenText", JokenText, "703", "未勝利"},
        CodeCase{"JokenText", JokenText, "999", "オープン"}, CodeCase{"JokenText", JokenText, "123", "不明"},
        CodeCase{"JokenText", JokenText, "000", ""}, CodeCase{"JokenText", JokenText, "   ", ""},
        CodeCase{"JokenText", JokenText, "", ""}, CodeCase{"JokenClass", JokenClass, "016", "1600万"},
        CodeCase{"JokenClass", JokenClass, "005", "500万"}, CodeCase{"JokenClass", JokenClass, "100", "１億円"},
        CodeCase{"JokenClass", JokenClass, "703", "未勝利"}, CodeCase{"JokenClass", JokenClass, "999", "ｵｰﾌﾟﾝ"},
        CodeCase{"JokenClass", JokenClass, "123", ""}, CodeCase{"JokenClass", JokenClass, "000", ""},
        CodeCase{"JokenClass", JokenClass, "   ", ""}));

// Each track code has a full name plus separate lookups for its short form, its direction and its
// inner/outer part. A code can be known to one lookup and empty in another, as 17 is for
// TrackUchiSotoName.
INSTANTIATE_TEST_SUITE_P(Track, CodeTable,
                         ::testing::Values(CodeCase{"TrackName", TrackName, "10", "芝 直線"},
                                           CodeCase{"TrackName", TrackName, "18", "芝 右外回り"},
                                           CodeCase{"TrackName", TrackName, "52", "障害 芝 -> ダート"},
                                           CodeCase{"TrackName", TrackName, "30", ""},
                                           CodeCase{"TrackRyakuName", TrackRyakuName, "23", "ダ"},
                                           CodeCase{"TrackRyakuName", TrackRyakuName, "27", "サ"},
                                           CodeCase{"TrackRyakuName", TrackRyakuName, "59", "障"},
                                           CodeCase{"TrackRLName", TrackRLName, "29", "直"},
                                           CodeCase{"TrackRLName", TrackRLName, "53", "左"},
                                           CodeCase{"TrackRLName", TrackRLName, "54", ""},
                                           CodeCase{"TrackUchiSotoName", TrackUchiSotoName, "14", "外内"},
                                           CodeCase{"TrackUchiSotoName", TrackUchiSotoName, "57", "内外"},
                                           CodeCase{"TrackUchiSotoName", TrackUchiSotoName, "17", ""},
                                           CodeCase{"TrackUchiSotoName", TrackUchiSotoName, "99", ""}));

// One abnormality code yields a short name, a one-character mark and a long text from three
// lookups; 0 and 8 have no text.
INSTANTIATE_TEST_SUITE_P(
    Ijo, CodeTable,
    ::testing::Values(CodeCase{"IjoName", IjoName, "1", "取消"}, CodeCase{"IjoMark", IjoMark, "1", "消"},
                      CodeCase{"IjoLong", IjoLong, "1", "出走取消"}, CodeCase{"IjoName", IjoName, "3", "競除"},
                      CodeCase{"IjoMark", IjoMark, "3", "除"}, CodeCase{"IjoLong", IjoLong, "6", "落馬再騎乗"},
                      CodeCase{"IjoName", IjoName, "0", ""}, CodeCase{"IjoLong", IjoLong, "8", ""}));

// Margin codes are exactly three characters, with spaces significant, so 12 without its leading
// space finds nothing, and three blanks are empty too.
INSTANTIATE_TEST_SUITE_P(Chakusa, CodeTable,
                         ::testing::Values(CodeCase{"ChakusaName", ChakusaName, " 12", "1/2馬身"},
                                           CodeCase{"ChakusaName", ChakusaName, "134", "1 3/4馬身"},
                                           CodeCase{"ChakusaName", ChakusaName, "Z  ", "10馬身"},
                                           CodeCase{"ChakusaName", ChakusaName, "H  ", "ハナ"},
                                           // Spaces are part of the code.
                                           CodeCase{"ChakusaName", ChakusaName, "12", ""},
                                           CodeCase{"ChakusaName", ChakusaName, "1", ""},
                                           CodeCase{"ChakusaName", ChakusaName, "   ", ""}));

// Single-field tables map one or two characters. Codes beyond a table's range, such as weekday 9,
// sex 0 or apprentice 4, give empty text.
INSTANTIATE_TEST_SUITE_P(
    Single, CodeTable,
    ::testing::Values(
        CodeCase{"YoubiName", YoubiName, "3", "祝"}, CodeCase{"YoubiName", YoubiName, "8", "金"},
        CodeCase{"YoubiName", YoubiName, "9", ""}, CodeCase{"GradeName", GradeName, "A", "G1"},
        CodeCase{"GradeName", GradeName, "E", "特別"}, CodeCase{"GradeName", GradeName, "H", "J3"},
        CodeCase{"GradeName", GradeName, " ", ""}, CodeCase{"SyubetuName", SyubetuName, "13", "サラ系３歳上"},
        CodeCase{"SyubetuName", SyubetuName, "19", "障害４歳上"}, CodeCase{"SyubetuName", SyubetuName, "15", ""},
        CodeCase{"JyuryoName", JyuryoName, "1", "ハンデ"}, CodeCase{"BabaJotaiName", BabaJotaiName, "2", "稍"},
        CodeCase{"TenkoName", TenkoName, "4", "小雨"}, CodeCase{"TenkoName", TenkoName, "7", ""},
        CodeCase{"HinsyuName", HinsyuName, "5", "アングロアラブ"}, CodeCase{"SexName", SexName, "3", "ｾﾝ"},
        CodeCase{"SexName", SexName, "0", ""}, CodeCase{"KeiroName", KeiroName, "11", "白毛"},
        CodeCase{"KeiroName", KeiroName, "1", ""}, CodeCase{"UmaKigoName", UmaKigoName, "12", "(父)(市)(地)"},
        CodeCase{"UmaKigoName", UmaKigoName, "41", "(父)(外)[地]"}, CodeCase{"UmaKigoName", UmaKigoName, "13", ""},
        CodeCase{"TozaiName", TozaiName, "3", "招"}, CodeCase{"SyozokuName", SyozokuName, "2", "栗"},
        CodeCase{"MinaraiMark", MinaraiMark, "3", "▲"}, CodeCase{"MinaraiMark", MinaraiMark, "4", ""}));

}  // namespace
}  // namespace velbrook
