#pragma once

// Small helpers shared by the odds builders (not part of the layer's interface).

#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include "core/grid/grid.h"
#include "core/records/jv_record.h"
#include "core/records/odds_format.h"

namespace velbrook::odds_detail {

inline bool Loaded(const JvRecord& r) { return r.File() == kTrue; }

inline std::string TwoDigits(int v) {
    if (v < 0) v = 0;
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
}

// The integer a text starts with after blanks; 0 for anything else.
inline int IntOf(std::string_view t) {
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    int v = 0;
    std::from_chars(t.data(), t.data() + t.size(), v);
    return v;
}

// True when the odds text is a positive number: a combination that can be bet on.
inline bool HasOdds(std::string_view text) {
    auto t = OddsTenths(text);
    return t && *t > 0;
}

// The horses 1..n in the order `at(1..)` gives, ignoring numbers outside 1..n and repeats, and
// completed with the missing horses ascending: always a permutation of 1..n.
template <typename At>
std::vector<int> FullOrder(int n, At at) {
    std::vector<int> order;
    std::vector<bool> used(static_cast<std::size_t>(n) + 1, false);
    for (int r = 1; r <= n; ++r) {
        const int h = at(r);
        if (h < 1 || h > n || used[static_cast<std::size_t>(h)]) continue;
        used[static_cast<std::size_t>(h)] = true;
        order.push_back(h);
    }
    for (int h = 1; h <= n; ++h)
        if (!used[static_cast<std::size_t>(h)]) order.push_back(h);
    return order;
}

}  // namespace velbrook::odds_detail
