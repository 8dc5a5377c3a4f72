#pragma once

// Small helpers shared by the race layer's grid builders (not part of the layer's interface).

#include <cmath>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "core/grid/grid.h"
#include "core/race/race_state.h"
#include "core/text/fixed_width.h"
#include "core/text/vb_format.h"

namespace velbrook::race_detail {

// A race grid's columns in the grids' common font (10.5 pt unless said otherwise).
inline Grid GridLayout(std::vector<Column> columns, double fontSize = 10.5) {
    Grid g(std::move(columns));
    g.setFontName("ＭＳ ゴシック");
    g.setFontSize(fontSize);
    return g;
}

// The numeric value of a count or amount field (VB Val), as a whole number; 0 when unreadable.
inline long long WholeValue(std::string_view text) {
    const double v = LeadingNumber(text);
    if (!std::isfinite(v) || std::fabs(v) > 1e15) return 0;
    return static_cast<long long>(v);
}

// The numeric value as text: "0012" -> "12", "" -> "0".
inline std::string NumberText(std::string_view text) { return std::to_string(WholeValue(text)); }

inline std::string TwoDigits(int v) {
    if (v < 0) v = 0;
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
}

// A cell in the runner's bracket colours, as the race grids start their rows.
inline void BracketCell(Cell& c, std::string text, const SyussoUma& u) {
    c.text = std::move(text);
    if (u.Wak > 0) {
        c.back = u.WakColor;
        c.fore = u.WakFontColor;
    }
}

inline bool EndsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

inline bool IsRegularFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace velbrook::race_detail
