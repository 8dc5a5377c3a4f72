/*
 * Scores each horse by two gaps: its tanNinki against its fukNinki, plus its tanNinki against its
 * umaNinki (wakNinki when no quinella is sold). It ranks the field on that score twice with
 * opposite tie-breaks and turns the pick order into quinella, bracket, exacta and trio lines and
 * marks. Picks 1 and 2 come from the first ranking, limited to tanNinki 1..9; the other horses
 * follow in the second ranking's order. Scratched horses keep a zero score and get no pick or
 * mark.
 */
#include <algorithm>
#include <cstdlib>

#include "core/prediction/methods.h"
#include "core/records/bracket.h"
#include "core/records/odds_format.h"
#include "core/records/sort.h"
#include "core/text/fixed_width.h"

namespace velbrook {

YosouAnaResult RunYosouAna(const YosouAnaInput& in) {
    YosouAnaResult r;
    const int n = std::max(in.tosu, 0);
    auto at = [](const std::vector<int>& v, int h) {
        return h >= 1 && static_cast<std::size_t>(h) <= v.size() ? v[static_cast<std::size_t>(h - 1)] : 0;
    };
    r.Point.assign(static_cast<std::size_t>(n), 0);
    r.NinkiFuk.assign(static_cast<std::size_t>(n), 0);
    r.NinkiRen.assign(static_cast<std::size_t>(n), 0);
    r.scratched.assign(static_cast<std::size_t>(n), false);
    r.MarkByHorse.assign(static_cast<std::size_t>(n), std::string());
    for (int h = 1; h <= n; ++h) {
        const auto i = static_cast<std::size_t>(h - 1);
        r.scratched[i] = i < in.tanOdds.size() && Trim(in.tanOdds[i]) == kCancelledText;
        if (r.scratched[i]) continue;
        const int tan = at(in.tanNinki, h);
        const int other = in.quinellaSold ? at(in.umaNinki, h) : at(in.wakNinki, h);
        r.NinkiFuk[i] = std::abs(tan - at(in.fukNinki, h));
        r.NinkiRen[i] = std::abs(tan - other);
        // Example: tanNinki 3, fukNinki 5 and umaNinki 2 give NinkiFuk 2, NinkiRen 1 and Point 3.
        r.Point[i] = r.NinkiFuk[i] + r.NinkiRen[i];
    }
    // R1 breaks an equal score by the smaller win popularity, R2 by the larger; a scratched
    // horse is ranked "ﾄﾘｹｼ", a text, which the sorts put after (Min) or before (Max) every number.
    SortTable t1(2, n), t2(2, n);
    for (int h = 1; h <= n; ++h) {
        const auto i = static_cast<std::size_t>(h - 1);
        t1(2, h) = t2(2, h) = static_cast<double>(h);
        if (r.scratched[i]) {
            t1(1, h) = t2(1, h) = std::string(kCancelledText);
            continue;
        }
        int r1 = 1, r2 = 1;
        for (int j = 1; j <= n; ++j) {
            const auto k = static_cast<std::size_t>(j - 1);
            if (j == h || r.scratched[k]) continue;
            const bool lower = r.Point[k] < r.Point[i];
            const bool equal = r.Point[k] == r.Point[i];
            // r1 counts the unscratched horses ahead of this one: those with a lower Point, or an
            // equal Point and a smaller tanNinki. Example: two horses on Point 3 with tanNinki 2
            // and 5 get r1 values 1 and 2, but r2 values 2 and 1.
            if (lower || (equal && at(in.tanNinki, j) < at(in.tanNinki, h))) ++r1;
            if (lower || (equal && at(in.tanNinki, j) > at(in.tanNinki, h))) ++r2;
        }
        t1(1, h) = static_cast<double>(r1);
        t2(1, h) = static_cast<double>(r2);
    }
    Sort::Sort_Min(t1, n, 1, 2);
    Sort::Sort_Max(t2, n, 1, 2);

    // Picks 1 and 2 may stay 0 when fewer than two horses are 9th favourite or better; the later
    // picks keep their positions, and a line with a missing pick is left out.
    std::vector<int> picks(2, 0);
    int found = 0;
    for (int k = 1; k <= n && found < 2; ++k) {
        const int h = static_cast<int>(t1.number(2, k));
        const int tan = at(in.tanNinki, h);
        if (r.scratched[static_cast<std::size_t>(h - 1)] || tan < 1 || tan > 9) continue;
        picks[static_cast<std::size_t>(found++)] = h;
    }
    // Every other unscratched horse follows in t2 order, after the two fixed slots for picks 1 and
    // 2.
    for (int k = 1; k <= n; ++k) {
        const int h = static_cast<int>(t2.number(2, k));
        if (r.scratched[static_cast<std::size_t>(h - 1)] || h == picks[0] || h == picks[1]) continue;
        picks.push_back(h);
    }
    // Padding to eight lets the combinations below name picks up to 8; pick returns 0 for a
    // missing one.
    if (picks.size() < 8) picks.resize(8, 0);
    auto pick = [&](int k) {
        return static_cast<std::size_t>(k) <= picks.size() ? picks[static_cast<std::size_t>(k - 1)] : 0;
    };

    auto quinella = [&](int a, int b) {
        if (!pick(a) || !pick(b)) return;
        AddLine(r.UmaRen, PairLine(pick(a), pick(b)));
        AddLine(r.WakRen, BracketPair(Wakjun(pick(a), n), Wakjun(pick(b), n)));
    };
    // Quinella and bracket lines are all pairs among picks 1-4, then 1-5 and 1-6.
    for (int a = 1; a <= 3; ++a) {
        for (int b = a + 1; b <= 4; ++b) quinella(a, b);
    }
    quinella(1, 5);
    quinella(1, 6);
    auto exacta = [&](int a, int b) {
        if (pick(a) && pick(b)) AddLine(r.UmaTan, OrderedLine(pick(a), pick(b)));
    };
    // Exacta lines are pick 1 over picks 2-5, pick 2 over pick 1, then pick 2 over picks 3-5.
    for (int b = 2; b <= 5; ++b) exacta(1, b);
    exacta(2, 1);
    for (int b = 3; b <= 5; ++b) exacta(2, b);
    auto trio = [&](int a, int b, int c) {
        if (pick(a) && pick(b) && pick(c)) AddLine(r.UmaFuk3, TrioLine(pick(a), pick(b), pick(c)));
    };
    for (int c = 3; c <= 8; ++c) trio(1, 2, c);
    trio(1, 3, 4);
    trio(1, 3, 5);

    while (!picks.empty() && picks.back() == 0) picks.pop_back();
    // Only trailing zeros were dropped, so a missing pick 1 or 2 stays as 0 in UmaNo with an empty
    // mark, and every other mark keeps its pick position.
    r.UmaNo = picks;
    for (std::size_t i = 0; i < picks.size(); ++i) {
        r.Mark.push_back(picks[i] ? MarkAt(kMarks, static_cast<int>(i) + 1) : std::string());
        if (picks[i]) r.MarkByHorse[static_cast<std::size_t>(picks[i] - 1)] = r.Mark.back();
    }
    return r;
}

}  // namespace velbrook
