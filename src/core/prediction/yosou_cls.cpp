/*
 * Scores each horse from its recent runs, weighting each run by ClassFactor of today's class
 * against that run's class. It then ranks the field by score and builds pair, exacta and trio
 * lines around the first two horses of UmaNo that pass ok. ok excludes a horse whose score is
 * shared by three or more horses, counting itself. Such horses still appear in UmaNo but get no
 * line or mark. Marks go by rank among the ok horses only.
 */
#include <algorithm>
#include <array>

#include "core/prediction/methods.h"
#include "core/records/sort.h"
#include "core/text/fixed_width.h"
#include "core/text/vb_format.h"

namespace velbrook {
namespace {

// Class groups of the factor table; -1 for a class it does not list.
int classGroup(std::string_view cls) {
    static constexpr std::array<std::array<std::string_view, 5>, 6> kGroups{{
        {"新馬", "未出走", "未勝利"},
        {"400", "500"},
        {"800", "900", "1000"},
        {"1400", "1500", "1600"},
        {"OP", "ｵｰﾌﾟﾝ", "G1", "G2", "G3"},
        // "１億" is how the race record writes the class the table calls "１億円".
        {"J1", "J2", "J3", "１億円", "重賞"},
    }};
    for (std::size_t g = 0; g < kGroups.size(); ++g) {
        for (std::string_view name : kGroups[g]) {
            // Short rows are padded with empty names, which must not match an empty class.
            if (!name.empty() && name == cls) return static_cast<int>(g);
        }
    }
    if (cls == "１億") return 5;
    return -1;
}

}  // namespace

double ClassFactor(std::string_view today, std::string_view run) {
    const std::string t = Trim(today), r = Trim(run);
    // A run with no class gives 0.5; a class on either side that no group lists gives 0.
    if (r.empty()) return 0.5;
    const int tg = classGroup(t), rg = classGroup(r);
    if (tg < 0 || rg < 0) return 0;
    // Rows: today's group (the open and graded groups share one row); columns: the run's group.
    static constexpr double kFactor[5][6] = {
        {1, 1.5, 1.5, 1.5, 1.5, 1.5}, {0.5, 1, 1.5, 1.5, 1.5, 1.5}, {0.5, 0.5, 1, 1.5, 1.5, 1.5},
        {0.5, 0.5, 0.5, 1, 1.5, 1.5}, {0.5, 0.5, 0.5, 0.5, 1, 1},
    };
    // Example: today in group 1 and the run in group 3 gives 1.5, and the reverse gives 0.5;
    // groups 4 and 5 share row 4.
    return kFactor[std::min(tg, 4)][rg];
}

YosouClsResult RunYosouCls(const YosouClsInput& in) {
    YosouClsResult r;
    const int n = std::max(in.tosu, 0);
    auto runsOf = [&](int h) {
        return static_cast<std::size_t>(h) <= in.runs.size() ? in.runs[static_cast<std::size_t>(h - 1)] : 0;
    };
    int young = 0;
    if (in.ageCondition.find("歳上") == std::string::npos) {
        for (int h = 1; h <= n; ++h) young += runsOf(h) <= 3 ? 1 : 0;
    }
    // A field where a third or more have run at most three times counts three runs a horse.
    const int cap = young * 3 >= n && young > 0 ? 3 : 5;

    std::vector<int> score(static_cast<std::size_t>(n), 0);
    for (int h = 1; h <= n; ++h) {
        if (static_cast<std::size_t>(h) > in.past.size()) break;
        const auto& runs = in.past[static_cast<std::size_t>(h - 1)];
        double s = 0;
        int counted = 0;
        for (const ClsRun& run : runs) {
            const int pos = run.arrival != 0 ? run.arrival : run.placing;
            // A run with neither arrival nor placing is skipped and not counted; a missing
            // popularity takes the position's value.
            if (pos == 0) continue;
            const int pop = run.popularity != 0 ? run.popularity : pos;
            const int field = run.fieldSize;
            ++counted;
            if (counted <= 3) s += field - pos;
            // Example: on the first run, field 14, position 2, popularity 3 and factor 1.5 give
            // 12, then 12 + 23 × 1.5 = 46.5, rounded half to even to 46.
            s = RoundHalfEven(s + (2.0 * field - pos - pop) * ClassFactor(in.todayClass, run.runClass));
            // cap example: 12 runners with 4 horses of at most three runs gives 12 ≥ 12, so the
            // cap is 3; with only 3 such horses it stays 5. An age condition containing 歳上 always
            // keeps 5.
            if (counted >= cap) break;
        }
        score[static_cast<std::size_t>(h - 1)] = static_cast<int>(s);
    }
    r.Point = score;
    r.ties.assign(static_cast<std::size_t>(n), 0);
    for (int h = 1; h <= n; ++h) {
        const int s = score[static_cast<std::size_t>(h - 1)];
        int rank = 1, same = 0;
        for (int v : score) {
            // This is a competition rank: 1 plus the number of horses scoring higher. same counts
            // the horse itself, so a unique score gives 1.
            rank += v > s ? 1 : 0;
            same += v == s ? 1 : 0;
        }
        r.Ninki.push_back(std::to_string(rank));
        r.ties[static_cast<std::size_t>(h - 1)] = same;
    }
    auto ok = [&](int h) { return h >= 1 && h <= n && r.ties[static_cast<std::size_t>(h - 1)] < 3; };

    SortTable t(2, n);
    for (int h = 1; h <= n; ++h) {
        t(1, h) = static_cast<double>(score[static_cast<std::size_t>(h - 1)]);
        t(2, h) = static_cast<double>(h);
    }
    Sort::Sort_Max(t, n, 1, 2);
    for (int k = 1; k <= n; ++k) r.UmaNo.push_back(static_cast<int>(t.number(2, k)));
    auto at = [&](int k) { return k >= 1 && k <= n ? r.UmaNo[static_cast<std::size_t>(k - 1)] : 0; };
    int pick1 = 0, pick2 = 0;
    for (int h : r.UmaNo) {
        if (!ok(h)) continue;
        if (!pick1) {
            pick1 = h;
        } else if (!pick2) {
            pick2 = h;
            break;
        }
    }
    if (pick1) {
        // Partners of pick 1 come from the first four places of UmaNo, up to three lines in each
        // list.
        for (int k = 1; k <= 4; ++k) {
            const int h = at(k);
            if (!ok(h) || h == pick1) continue;
            if (r.UmaRen.size() < 3) AddLine(r.UmaRen, PairLine(pick1, h));
            if (r.UmaTan.size() < 3) AddLine(r.UmaTan, OrderedLine(pick1, h));
        }
    }
    if (pick2) {
        // Partners of pick 2 come from places 7 to n in fields over 12, else from places 5 to 9;
        // both lists grow to at most 7 lines.
        const int from = n > 12 ? 7 : 5;
        const int to = n > 12 ? n : std::min(9, n);
        for (int k = from; k <= to; ++k) {
            const int h = at(k);
            if (!ok(h) || h == pick1 || h == pick2) continue;
            if (r.UmaRen.size() < 7) AddLine(r.UmaRen, PairLine(pick2, h));
            if (r.UmaTan.size() < 7) AddLine(r.UmaTan, OrderedLine(pick2, h));
        }
    }
    if (pick1 && pick2) {
        for (int h : r.UmaNo) {
            if (r.UmaFuk3.size() >= 8) break;
            if (ok(h) && h != pick1 && h != pick2) AddLine(r.UmaFuk3, TrioLine(pick1, pick2, h));
        }
    }

    int marked = 0;
    for (int h = 1; h <= n; ++h) marked += ok(h) ? 1 : 0;
    const std::string_view marks = MarkStringFor(marked);
    for (int h = 1; h <= n; ++h) {
        std::string mark;
        if (ok(h)) {
            const int s = score[static_cast<std::size_t>(h - 1)];
            int rank = 1;
            for (int j = 1; j <= n; ++j)
                rank += (j != h && ok(j) && score[static_cast<std::size_t>(j - 1)] > s) ? 1 : 0;
            // Ranks 1-3 take marks from that string; ranks 4-6 get △ only in fields of 12 or
            // fewer, and ranks 7-9 get ※ only in larger fields.
            if (rank <= 3) {
                mark = MarkAt(marks, rank);
            } else if (rank <= 6 && n <= 12) {
                mark = "△";
            } else if (rank >= 7 && rank <= 9 && n > 12) {
                mark = "※";
            }
        }
        r.Mark.push_back(mark);
    }
    return r;
}

}  // namespace velbrook
