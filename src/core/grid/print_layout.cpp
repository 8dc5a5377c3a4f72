/*
 * Turns the print preview's menu indices into captions, zoom percentages and paper sizes, and
 * places a picture with its title on a page in twips. NormalizePrintChoices brings stored indices
 * into each menu's range. PrintPanelTexts and PaperOf rely on that range before they index the
 * tables. PlacePicture fits the picture, then offsets it and zooms it.
 */
#include "core/grid/print_layout.h"

#include <algorithm>
#include <cmath>

namespace velbrook {

namespace {

// The rows follow kPrintPaperItems' order. Each holds the Windows code, then the width and height
// in millimetres.
constexpr std::array<PaperSize, 5> kPapers{{
    {9, 210, 297},   // A4
    {13, 182, 257},  // B5 (JIS)
    {8, 297, 420},   // A3
    {12, 257, 364},  // B4 (JIS)
    {11, 148, 210},  // A5
}};

// The entries line up with kPrintZoomItems. A 0 marks a separator, which sets no zoom.
constexpr std::array<int, 9> kZoomPercent{100, 0, 200, 150, 120, 0, 90, 70, 50};

// Out-of-range values fall back to item 0, not to the nearest item.
int withinMenu(int value, std::size_t items) { return value >= 0 && value < static_cast<int>(items) ? value : 0; }

long long roundTwips(double v) { return std::llround(v); }

}  // namespace

std::string LeftOffsetItem(int cm) { return "左側　" + std::to_string(cm) + "cm"; }
std::string TopOffsetItem(int cm) { return "上部　" + std::to_string(cm) + "cm"; }

PrintChoices NormalizePrintChoices(PrintChoices c) {
    c.color = withinMenu(c.color, kPrintColorItems.size());
    c.orientation = withinMenu(c.orientation, kPrintOrientationItems.size());
    // A zoom beyond the menu picks no item, like its separators.
    if (c.zoom < 0 || c.zoom >= static_cast<int>(kPrintZoomItems.size())) c.zoom = 1;
    c.paper = withinMenu(c.paper, kPrintPaperItems.size());
    // Unlike the menus, the offsets clamp: -2 becomes 0 and 9 becomes 5.
    c.leftCm = std::clamp(c.leftCm, 0, kPrintOffsetItems - 1);
    c.topCm = std::clamp(c.topCm, 0, kPrintOffsetItems - 1);
    return c;
}

std::optional<int> ZoomPercent(int zoomItem) {
    if (zoomItem < 0 || zoomItem >= static_cast<int>(kZoomPercent.size())) return std::nullopt;
    const int p = kZoomPercent[static_cast<std::size_t>(zoomItem)];
    if (p == 0) return std::nullopt;
    return p;
}

PaperSize PaperOf(int paperItem) { return kPapers[static_cast<std::size_t>(withinMenu(paperItem, kPapers.size()))]; }

std::array<std::string, 6> PrintPanelTexts(const PrintChoices& choices) {
    const PrintChoices c = NormalizePrintChoices(choices);
    return {kPrintColorItems[static_cast<std::size_t>(c.color)],
            kPrintOrientationItems[static_cast<std::size_t>(c.orientation)],
            ZoomPercent(c.zoom) ? kPrintZoomItems[static_cast<std::size_t>(c.zoom)] : "-",
            kPrintPaperItems[static_cast<std::size_t>(c.paper)],
            "左　" + std::to_string(c.leftCm) + "cm",
            "上　" + std::to_string(c.topCm) + "cm"};
}

PrintPlacement PlacePicture(double pictureWidth, double pictureHeight, long long printableWidth,
                            long long printableHeight, int leftCm, int topCm, std::optional<int> zoomPercent,
                            long long titleLineTwips) {
    const double pageW = static_cast<double>(std::max(0LL, printableWidth));
    // Room for the title is kept only when there is a title line, as the gap plus the line's
    // height.
    const long long titleRoom = titleLineTwips > 0 ? kTitleGapTwips + titleLineTwips : 0;
    const double pageH = static_cast<double>(std::max(0LL, printableHeight - titleRoom));
    double r = 0;
    // A zero, negative or non-finite size leaves the ratio at 0, which gives a full-height picture
    // of width 0.
    if (pictureHeight > 0 && pictureWidth > 0 && std::isfinite(pictureWidth) && std::isfinite(pictureHeight)) {
        r = pictureWidth / pictureHeight;
    }
    double w = 0;
    double h = 0;
    // Example on a 10000x8000 area with a 4:3 picture: r=1.333 is at least 1.25, so w=10000 and
    // h=7500. With pageH 0 the else branch gives 0x0.
    if (pageH > 0 && r >= pageW / pageH) {
        w = pageW;
        h = pageW / r;
    } else {
        h = pageH;
        w = pageH * r;
    }
    const double z = zoomPercent ? *zoomPercent / 100.0 : 1.0;
    const double x = static_cast<double>(leftCm) * kTwipsPerCm;
    const double y = static_cast<double>(topCm) * kTwipsPerCm;
    PrintPlacement p;
    // The zoom scales the offsets too. For example, 1 cm at 50% gives 283.5, and llround makes
    // that 284.
    p.x = roundTwips(x * z);
    p.y = roundTwips(y * z);
    p.width = roundTwips(w * z);
    p.height = roundTwips(h * z);
    p.titleX = p.x;
    // The title's top is the picture's bottom plus the gap, zoomed as one sum, so the gap shrinks
    // with the zoom.
    p.titleY = roundTwips((y + h + kTitleGapTwips) * z);
    return p;
}

}  // namespace velbrook
