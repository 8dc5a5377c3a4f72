/*
 * Checks the Grid table. Rows are cut or padded to the column count, and sorts are stable and move
 * whole rows together with their cell styles. The generic comparison orders numbers by value, then
 * other text by its bytes, then blanks. Header alignment and header height sit outside the rows,
 * so sorting leaves them as they are. Twips turn into pixels at fifteen per pixel.
 */
#include "core/grid/grid.h"

#include <gtest/gtest.h>

namespace velbrook {
namespace {

TEST(Grid, RowsTakeTheColumnCountAndIgnoreExtraTexts) {
    Grid g({{"馬番", 450, Align::Right}, {"馬名", 2400, Align::Left}});
    // Only as many texts as there are columns are kept, so "extra" is dropped and the short row
    // reads "" in column 1. A column past the end throws.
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
    // A colour on the last row checks that a cell's style travels with its row.
    g.cell(2, 1).back = 0xFFC0C0;
    g.sortByText(0, false);
    EXPECT_EQ(g.text(0, 1), "y");
    EXPECT_EQ(g.text(1, 1), "x");
    EXPECT_EQ(g.text(2, 1), "z");
    EXPECT_EQ(g.cell(2, 1).back, Rgb{0xFFC0C0});
    // With true the keys run 2, 2, 1, yet x still comes before z. Descending is a stable order of
    // its own, not the ascending list reversed.
    g.sortByText(0, true);
    EXPECT_EQ(g.text(0, 1), "x");
    EXPECT_EQ(g.text(2, 1), "y");
}

TEST(Grid, GenericComparisonOfMixedTexts) {
    const char* kCancel = "\xEF\xBE\x84\xEF\xBE\x98\xEF\xBD\xB9\xEF\xBD\xBC";  // ﾄﾘｹｼ
    struct Case {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"2", "10", -1},  // by value, not "10" < "2"
        {"12", "3", 1},
        {" 3.5", "3.4", 1},   // padding ignored, decimals by value
        {"1,230", "999", 1},  // grouping commas
        {"1,230", "1230", 0},
        {"3", "3.0", 0},
        {"-2", "1", -1},
        {"\xE3\x80\x80"
         "7",
         "8", -1},                // full-width blank padding
        {"9999.9", kCancel, -1},  // numbers before other text
        {kCancel, "", -1},        // other text before blanks
        {"1", "", -1},
        {"", "   ", 0},   // blanks are all equal
        {"12R", "3", 1},  // a number with a suffix is text
        {"1,,2", "3", 1},
        {",5", "3", 1},
        {"1.2.3", "3", 1},
        {"-", "3", 1},
        {"A", "B", -1},  // texts by their bytes
        {kCancel, kCancel, 0},
    };
    for (const auto& c : cases) {
        const int ab = CompareGeneric(c.a, c.b);
        // Each pair is compared both ways and only the sign is checked, folded to -1, 0 or 1, so
        // the comparison must be antisymmetric.
        const int ba = CompareGeneric(c.b, c.a);
        EXPECT_EQ((ab > 0) - (ab < 0), c.sign) << '"' << c.a << "\" vs \"" << c.b << '"';
        EXPECT_EQ((ba > 0) - (ba < 0), -c.sign) << '"' << c.b << "\" vs \"" << c.a << '"';
    }
}

TEST(Grid, GenericSortOrdersNumbersThenTextThenBlanksAndMirrorsDescending) {
    const char* kCancel = "\xEF\xBE\x84\xEF\xBE\x98\xEF\xBD\xB9\xEF\xBD\xBC";
    Grid g({{"人"}, {"row"}});
    const std::vector<std::vector<std::string>> rows = {{"10", "a"}, {"", "b"},      {"2", "c"}, {kCancel, "d"},
                                                        {" 2", "e"}, {"1,000", "f"}, {"1", "g"}, {"", "h"}};
    for (const auto& r : rows) g.addRow(r);
    auto order = [&] {
        std::string s;
        for (std::size_t r = 0; r < g.rowCount(); ++r) s += g.text(r, 1);
        return s;
    };
    g.sortGeneric(0, true);
    // " 2" equals "2", so c stays ahead of e.
    EXPECT_EQ(order(),
              "gcea"
              "fdbh");  // 1, 2, " 2", 10, 1,000, ﾄﾘｹｼ, then the blanks in order
    g.sortGeneric(0, false);
    // Descending mirrors the classes too, so the blanks come first, while the ties b/h and c/e
    // keep their order.
    EXPECT_EQ(order(),
              "bhdf"
              "ace"
              "g");          // equal keys still in their order
    g.sortGeneric(5, true);  // no such column: nothing moves
    EXPECT_EQ(order(), "bhdfaceg");
}

TEST(Grid, GenericSortOfTwelveRunners) {
    Grid g({{"馬"}});
    // Sorted by bytes, 10, 11 and 12 would land right after 1.
    for (int no : {7, 12, 1, 10, 3, 11, 2, 9, 5, 4, 8, 6}) g.addRow({std::to_string(no)});
    g.sortGeneric(0, true);
    for (std::size_t r = 0; r < g.rowCount(); ++r) EXPECT_EQ(g.text(r, 0), std::to_string(r + 1));
}

TEST(Grid, HeaderRowOfSeveralLinesKeepsItsAlignmentsAndHeight) {
    Grid g({{"a\nb", 400, Align::Left}, {"c", 400, Align::Right}, {"d"}});
    // Index 7 lies past the three columns and still reads as centred. An unset height is 0.
    EXPECT_EQ(g.headerAlign(0), Align::Center);  // headers are centred unless set
    EXPECT_EQ(g.headerAlign(7), Align::Center);
    EXPECT_EQ(g.headerHeightTwips(), 0);
    // tall is a copy, so its changes must leave g as it was, and == takes the header settings into
    // account.
    Grid tall = g;
    tall.setHeaderAlign(1, Align::Left);
    tall.setHeaderHeightTwips(1000);
    EXPECT_EQ(tall.headerAlign(0), Align::Center);
    EXPECT_EQ(tall.headerAlign(1), Align::Left);
    EXPECT_EQ(tall.headerAlign(2), Align::Center);
    EXPECT_FALSE(tall == g);
    // Sorting moves rows only.
    tall.addRow({"2"});
    tall.addRow({"1"});
    tall.sortGeneric(0, true);
    EXPECT_EQ(tall.headerAlign(1), Align::Left);
    EXPECT_EQ(tall.headerHeightTwips(), 1000);
}

TEST(Grid, TwipsBecomePixelsAtFifteenEach) {
    EXPECT_EQ(twipsToPixels(1500), 100);
    // 255 / 15 is exactly 17.
    EXPECT_EQ(twipsToPixels(255), 17);
    EXPECT_EQ(twipsToPixels(0), 0);
}

}  // namespace
}  // namespace velbrook
