/*
 * Reads date-number rows for a key made of date digit, runner count and axis horse, and turns them
 * into three patterns. Each pattern takes partners from one table's row, giving pair, bracket and
 * exacta lines. It then extends its first two exacta lines with third horses from a second table
 * into trio and trifecta lines, and builds marks and an evaluation text. DrEvaluation returns that
 * text, or a not-held message naming the key.
 */
#include <algorithm>

#include "core/prediction/methods.h"
#include "core/prediction/stat_tables.h"
#include "core/records/bracket.h"
#include "core/text/fixed_width.h"

namespace velbrook {

YosouDrResult RunYosouDr(const YosouDrInput& in, const StatTables& tables) {
    YosouDrResult r;
    const int n = std::max(in.tosu, 0);
    // An axis of 0 is read as horse 1.
    const int axis = in.axis == 0 ? 1 : in.axis;
    auto two = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    // A key the tables cannot hold (a digit, runner count or axis out of range) looks nothing up.
    const bool keyable = in.dateDigit >= 0 && in.dateDigit <= 9 && n <= 99 && axis >= 1 && axis <= 99;
    // Example: digit 3, 16 runners and axis 5 give "31605", as CompileTables builds it; the key
    // stays empty when it is not keyable.
    if (keyable) r.key = std::to_string(in.dateDigit) + two(n) + two(axis);
    // Partners, then third horses, of each pattern.
    static constexpr int kTables[3][2] = {{2, 3}, {4, 5}, {2, 5}};
    static constexpr std::string_view kPatternMarks[3] = {kMarks, kMarks2, kMarks3};
    // kTables lists (partner table, third table) per pattern: 2/3 when the axis won, 4/5 when it
    // was second, and 2/5 for the third pattern.
    for (int p = 0; p < 3; ++p) {
        DrPattern& pat = r.patterns[static_cast<std::size_t>(p)];
        pat.UmaJk = axis;
        pat.MarkByHorse.assign(static_cast<std::size_t>(n), std::string());
        if (!keyable) continue;
        const std::string first = tables.DateNumber(kTables[p][0], r.key);
        const std::string second = tables.DateNumber(kTables[p][1], r.key);
        if (first.empty()) continue;
        pat.held = true;
        // Slot k (1..5): horse in characters 3k-2..3k, percentage in 6k+10..6k+15.
        auto slot = [](const std::string& row, int k, std::string* percent) {
            const auto at = static_cast<std::size_t>(3 * k - 3);
            // These offsets match rowOf with five slots: numbers at 0, 3, ..., 12 and percentages
            // from 15 in steps of six, e.g. slot 2 at 21..26.
            const auto pctAt = static_cast<std::size_t>(6 * k + 9);
            if (percent) *percent = pctAt + 6 <= row.size() ? Trim(std::string_view(row).substr(pctAt, 6)) : "";
            return at + 3 <= row.size() ? IntValue(std::string_view(row).substr(at, 3)) : 0;
        };
        std::string firstPercent;
        // The axis is listed first with slot 1's percentage, so the evaluation text shows the same
        // figure as slot 1's horse.
        slot(first, 1, &firstPercent);
        pat.UmaNo.push_back(axis);
        pat.Percent.push_back(firstPercent);
        for (int k = 1; k <= 5; ++k) {
            std::string percent;
            const int h = slot(first, k, &percent);
            // The axis itself or a number beyond the field (a damaged row) is no partner.
            if (h == 0 || h == axis || h > n) continue;
            pat.UmaNo.push_back(h);
            pat.Percent.push_back(percent);
            AddLine(pat.UmaRen, PairLine(axis, h));
            AddLine(pat.WakRen, BracketPair(Wakjun(axis, n), Wakjun(h, n)));
            // The second pattern puts the partner first, since the axis finished second there.
            AddLine(pat.UmaTan, p == 1 ? OrderedLine(h, axis) : OrderedLine(axis, h));
        }
        // Only the first two exacta lines get third horses, whose pair is read back from the line;
        // a horse already in the line is skipped.
        for (std::size_t e = 0; e < 2 && e < pat.UmaTan.size() && !second.empty(); ++e) {
            const int a = LineHorse(pat.UmaTan[e], 1), b = LineHorse(pat.UmaTan[e], 2);
            for (int k = 1; k <= 5; ++k) {
                const int h = slot(second, k, nullptr);
                if (h == 0 || h == a || h == b || h > n) continue;
                AddLine(pat.UmaFuk3, TrioLine(a, b, h));
                AddLine(pat.UmaTan3, OrderedLine3(a, b, h));
            }
        }
        pat.HyokaText = UmaText(axis) + "- " + pat.Percent[0] + "%  ";
        if (pat.UmaNo.size() > 1) pat.HyokaText += UmaText(pat.UmaNo[1]) + "- " + pat.Percent[1] + "%";
        for (std::size_t i = 0; i < pat.UmaNo.size(); ++i) {
            pat.Mark.push_back(MarkAt(kPatternMarks[p], static_cast<int>(i) + 1));
            const int h = pat.UmaNo[i];
            if (h >= 1 && h <= n) pat.MarkByHorse[static_cast<std::size_t>(h - 1)] = pat.Mark.back();
        }
    }
    return r;
}

std::string DrEvaluation(const YosouDrResult& r, int p) {
    if (p < 0 || p >= static_cast<int>(r.patterns.size())) return {};
    const DrPattern& pat = r.patterns[static_cast<std::size_t>(p)];
    if (pat.held) return pat.HyokaText;
    std::string text(kDrKeyNotHeld);
    if (!r.key.empty()) text += "（" + r.key + "）";
    return text;
}

}  // namespace velbrook
