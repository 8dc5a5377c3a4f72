#include "core/app/window_placement.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "core/text/fixed_width.h"

namespace velbrook {

namespace {

int placementValue(IniFile& ini, std::string_view prefix, std::string_view key) {
    const double v = LeadingNumber(ini.ReadIni("Preview Window", std::string(prefix) + std::string(key)));
    // Twips of any real screen fit easily; a wild value is held to something a window can take.
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::lround(std::clamp(v, -1.0e7, 1.0e7)));
}

}  // namespace

WindowLimits WindowLimitsFor(std::string_view prefix) {
    namespace k = placement_keys;
    // No widest size: the runner grid takes the width the user gives the window.
    if (prefix == k::kMain) return {13080, 7665, 0};
    if (prefix == k::kRace) return {13185, 7800, 0};
    if (prefix == k::kOdds) return {12000, 8235, 0};
    if (prefix == k::kYosou) return {12000, 7860, 0};
    if (prefix == k::kToku) return {12000, 7320, 0};
    if (prefix == k::kInfo) return {10860, 6960, 0};
    if (prefix == k::kPay) return {12000, 7200, 0};
    if (prefix == k::kNews) return {12000, 8900, 0};
    if (prefix == k::kLog) return {9600, 6000, 0};
    // Its buttons and a few owners' rows; a window stored at no size comes back usable.
    if (prefix == k::kFuku) return {9600, 4800, 0};
    if (prefix == k::kPrint) return {9600, 6000, 0};
    return {};
}

WindowPlacement ApplyLimits(WindowPlacement p, const WindowLimits& limits) {
    p.width = std::max(p.width, limits.minWidth);
    if (limits.maxWidth > 0) p.width = std::min(p.width, limits.maxWidth);
    p.height = std::max(p.height, limits.minHeight);
    return p;
}

WindowPlacement LoadPlacement(IniFile& ini, std::string_view prefix, const WindowPlacement& opening) {
    WindowPlacement p;
    p.top = std::max(0, placementValue(ini, prefix, "Top"));
    p.left = std::max(0, placementValue(ini, prefix, "Left"));
    p.width = placementValue(ini, prefix, "Width");
    p.height = placementValue(ini, prefix, "Height");
    if (p.width <= 0) p.width = std::max(0, opening.width);
    if (p.height <= 0) p.height = std::max(0, opening.height);
    return ApplyLimits(p, WindowLimitsFor(prefix));
}

WindowPlacement FitOnScreen(WindowPlacement p, const ScreenArea& area, const FrameMargins& frame) {
    if (area.width <= 0 || area.height <= 0) return p;
    const int spareWidth = frame.left + frame.right;
    const int spareHeight = frame.top + frame.bottom;
    p.width = std::max(1, std::min(p.width, area.width - spareWidth));
    p.height = std::max(1, std::min(p.height, area.height - spareHeight));
    // The frame's right and bottom edges first, then its left and top: a window larger than the
    // area (its frame alone too wide) keeps its title bar in view.
    p.left = std::min(p.left, area.left + area.width - (p.width + spareWidth));
    p.top = std::min(p.top, area.top + area.height - (p.height + spareHeight));
    p.left = std::max(p.left, area.left);
    p.top = std::max(p.top, area.top);
    return p;
}

std::string PlacementNumber(double twips) {
    const float f = static_cast<float>(twips);
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, r.ptr);
}

bool SavePlacement(IniFile& ini, std::string_view prefix, const WindowPlacement& p, WindowShowState state) {
    if (state != WindowShowState::Normal) return false;
    const std::string w(prefix);
    const std::vector<IniEdit> edits{
        {"Preview Window", w + "Top", PlacementNumber(p.top)},
        {"Preview Window", w + "Left", PlacementNumber(p.left)},
        {"Preview Window", w + "Width", PlacementNumber(p.width)},
        {"Preview Window", w + "Height", PlacementNumber(p.height)},
    };
    return ini.Apply(edits);
}

}  // namespace velbrook
