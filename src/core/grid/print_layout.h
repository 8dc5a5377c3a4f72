#pragma once

#include <array>
#include <optional>
#include <string>

namespace velbrook {

// Twips a centimetre, as the offsets count them.
inline constexpr int kTwipsPerCm = 567;
// The gap between a printed picture's bottom edge and its title.
inline constexpr int kTitleGapTwips = 284;

// The print preview's six choices, each the index of the item picked in its menu. Values beyond a
// menu's items (a hand-edited settings file) are read as that menu's first item, the offsets as the
// nearest of 0 to 5 cm; a zoom of 1 or 5 (the menu's separators) sets no zoom.
struct PrintChoices {
    int color = 0;        // "カラー", "モノクロ"
    int orientation = 0;  // "縦", "横"
    int zoom = 0;         // "100%", -, "200%", "150%", "120%", -, " 90%", " 70%", " 50%"
    int paper = 0;        // "Ａ４", "Ｂ５", "Ａ３", "Ｂ４", "Ａ５"
    int leftCm = 0;       // "左側　0cm" .. "左側　5cm"
    int topCm = 0;        // "上部　0cm" .. "上部　5cm"

    bool operator==(const PrintChoices&) const = default;
};

// The six menus' item captions; the zoom menu's separators are empty.
inline constexpr std::array<const char*, 2> kPrintColorItems{"カラー", "モノクロ"};
inline constexpr std::array<const char*, 2> kPrintOrientationItems{"縦", "横"};
inline constexpr std::array<const char*, 9> kPrintZoomItems{"100%", "",     "200%", "150%", "120%",
                                                            "",     " 90%", " 70%", " 50%"};
inline constexpr std::array<const char*, 5> kPrintPaperItems{"Ａ４", "Ｂ５", "Ａ３", "Ｂ４", "Ａ５"};
inline constexpr int kPrintOffsetItems = 6;
// "左側　3cm", "上部　3cm".
std::string LeftOffsetItem(int cm);
std::string TopOffsetItem(int cm);

// The choices with every value within its menu (see PrintChoices).
PrintChoices NormalizePrintChoices(PrintChoices choices);

// The zoom of an item in percent; none for a separator or a value beyond the menu.
std::optional<int> ZoomPercent(int zoomItem);

// A paper: the Windows paper code of the settings file's world and its size in millimetres
// (the Japanese B sizes).
struct PaperSize {
    int windowsCode;
    int widthMm;
    int heightMm;
};
PaperSize PaperOf(int paperItem);

// The texts of the preview's status panels 1 to 6: the chosen items' captions ("-" for a zoom that
// sets none), "左　N" & "cm" and "上　N" & "cm".
std::array<std::string, 6> PrintPanelTexts(const PrintChoices& choices);

// Where a picture and its title go on a page, in twips from the printable area's top-left corner.
struct PrintPlacement {
    long long x = 0;
    long long y = 0;
    long long width = 0;
    long long height = 0;
    long long titleX = 0;  // the title's top-left corner
    long long titleY = 0;

    bool operator==(const PrintPlacement&) const = default;
};

// Places a picture of pictureWidth x pictureHeight (any unit, only the ratio counts) on a printable
// area of printableWidth x printableHeight twips: a picture at least as wide for its height as the
// area fills the area's width, a narrower one its height, keeping its ratio; the offsets (cm) then
// shift it without shrinking it, and the title goes kTitleGapTwips below its bottom edge at its
// left. A picture whose ratio cannot be taken (no height) counts as ratio 0: full height, no width.
// A zoom scales everything placed, offsets included, about the area's corner, as a printer's zoom
// scales the page it is sent. titleLineTwips, the height of the title's line when there is a
// title, is kept free below the picture with the gap: a picture that would fill the area's height
// fits into what is left, so the title is never pushed off the page.
PrintPlacement PlacePicture(double pictureWidth, double pictureHeight, long long printableWidth,
                            long long printableHeight, int leftCm, int topCm, std::optional<int> zoomPercent = {},
                            long long titleLineTwips = 0);

}  // namespace velbrook
