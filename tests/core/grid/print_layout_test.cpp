#include "core/grid/print_layout.h"

#include <gtest/gtest.h>

namespace velbrook {
namespace {

// An A4 page's printable area in portrait, in twips (about 19 x 27.7 cm).
constexpr long long kPageW = 10773;
constexpr long long kPageH = 15704;

TEST(PlacePicture, AWiderPictureFillsTheWidthANarrowerOneTheHeight) {
    struct Case {
        double w, h;
        long long width, height;
    } cases[] = {
        {2000, 1000, kPageW, 5387},        // wider than the page: full width, half of it high
        {1000, 4000, 3926, kPageH},        // narrower: full height, a quarter of it wide
        {kPageW, kPageH, kPageW, kPageH},  // the page's own ratio fills both
        {20, 10, kPageW, 5387},            // only the ratio counts, not the size
    };
    for (const Case& c : cases) {
        const PrintPlacement p = PlacePicture(c.w, c.h, kPageW, kPageH, 0, 0);
        EXPECT_EQ(p.width, c.width) << c.w << "x" << c.h;
        EXPECT_EQ(p.height, c.height) << c.w << "x" << c.h;
        EXPECT_EQ(p.x, 0);
        EXPECT_EQ(p.y, 0);
        // Never beyond the page.
        EXPECT_LE(p.width, kPageW);
        EXPECT_LE(p.height, kPageH);
    }
}

TEST(PlacePicture, OffsetsShiftThePictureAtUnchangedSizeAndTheTitleFollowsIt) {
    const PrintPlacement plain = PlacePicture(3000, 1000, kPageW, kPageH, 0, 0);
    // "左側　3cm": 1701 twips to the right, same size.
    const PrintPlacement left = PlacePicture(3000, 1000, kPageW, kPageH, 3, 0);
    EXPECT_EQ(left.x, 1701);
    EXPECT_EQ(left.y, 0);
    EXPECT_EQ(left.width, plain.width);
    EXPECT_EQ(left.height, plain.height);
    const PrintPlacement both = PlacePicture(3000, 1000, kPageW, kPageH, 2, 5);
    EXPECT_EQ(both.x, 1134);
    EXPECT_EQ(both.y, 2835);
    EXPECT_EQ(both.height, plain.height);
    // The title: 284 twips below the picture's bottom edge, at its left offset.
    for (const PrintPlacement& p : {plain, left, both}) {
        EXPECT_EQ(p.titleX, p.x);
        EXPECT_EQ(p.titleY, p.y + p.height + 284);
    }
}

TEST(PlacePicture, APictureWithoutARatioAndAZoom) {
    // No height: ratio 0, so the full height and no width; the title still goes below.
    const PrintPlacement none = PlacePicture(500, 0, kPageW, kPageH, 1, 0);
    EXPECT_EQ(none.width, 0);
    EXPECT_EQ(none.height, kPageH);
    EXPECT_EQ(none.titleY, kPageH + 284);
    // A zoom scales the picture and the offsets together.
    const PrintPlacement half = PlacePicture(2000, 1000, kPageW, kPageH, 2, 2, 50);
    EXPECT_EQ(half.x, 567);
    EXPECT_EQ(half.y, 567);
    EXPECT_EQ(half.width, (kPageW + 1) / 2);
    EXPECT_EQ(half.titleY, 3402);  // (1134 + 5386.5 + 284) / 2
}

// The title goes under the picture; room for its line is kept on the page, so a picture that
// would fill the height shrinks (keeping its ratio) rather than push the title off the page.
TEST(PlacePicture, TheTitleLineAlwaysStaysOnThePage) {
    constexpr long long kLine = 240;
    struct Case {
        double w, h;
        bool shrinks;  // fills the height, so the title's room comes off it
    } cases[] = {{1000, 4000, true}, {kPageW, kPageH, true}, {2000, 1000, false}, {500, 0, true}};
    for (const Case& c : cases) {
        const PrintPlacement without = PlacePicture(c.w, c.h, kPageW, kPageH, 0, 0);
        const PrintPlacement with = PlacePicture(c.w, c.h, kPageW, kPageH, 0, 0, std::nullopt, kLine);
        EXPECT_LE(with.titleY + kLine, kPageH) << c.w << "x" << c.h;
        EXPECT_EQ(with.titleY, with.y + with.height + kTitleGapTwips);
        EXPECT_EQ(with.titleX, with.x);
        if (c.shrinks) {
            EXPECT_EQ(with.height, kPageH - kTitleGapTwips - kLine) << c.w << "x" << c.h;
            EXPECT_GT(without.titleY + kLine, kPageH);  // without the room the title would be lost
        } else {
            EXPECT_EQ(with, without) << c.w << "x" << c.h;
        }
        if (c.h > 0 && with.height > 0) {
            EXPECT_NEAR(static_cast<double>(with.width) / static_cast<double>(with.height), c.w / c.h, 0.01);
        }
    }
}

TEST(PrintChoices, MenusPanelsAndValuesBeyondTheMenus) {
    EXPECT_EQ(ZoomPercent(0), 100);
    EXPECT_EQ(ZoomPercent(2), 200);
    EXPECT_EQ(ZoomPercent(8), 50);
    EXPECT_EQ(ZoomPercent(1), std::nullopt);
    EXPECT_EQ(ZoomPercent(5), std::nullopt);
    EXPECT_EQ(ZoomPercent(9), std::nullopt);
    EXPECT_EQ(PaperOf(0).windowsCode, 9);
    EXPECT_EQ(PaperOf(1).windowsCode, 13);
    EXPECT_EQ(PaperOf(3).widthMm, 257);
    EXPECT_EQ(LeftOffsetItem(3), "左側　3cm");
    EXPECT_EQ(TopOffsetItem(0), "上部　0cm");

    const auto panels = PrintPanelTexts({1, 1, 7, 4, 3, 5});
    EXPECT_EQ(panels, (std::array<std::string, 6>{"モノクロ", "横", " 70%", "Ａ５", "左　3cm", "上　5cm"}));
    EXPECT_EQ(PrintPanelTexts({0, 0, 5, 0, 0, 0})[2], "-");

    // A hand-edited file: every value within its menu, a wild zoom sets none.
    EXPECT_EQ(NormalizePrintChoices({2, -1, 40, 7, 9, -3}), (PrintChoices{0, 0, 1, 0, 5, 0}));
    EXPECT_EQ(NormalizePrintChoices({1, 1, 8, 4, 5, 5}), (PrintChoices{1, 1, 8, 4, 5, 5}));
}

}  // namespace
}  // namespace velbrook
