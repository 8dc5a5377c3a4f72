/*
 * Makes the odds-pattern prediction. OddsShapeKey turns the final win odds into a strength per
 * horse (lowest odds divided by its own odds), plus their standard deviation and average spacing.
 * It counts how many strengths exceed each of those to form the key, which CompileTables also
 * uses. RunYosouHon reads the three OddsPattern rows for that key and maps each slot's win-odds
 * rank to a horse through srtTanUma. It builds three patterns, each taking its axis from row X,
 * further picks from row Y and third horses from row Z. These become pair, bracket, exacta, trio
 * and trifecta lines, marks and Hyoka_Text evaluations.
 */
#include <algorithm>
#include <cmath>

#include "core/prediction/methods.h"
#include "core/prediction/stat_tables.h"
#include "core/records/bracket.h"
#include "core/text/fixed_width.h"
#include "core/text/vb_format.h"

namespace velbrook {
namespace {

std::string twoDigits(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

// One slot of a row: the win-odds rank (or horse) and its percentage, trimmed.
struct Slot {
    int horse = 0;
    std::string percent;
};

// Slot k (1..8) of an odds-pattern row: rank in characters 3k-2..3k, percentage in 6k+19..6k+24.
bool rowSlot(std::string_view row, int k, int& rank, std::string& percent) {
    // These offsets match rowOf with eight slots: ranks at 0, 3, ..., 21 and percentages from 24
    // in steps of six. The function returns false only when the rank field lies past the row's
    // end; a missing percentage reads as empty.
    const auto rankAt = static_cast<std::size_t>(3 * k - 3);
    const auto pctAt = static_cast<std::size_t>(6 * k + 18);
    if (rankAt + 3 > row.size()) return false;
    rank = IntValue(row.substr(rankAt, 3));
    percent = pctAt + 6 <= row.size() ? Trim(row.substr(pctAt, 6)) : std::string();
    return true;
}

}  // namespace

std::string Hyoka_Text(std::string_view grade, double percent) {
    // NaN, negative and over-100 percentages give an empty text; the negated test is what catches
    // NaN.
    if (!(percent >= 0) || percent > 100) return {};
    const int whole = static_cast<int>(std::floor(percent));
    // Example: 27.3 floors to 27, giving column 2; 10.9 floors to 10, giving column 0; 49.5 floors
    // to 49, giving column 3.
    int column = whole <= 10 ? 0 : whole <= 20 ? 1 : whole <= 30 ? 2 : whole <= 49 ? 3 : 4;
    static constexpr const char* kAB[] = {"波乱", "伏兵注意", "単穴注意", "順当", "軸固"};
    static constexpr const char* kC[] = {"波乱", "伏兵注意", "単穴注意", "順当", "順当"};
    static constexpr const char* kD[] = {"見送り", "波乱", "波乱含み", "伏兵注意", "順当"};
    static constexpr const char* kE[] = {"見送り", "波乱含み", "伏兵注意", "順当", "順当"};
    static constexpr const char* kFG[] = {"見送り", "伏兵注意", "順当", "順当", "順当"};
    if (grade == "A" || grade == "B") return kAB[column];
    if (grade == "C") return kC[column];
    if (grade == "D") return kD[column];
    if (grade == "E") return kE[column];
    if (grade == "F" || grade == "G") return kFG[column];
    return {};
}

std::string OddsShapeKey(int tosu, const std::vector<std::string>& tanOdds, YosouHonResult* out) {
    const int n = std::max(tosu, 0);
    std::vector<double> odds(static_cast<std::size_t>(n), 0.0);
    int count = 0;
    double lowest = 0;
    for (int h = 1; h <= n; ++h) {
        const auto i = static_cast<std::size_t>(h - 1);
        const double v = i < tanOdds.size() ? LeadingNumber(Trim(tanOdds[i])) : 0.0;
        odds[i] = std::isfinite(v) && v > 0 ? v : 0.0;
        if (odds[i] > 0) {
            lowest = count == 0 ? odds[i] : std::min(lowest, odds[i]);
            ++count;
        }
    }
    std::vector<double> r(static_cast<std::size_t>(n), 0.0);
    double sum = 0;
    for (std::size_t i = 0; i < r.size(); ++i) {
        // Example: lowest odds 2.0 and odds 8.0 give 0.25; the favourite always gets 1.
        if (odds[i] > 0) r[i] = Round4(lowest / odds[i]);
        sum += r[i];
    }
    double sigma = 0, spacing = 0;
    if (count > 0) {
        const double mean = sum / count;
        double squares = 0;
        double high = 0, low = 0;
        bool first = true;
        for (double x : r) {
            if (x <= 0) continue;
            squares += Round4((x - mean) * (x - mean));
            high = first ? x : std::max(high, x);
            low = first ? x : std::min(low, x);
            first = false;
        }
        // This is the population deviation over the horses with odds, with each squared term
        // rounded to four places before summing.
        sigma = Round4(std::sqrt(squares / count));
        // One horse with odds has no spacing (the division would be by zero).
        spacing = count > 1 ? Round4((high - low) / (count - 1)) : 0.0;
    }
    // Example with strengths 1.0, 0.5 and 0.25: mean 0.5833, squares 0.1736 + 0.0069 + 0.1111,
    // sigma 0.3118 and spacing 0.375. above and spaced are both 2, so three runners give " 80202".
    int above = 0, spaced = 0;
    for (std::size_t i = 0; i < r.size(); ++i) {
        if (odds[i] <= 0) continue;
        if (r[i] > sigma) ++above;
        if (r[i] > spacing) ++spaced;
    }
    // Fields of 8 or fewer share " 8"; above is capped at 09 and spaced at 10.
    std::string key = n <= 8 ? std::string(" 8") : FixRight(std::to_string(n), 2);
    key += above >= 9 ? "09" : twoDigits(above);
    key += spaced >= 10 ? "10" : twoDigits(spaced);
    if (out) {
        out->strength = r;
        out->sigma = sigma;
        out->spacing = spacing;
        out->above = above;
        out->spaced = spaced;
        out->key = key;
    }
    return key;
}

YosouHonResult RunYosouHon(const YosouHonInput& in, const StatTables& tables) {
    YosouHonResult res;
    const int n = std::max(in.tosu, 0);
    OddsShapeKey(n, in.tanOdds, &res);
    for (double x : res.strength) res.Tan.push_back(VbFormat(x, "0.##0"));
    res.HensachiTan = VbFormat(res.sigma, "0.#0");

    const std::array<std::string, 3> rows{tables.OddsPattern(1, res.key), tables.OddsPattern(2, res.key),
                                          tables.OddsPattern(3, res.key)};
    // Without a first-place row no pattern is built, but the strengths and key are still set.
    if (rows[0].empty()) return res;

    auto hasOdds = [&](int h) { return h >= 1 && h <= n && res.strength[static_cast<std::size_t>(h - 1)] > 0; };
    // The usable slots of a row, in slot order: horse at the slot's win-odds rank and percentage.
    auto usable = [&](const std::string& row) {
        std::vector<Slot> slots;
        for (int k = 1; k <= 8; ++k) {
            int rank = 0;
            std::string percent;
            if (!rowSlot(row, k, rank, percent)) break;
            // Skips a slot whose rank is 0, beyond the field or beyond srtTanUma, then any slot
            // whose horse has no odds.
            if (rank == 0 || rank > n || static_cast<std::size_t>(rank) > in.srtTanUma.size()) continue;
            const int h = in.srtTanUma[static_cast<std::size_t>(rank - 1)];
            if (!hasOdds(h)) continue;
            slots.push_back({h, percent});
        }
        return slots;
    };
    // (X, Y, Z) of each pattern as indexes into rows.
    static constexpr int kOrder[3][3] = {{0, 1, 2}, {1, 0, 2}, {2, 0, 1}};
    // kOrder example: the first pattern reads rows 1, 2, 3 as X, Y, Z; the second reads 2, 1, 3;
    // the third reads 3, 1, 2.
    static constexpr std::string_view kPatternMarks[3] = {kMarks, kMarks2, kMarks3};
    for (int p = 0; p < 3; ++p) {
        HonPattern& pat = res.patterns[static_cast<std::size_t>(p)];
        pat.MarkByHorse.assign(static_cast<std::size_t>(n), std::string());
        const std::string& x = rows[static_cast<std::size_t>(kOrder[p][0])];
        const std::vector<Slot> xs = usable(x);
        const std::vector<Slot> ys = usable(rows[static_cast<std::size_t>(kOrder[p][1])]);
        const std::vector<Slot> zs = usable(rows[static_cast<std::size_t>(kOrder[p][2])]);
        // A row with no usable slot gives the pattern no axis: it stays empty.
        if (xs.empty()) continue;
        // The axis is X's first usable slot, the highest usable percentage the row lists.
        const Slot axis = xs.front();
        pat.UmaNo.push_back(axis.horse);
        pat.Percent.push_back(axis.percent);
        for (const Slot& s : ys) {
            // There are at most nine picks: the axis and up to eight of Y's usable horses besides
            // it.
            if (pat.UmaNo.size() >= 9) break;
            if (s.horse == axis.horse) continue;
            pat.UmaNo.push_back(s.horse);
            pat.Percent.push_back(s.percent);
        }
        for (std::size_t i = 0; i < pat.UmaNo.size(); ++i) {
            pat.Mark.push_back(MarkAt(kPatternMarks[p], static_cast<int>(i) + 1));
            pat.MarkByHorse[static_cast<std::size_t>(pat.UmaNo[i] - 1)] = pat.Mark.back();
        }

        const std::string grade = x.empty() ? std::string() : x.substr(x.size() - 1);
        const double axisPercent = LeadingNumber(axis.percent);
        pat.Hyoka = FixLeft(Hyoka_Text(grade, axisPercent), 8) + " " + grade;
        pat.HyokaText = pat.Hyoka + "  " + UmaText(axis.horse) + "- " + axis.percent + "%  ";
        if (pat.UmaNo.size() > 1) pat.HyokaText += UmaText(pat.UmaNo[1]) + "- " + pat.Percent[1] + "%";

        // c: how many of X's first three usable horses are among Y's usable horses.
        int c = 0;
        for (std::size_t i = 0; i < xs.size() && i < 3; ++i) {
            for (const Slot& s : ys) {
                if (s.horse == xs[i].horse) {
                    ++c;
                    break;
                }
            }
        }
        const auto& picks = pat.UmaNo;
        auto pick = [&](int k) { return k >= 1 && static_cast<std::size_t>(k) <= picks.size() ? picks[k - 1] : 0; };
        auto addPair = [&](int a, int b, int first) {
            AddLine(pat.UmaRen, PairLine(a, b));
            AddLine(pat.WakRen, BracketPair(Wakjun(a, n), Wakjun(b, n)));
            AddLine(pat.UmaTan, first == a ? OrderedLine(a, b) : OrderedLine(b, a));
        };
        // When at most one of X's first three usable horses is also in Y, the axis is paired with
        // each other pick, up to seven lines. The second pattern puts the partner first in the
        // exacta.
        if (c <= 1) {
            for (std::size_t i = 1; i < picks.size() && pat.UmaRen.size() < 7; ++i) {
                const int q = picks[i];
                addPair(axis.horse, q, p == 1 ? q : axis.horse);
            }
        } else {
            // Pairs of picks (a earlier than b): the earlier first in pattern 1, the later in 2 and 3.
            auto run = [&](int a, int fromPick, std::size_t until) {
                for (int k = fromPick; pick(k) && pat.UmaRen.size() < until; ++k) {
                    addPair(pick(a), pick(k), p == 0 ? pick(a) : pick(k));
                }
            };
            // run pairs pick a with picks from fromPick on, until a pick is missing or UmaRen
            // reaches until. Example, c = 2 with nine picks: 1-2 to 1-6 make five lines, then 2-3,
            // 2-4 and 2-5 reach eight. With c = 3, pick 2 stops at 2-4 (seven lines) and 3-4 makes
            // eight.
            run(1, 2, 5);
            run(2, 3, c == 2 ? 8 : 7);
            if (c == 3) run(3, 4, 8);
        }

        // Trio and trifecta: Z's usable horses, missing ones 0.
        std::array<int, 8> z{};
        for (std::size_t j = 0; j < zs.size() && j < 8; ++j) z[j] = zs[j].horse;
        const int picks1 = pick(1), picks2 = pick(2);
        for (int k = 1; k <= static_cast<int>(picks.size()) && pat.UmaFuk3.size() < 9; ++k) {
            for (std::size_t j = 0; j < 8 && pat.UmaFuk3.size() < 9; ++j) {
                const int zj = z[j];
                if (pick(k) == zj) {
                    // A pick past the first two that is itself in Z makes a trio with picks 1 and
                    // 2. Its trifecta position follows the pattern: third, second or first. Picks
                    // 1 and 2 found in Z add nothing.
                    if (k > 2) {
                        AddLine(pat.UmaFuk3, TrioLine(picks1, picks2, pick(k)));
                        if (p == 0) AddLine(pat.UmaTan3, OrderedLine3(picks1, picks2, pick(k)));
                        if (p == 1) AddLine(pat.UmaTan3, OrderedLine3(picks1, pick(k), picks2));
                        if (p == 2) AddLine(pat.UmaTan3, OrderedLine3(pick(k), picks1, picks2));
                    }
                } else if (zj != 0 && static_cast<std::size_t>(k) <= pat.UmaRen.size()) {
                    const std::string& exacta = pat.UmaTan[static_cast<std::size_t>(k - 1)];
                    const int a = LineHorse(exacta, 1), b = LineHorse(exacta, 2);
                    if (a == zj || b == zj) continue;
                    AddLine(pat.UmaFuk3, TrioLine(a, b, zj));
                    if (p == 0) AddLine(pat.UmaTan3, OrderedLine3(a, b, zj));
                    if (p == 1) AddLine(pat.UmaTan3, OrderedLine3(a, zj, b));
                    if (p == 2) AddLine(pat.UmaTan3, OrderedLine3(zj, a, b));
                }
            }
        }
    }
    const HonPattern& p1 = res.patterns[0];
    if (!p1.UmaNo.empty()) {
        // The caption uses the first pattern only.
        res.Caption = p1.Hyoka + " " + std::to_string(p1.UmaNo[0]) + "番 " + p1.Percent[0] + "% " + " ";
        if (p1.UmaNo.size() > 1) res.Caption += std::to_string(p1.UmaNo[1]) + "番 " + p1.Percent[1] + "%";
    }
    return res;
}

}  // namespace velbrook
