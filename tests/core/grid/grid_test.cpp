#include "core/grid/grid.h"

#include <gtest/gtest.h>

namespace velbrook {
namespace {

TEST(Grid, RowsTakeTheColumnCountAndIgnoreExtraTexts) {
    Grid g({{"馬番", 450, Align::Right}, {"馬名", 2400, Align::Left}});
    g.addRow({"1", "ベルスター", "extra"});
    g.addRow({"2"});
    ASSERT_EQ(g.rowCount(), 2u);
    EXPECT_EQ(g.text(0, 1), "ベルスター");
    EXPECT_EQ(g.text(1, 1), "");
    EXPECT_THROW(g.cell(0, 2), std::out_of_range);
}

TEST(Grid, SortKeepsEqualKeysInOrderAndMovesWholeRows) {
    Grid g({{"a"}, {"b"}});
    g.addRow({"2", "x"});
    g.addRow({"1", "y"});
    g.addRow({"2", "z"});
    g.cell(2, 1).back = 0xFFC0C0;
    g.sortByText(0, false);
    EXPECT_EQ(g.text(0, 1), "y");
    EXPECT_EQ(g.text(1, 1), "x");
    EXPECT_EQ(g.text(2, 1), "z");
    EXPECT_EQ(g.cell(2, 1).back, Rgb{0xFFC0C0});
    g.sortByText(0, true);
    EXPECT_EQ(g.text(0, 1), "x");
    EXPECT_EQ(g.text(2, 1), "y");
}

TEST(Grid, TwipsBecomePixelsAtFifteenEach) {
    EXPECT_EQ(twipsToPixels(1500), 100);
    EXPECT_EQ(twipsToPixels(255), 17);
    EXPECT_EQ(twipsToPixels(0), 0);
}

}  // namespace
}  // namespace velbrook
