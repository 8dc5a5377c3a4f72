/*
 * Scores each horse of a race by prize money per start, ranks the scores, and builds betting lines
 * and display rows from them. The points feed both the competition ranks and a descending sort.
 * Only horses with a point take part in the line walks, which are built around the first two
 * sorted horses and, for trios, the third.
 */
#include <algorithm>

#include "core/prediction/methods.h"
#include "core/records/sort.h"
#include "core/text/fixed_width.h"

namespace velbrook {

YosouResult RunYosou(const YosouInput& in) {
    YosouResult r;
    const int n = std::max(in.tosu, 0);
    auto at = [](const auto& v, int h) { return h >= 1 && static_cast<std::size_t>(h) <= v.size() ? v[h - 1] : 0; };
    r.points.assign(static_cast<std::size_t>(n), 0);
    r.ranks.assign(static_cast<std::size_t>(n), 0);
    int scored = 0;
    for (int h = 1; h <= n; ++h) {
        const int starts = at(in.starts, h);
        // Points are prize over starts, rounded by RoundWhole: a prize of 10000 over 4 starts
        // gives 2500. No starts gives 0, which counts as no point.
        const long long p = starts > 0 ? RoundWhole(static_cast<double>(at(in.prize, h)) / starts) : 0;
        r.points[static_cast<std::size_t>(h - 1)] = p;
        if (p > 0) ++scored;
    }
    for (int h = 1; h <= n; ++h) {
        const long long p = r.points[static_cast<std::size_t>(h - 1)];
        if (p <= 0) continue;
        int rank = 1;
        // Competition rank is 1 plus the number of strictly higher points, so points 3000, 0,
        // 3000, 1500 rank 1, 0, 1, 3. Ties share a rank, and horses without a point keep 0.
        for (long long q : r.points) rank += q > p ? 1 : 0;
        r.ranks[static_cast<std::size_t>(h - 1)] = rank;
    }
    r.Syokin_Check = scored > 3;

    SortTable t(2, n);
    for (int h = 1; h <= n; ++h) {
        t(1, h) = static_cast<double>(r.points[static_cast<std::size_t>(h - 1)]);
        t(2, h) = static_cast<double>(h);
    }
    Sort::Sort_Max(t, n, 1, 2);
    // The sorted horses with a point; the walk never looks at the others.
    std::vector<int> sorted;
    for (int k = 1; k <= n; ++k) {
        if (t.number(1, k) > 0) sorted.push_back(static_cast<int>(t.number(2, k)));
    }
    const int t1 = sorted.size() > 0 ? sorted[0] : 0;
    const int t2 = sorted.size() > 1 ? sorted[1] : 0;
    if (t1) {
        for (int h : sorted) {
            // The size checks are caps on the whole list, not on one loop. The top horse's umaren
            // pairs stop at 5, and the second horse's pairs further down fill the same list up to
            // 8.
            if (r.UmaRen.size() >= 5) break;
            if (h != t1) AddLine(r.UmaRen, PairLine(t1, h));
        }
        for (int h : sorted) {
            if (r.UmaTan.size() >= 5) break;
            if (h != t1) AddLine(r.UmaTan, OrderedLine(t1, h));
        }
    }
    if (t2) {
        for (int h : sorted) {
            // The second horse's exactas get only the room left up to 6, so at most one more line;
            // the reversed exactas into the top horse then fill the list to 8.
            if (r.UmaTan.size() >= 6) break;
            if (h != t1 && h != t2) AddLine(r.UmaTan, OrderedLine(t2, h));
        }
        for (int h : sorted) {
            if (r.UmaRen.size() >= 8) break;
            if (h != t1 && h != t2) AddLine(r.UmaRen, PairLine(t2, h));
        }
    }
    if (t1) {
        for (int h : sorted) {
            if (r.UmaTan.size() >= 8) break;
            if (h != t1) AddLine(r.UmaTan, OrderedLine(h, t1));
        }
    }
    // Sorted positions 3..8 (k is 1-based); only horses with a point are in `sorted`.
    auto position = [&](int k) { return k >= 1 && static_cast<std::size_t>(k) <= sorted.size() ? sorted[k - 1] : 0; };
    if (t1 && t2) {
        // Trios join the top two with sorted positions 3 to 8, at most 4 lines. position gives 0
        // past the end, and such positions are skipped.
        for (int k = 3; k <= 8 && r.UmaFuk3.size() < 4; ++k) {
            if (int h = position(k)) AddLine(r.UmaFuk3, TrioLine(t1, t2, h));
        }
        if (const int third = position(3)) {
            for (int k = 4; k <= 8 && r.UmaFuk3.size() < 8; ++k) {
                if (int h = position(k)) AddLine(r.UmaFuk3, TrioLine(t1, third, h));
            }
        }
    }

    const std::string_view marks = MarkStringFor(scored);
    for (int h = 1; h <= n; ++h) {
        const auto i = static_cast<std::size_t>(h - 1);
        r.UmaNo.push_back(std::to_string(h));
        r.Point.push_back(FixRight(std::to_string(r.points[i]), 6));
        r.Ninki.push_back(std::to_string(r.ranks[i]));
        // Each mark is picked by the horse's rank from a string chosen by how many horses scored.
        // A horse without a point has rank 0, and its Ninki text is "0".
        r.Mark.push_back(MarkAt(marks, r.ranks[i]));
    }
    return r;
}

}  // namespace velbrook
