#include <algorithm>

#include "core/prediction/methods.h"
#include "core/records/sort.h"
#include "core/text/fixed_width.h"

namespace velbrook {

YosouDmResult RunYosouDm(const YosouDmInput& in) {
    YosouDmResult r;
    const int n = std::max(in.tosu, 0);
    r.Mark.assign(static_cast<std::size_t>(n), std::string());
    r.Ninki.assign(static_cast<std::size_t>(n), std::string());
    if (!in.flag) return r;
    auto text = [](const std::vector<std::string>& v, int h) {
        return static_cast<std::size_t>(h) <= v.size() ? Trim(v[static_cast<std::size_t>(h - 1)]) : std::string();
    };
    for (int h = 1; h <= n; ++h) {
        const int rank = IntValue(text(in.rank, h));
        r.Ninki[static_cast<std::size_t>(h - 1)] = std::to_string(rank);
        if (rank >= 1 && rank <= 6) r.Mark[static_cast<std::size_t>(h - 1)] = MarkAt(kMarks, rank);
    }
    // Horses without a forecast time are left out: as texts they would sort first and an
    // unforecast horse would become the axis.
    std::vector<int> timed;
    for (int h = 1; h <= n; ++h) {
        if (!text(in.time, h).empty()) timed.push_back(h);
    }
    const int m = static_cast<int>(timed.size());
    SortTable t(2, m);
    for (int k = 1; k <= m; ++k) {
        t(1, k) = text(in.time, timed[static_cast<std::size_t>(k - 1)]);
        t(2, k) = static_cast<double>(timed[static_cast<std::size_t>(k - 1)]);
    }
    Sort::Sort_Min(t, m, 1, 2);
    std::vector<int> sorted;
    for (int k = 1; k <= m; ++k) sorted.push_back(static_cast<int>(t.number(2, k)));
    auto at = [&](int k) { return k >= 1 && k <= m ? sorted[static_cast<std::size_t>(k - 1)] : 0; };
    const int d1 = at(1), d2 = at(2);
    r.Axis = d1;
    if (!d1) return r;
    for (int h : sorted) {
        if (r.UmaRen.size() >= 4) break;
        if (h != d1) AddLine(r.UmaRen, PairLine(d1, h));
    }
    for (int h : sorted) {
        if (r.UmaTan.size() >= 3) break;
        if (h != d1) AddLine(r.UmaTan, OrderedLine(d1, h));
    }
    if (d2) {
        for (int h : sorted) {
            if (r.UmaRen.size() >= 8) break;
            if (h != d1 && h != d2) AddLine(r.UmaRen, PairLine(d2, h));
        }
    }
    for (int h : sorted) {
        if (r.UmaTan.size() >= 8) break;
        if (h != d1) AddLine(r.UmaTan, OrderedLine(h, d1));
    }
    // The counts are the list's own, as everywhere: after the step above the list holds five
    // lines or more unless the field is very small, and this step then adds nothing.
    if (d2) {
        for (int h : sorted) {
            if (r.UmaTan.size() >= 5) break;
            if (h != d1 && h != d2) AddLine(r.UmaTan, OrderedLine(d2, h));
        }
        for (int k = 3; k <= 8 && r.UmaFuk3.size() < 4; ++k) {
            if (int h = at(k)) AddLine(r.UmaFuk3, TrioLine(d1, d2, h));
        }
        if (const int third = at(3)) {
            for (int k = 4; k <= 8 && r.UmaFuk3.size() < 8; ++k) {
                if (int h = at(k)) AddLine(r.UmaFuk3, TrioLine(d1, third, h));
            }
        }
    }
    return r;
}

}  // namespace velbrook
