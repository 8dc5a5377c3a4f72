/*
 * Checks how a Grid is turned into tab-separated text for copying and listing, and into CSV for
 * spreadsheets. The checks cover quoting, flattening of line breaks, cutting a range to the grid,
 * the optional byte-order prefix and trimming of blanks. Each case compares the whole produced
 * string, so line ends and quoting are fixed to the byte.
 */
#include "core/grid/grid_text.h"

#include <gtest/gtest.h>

namespace velbrook {
namespace {

// Each body row carries one hard case: row 2 has a tab and a CRLF, row 3 has quotes and a comma,
// and row 4 has blanks at both ends and an empty cell.
Grid sample() {
    Grid g({{"馬", 400, Align::Center}, {"馬名", 2000, Align::Left}, {"備考", 1000, Align::Left}});
    g.addRow({"1", "テスト", "plain"});
    g.addRow({"2", "タブ\tの馬", "二行\r\n目"});
    g.addRow({"3", "\"引用\"", "a,b"});
    g.addRow({"4", " 前後 ", ""});
    return g;
}

TEST(GridToTsv, QuotesCellsThatWouldSplitARowOrFlattensThem) {
    const Grid g = sample();
    // By default a cell holding a tab, a line break or a quote is wrapped in quotes, with each
    // inner quote doubled. A comma alone is left bare, and so are the blanks around " 前後 ".
    EXPECT_EQ(GridToTsv(g),
              "馬\t馬名\t備考\n"
              "1\tテスト\tplain\n"
              "2\t\"タブ\tの馬\"\t\"二行\r\n目\"\n"
              "3\t\"\"\"引用\"\"\"\ta,b\n"
              "4\t 前後 \t\n");
    TsvOptions flat;
    // Flatten turns each tab, CR and LF into one space, so "二行\r\n目" becomes "二行  目". It also
    // quotes nothing, so row 3 keeps its bare quotes.
    flat.breaks = TsvBreaks::Flatten;
    EXPECT_EQ(GridToTsv(g, {}, flat),
              "馬\t馬名\t備考\n"
              "1\tテスト\tplain\n"
              "2\tタブ の馬\t二行  目\n"
              "3\t\"引用\"\ta,b\n"
              "4\t 前後 \t\n");
}

TEST(GridToTsv, CopiesARangeCutToTheGrid) {
    const Grid g = sample();
    TsvOptions noHeader;
    noHeader.header = false;
    const struct {
        GridRange range;
        bool header;
        const char* expected;
    } cases[] = {
        {{0, 0, 0, 1}, false, "1\tテスト\n"},
        {{2, 9, 2, 9}, true, "備考\na,b\n\n"},  // beyond the grid: cut
        {{1, 1, 1, 1}, true, "馬名\n\"タブ\tの馬\"\n"},
        {{4, 9, 0, 2}, true, "馬\t馬名\t備考\n"},  // no such rows: the header only
        {{4, 9, 0, 2}, false, ""},
        {{0, 0, 3, 5}, true, ""},   // no such columns
        {{2, 1, 0, 0}, false, ""},  // reversed
    };
    // The range fields run firstRow, lastRow, firstColumn, lastColumn and are clipped to the grid.
    // Row 1 column 1 still gets the tab quoting, and a range with no rows keeps only the header
    // when it is asked for. A range with no columns, or with first above last, yields nothing at
    // all.
    for (const auto& c : cases) {
        TsvOptions o;
        o.header = c.header;
        EXPECT_EQ(GridToTsv(g, c.range, o), c.expected)
            << c.range.firstRow << "-" << c.range.lastRow << "," << c.range.firstColumn << "-" << c.range.lastColumn;
    }
    // An empty grid gives no text, while a grid with columns but no rows still yields its header
    // line.
    EXPECT_EQ(GridToTsv(Grid{}), "");
    EXPECT_EQ(GridToTsv(Grid({{"A", 100, Align::Left}})), "A\n");
}

TEST(GridToCsv, QuotesFieldsAsSpreadsheetsReadThem) {
    const Grid g = sample();
    // CSV ends every line with CRLF and quotes only cells holding a comma, a quote or a line
    // break, so the tab in row 2 stays bare. Unlike TSV, it trims " 前後 " to "前後".
    EXPECT_EQ(GridToCsv(g),
              "馬,馬名,備考\r\n"
              "1,テスト,plain\r\n"
              "2,タブ\tの馬,\"二行\r\n目\"\r\n"
              "3,\"\"\"引用\"\"\",\"a,b\"\r\n"
              "4,前後,\r\n");
    // The prefix adds exactly three bytes and leaves the rest identical to the plain output.
    const std::string withBom = GridToCsv(g, true);
    EXPECT_EQ(withBom.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(withBom.substr(3), GridToCsv(g));
    EXPECT_EQ(GridToCsv(Grid{}), "");
}

// Copy and CSV hand numbers to spreadsheets: the alignment blanks around a cell (ASCII and
// ideographic) go, the blanks inside stay, and a cell of blanks only becomes empty.
TEST(GridText, CopyAndCsvTrimTheBlanksAroundEachCell) {
    // The header " 単勝 " and cells padded with ASCII or ideographic blanks test trimming. A cell of
    // blanks only, "   ", should come out empty.
    Grid g({{" 単勝 ", 600, Align::Right}, {"馬名", 2000, Align::Left}, {"備考", 1000, Align::Left}});
    g.addRow({"  3.9", "　テスト 馬　", "   "});
    g.addRow({"12.5  ", "\"引用\" ", " a,b "});
    // Copy and CSV trim both ends before quoting, so "\"引用\" " loses its trailing blank and is
    // then quoted. The listing options turn the third flag off, so "  3.9" keeps its leading
    // blanks.
    const struct {
        const char* name;
        std::string text;
        std::string expected;
    } cases[] = {
        {"csv", GridToCsv(g),
         "単勝,馬名,備考\r\n"
         "3.9,テスト 馬,\r\n"
         "12.5,\"\"\"引用\"\"\",\"a,b\"\r\n"},
        {"copy", GridToTsv(g, {}, TsvOptions{true, TsvBreaks::Quote, true}),
         "単勝\t馬名\t備考\n"
         "3.9\tテスト 馬\t\n"
         "12.5\t\"\"\"引用\"\"\"\ta,b\n"},
        // The listing of the command line keeps the cells as the grid holds them.
        {"listing", GridToTsv(g, {0, 0, 0, 0}, TsvOptions{false, TsvBreaks::Flatten, false}), "  3.9\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, c.expected) << c.name;
}

}  // namespace
}  // namespace velbrook
