#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/app/ini_file.h"

namespace velbrook {

// Where a window stands, in twips, as [Preview Window] keeps it.
struct WindowPlacement {
    int top = 0;
    int left = 0;
    int width = 0;
    int height = 0;
    bool operator==(const WindowPlacement&) const = default;
};

enum class WindowShowState { Normal, Minimized, Maximized };

// The size limits a window keeps in its normal state (twips); 0 means no limit.
struct WindowLimits {
    int minWidth = 0;
    int minHeight = 0;
    int maxWidth = 0;
};

// The [Preview Window] prefixes of the windows that keep a placement.
namespace placement_keys {
inline constexpr std::string_view kMain = "Main";
inline constexpr std::string_view kRace = "Race";
inline constexpr std::string_view kOdds = "Odds";
inline constexpr std::string_view kYosou = "Yosou";
inline constexpr std::string_view kToku = "Toku";
inline constexpr std::string_view kInfo = "Info";
inline constexpr std::string_view kPay = "Pay";
inline constexpr std::string_view kNews = "News";
inline constexpr std::string_view kFuku = "Fuku";
inline constexpr std::string_view kLog = "Log";
inline constexpr std::string_view kPrint = "Print";
}  // namespace placement_keys

// The limits of the window with this prefix (no limits for an unknown one). The bet list window
// keeps no placement; its fixed minimum is kBetListLimits.
WindowLimits WindowLimitsFor(std::string_view prefix);
inline constexpr WindowLimits kBetListLimits{10515, 6000, 0};

// The stored placement: <prefix>Top, Left, Width, Height (leading-number parse, a missing key is
// 0), a negative top or left raised to 0, then the window's limits applied. A width or height
// that is missing (or not above 0) is the opening placement's: a window never stored opens at the
// size it was designed with, not at nothing.
WindowPlacement LoadPlacement(IniFile& ini, std::string_view prefix, const WindowPlacement& opening = {});
// Stores the placement only in the normal state (a minimised or maximised window keeps the one
// stored before). False when nothing was written.
bool SavePlacement(IniFile& ini, std::string_view prefix, const WindowPlacement& placement, WindowShowState state);

// The size a resize in the normal state settles on.
WindowPlacement ApplyLimits(WindowPlacement placement, const WindowLimits& limits);

// A rectangle of the desktop (the part of a screen windows may take, without its panels), and
// the frame the window system draws around a window; both in one unit (pixels).
struct ScreenArea {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};
struct FrameMargins {
    int left = 0;
    int top = 0;  // the title bar
    int right = 0;
    int bottom = 0;
};

// Where a window opens on `area`: `placement` holds the frame's top-left corner and the inner
// size (as the window system takes them), and the result keeps the whole window, title bar and
// frame included, on the area. A size too large for the area is cut to what fits; then the
// window moves in by as little as it takes. An area of no size changes nothing.
WindowPlacement FitOnScreen(WindowPlacement placement, const ScreenArea& area, const FrameMargins& frame);

// A placement number as the settings file holds it (single precision, shortest form: "1234").
std::string PlacementNumber(double twips);

}  // namespace velbrook
