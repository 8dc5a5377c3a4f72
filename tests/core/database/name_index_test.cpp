// The name search: folding of widths and kana, partial matches, the order of the list.

#include "core/database/name_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velbrook {
namespace {

TEST(NameSearch, FoldsWidthKanaCaseAndSpaces) {
    struct Case {
        const char* text;
        const char* folded;
    };
    const Case cases[] = {
        {"ｷﾀｻﾝﾌﾞﾗｯｸ", "キタサンブラック"},          // half-width kana with a voiced mark
        {"きたさんぶらっく", "キタサンブラック"},   // hiragana
        {"キタサン ブラック", "キタサンブラック"},  // a narrow space
        {"武　豊", "武豊"},                         // a wide space
        {"abc", "ＡＢＣ"},
        {"ＡｂＣ", "ＡＢＣ"},
        {"ﾊﾟﾝｻｰ", "パンサー"},  // semi-voiced mark, long vowel
        {"12", "１２"},
    };
    for (const Case& c : cases) EXPECT_EQ(FoldForSearch(c.text), c.folded) << c.text;
}

NameIndex sample() {
    NameIndex index;
    index.add(NameKind::Horse, "2019100001", "キタサンブラック", "201712240511");
    index.add(NameKind::Horse, "2020100002", "サトノキタサン", "202612130611");
    index.add(NameKind::Horse, "2020100003", "ドウデュース", "202612130611");
    index.add(NameKind::Jockey, "01234", "北村宏", "202612130612", "ｷﾀﾑﾗ ﾋﾛｼ");
    index.add(NameKind::Trainer, "05678", "清水久", "202612130611", "ｼﾐｽﾞ ﾋｻｼ");
    index.add(NameKind::Owner, "100001", "キタサン商事", "202612130611");
    // A later run of the first horse moves its latest race; an earlier one does not.
    index.add(NameKind::Horse, "2019100001", "キタサンブラック", "201812230611");
    index.add(NameKind::Horse, "2019100001", "キタサンブラック", "201601010101");
    // Nobody: a blank or zero code.
    index.add(NameKind::Jockey, "00000", "キタ", "202612130611");
    index.add(NameKind::Horse, "", "キタ", "202612130611");
    index.finish();
    return index;
}

std::vector<std::string> codes(const std::vector<const NameEntry*>& found) {
    std::vector<std::string> out;
    for (const NameEntry* e : found) out.push_back(e->code);
    return out;
}

TEST(NameSearch, PartOfANameInAnyWidthOrKanaFindsEveryKindInOrder) {
    const NameIndex index = sample();
    EXPECT_EQ(index.size(), 6u);
    // Horses (a name starting with the text first, then by latest race), then jockeys (by kana),
    // then owners.
    const std::vector<std::string> want{"2019100001", "2020100002", "01234", "100001"};
    for (const char* text : {"きた", "ｷﾀ", "キタ", "ｷ ﾀ"}) EXPECT_EQ(codes(index.Find(text)), want) << text;
    EXPECT_EQ(codes(index.Find("ﾌﾞﾗｯｸ")), std::vector<std::string>{"2019100001"});
    EXPECT_EQ(codes(index.Find("しみず")), std::vector<std::string>{"05678"});  // the trainer's reading
    EXPECT_TRUE(index.Find("ディープ").empty());
    EXPECT_TRUE(index.Find("  ").empty());
    EXPECT_EQ(codes(index.Find("キタ", 2)), (std::vector<std::string>{"2019100001", "2020100002"}));
}

TEST(NameSearch, EntriesKeepTheLatestRaceAndTheListShowsIt) {
    const NameIndex index = sample();
    const auto found = index.Find("キタサンブラック");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->latestRace, "201812230611");
    const Grid g = NameSearchGrid(found);
    ASSERT_EQ(g.rowCount(), 1u);
    EXPECT_EQ(g.cell(0, 0).text, "馬");
    EXPECT_EQ(g.cell(0, 1).text, "キタサンブラック");
    EXPECT_EQ(g.cell(0, 2).text, "2018/12/23 中山11R");
    EXPECT_EQ(g.cell(0, 3).text, "2019100001");
    EXPECT_EQ(RaceKeyText(""), "");
    EXPECT_EQ(RaceKeyText("2026121306xx"), "");
}

}  // namespace
}  // namespace velbrook
