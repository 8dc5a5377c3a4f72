/*
 * Builds the payout table from the race's payout record. A table of eight bet kinds holds pointers
 * to the record's combination, popularity and pay getters. One loop calls those getters with slot
 * numbers and adds a row for each non-blank combination. Refund rows for horse numbers 1 to 18
 * follow. Without a read payout record, only the column headers come back.
 */
#include "core/race/payout_grid.h"

#include <string>

#include "core/text/fixed_width.h"
#include "core/text/vb_format.h"

namespace velbrook {
namespace {

using Member = std::string (JvPay::*)(int) const;

// One bet kind: its label and cell colour, the number of entry slots the record has, and the
// getters that are called with slots 1 to entries.
struct PayoutKind {
    const char* label;
    Member combination, popularity, pay;
    int entries;
    Rgb colour;
};

}  // namespace

Grid PayoutGrid(const RaceState& race) {
    Grid g({
        {"式別", 1000, Align::Center},
        {"馬番", 1200, Align::Center},
        {"人気", 600, Align::Center},
        {"配当", 1200, Align::Right},
    });
    g.setFontSize(10.5);
    const JvPay& pay = race.CurPay;
    if (pay.File() != kTrue) return g;
    static const PayoutKind kinds[] = {
        {"単勝", &JvPay::Tan, &JvPay::TanNinki, &JvPay::TanPay, JvPay::kTanCount, 0xFFC0C0},
        {"複勝", &JvPay::Fuk, &JvPay::FukNinki, &JvPay::FukPay, JvPay::kFukCount, 0xC0FFFF},
        {"枠連", &JvPay::Wak, &JvPay::WakNinki, &JvPay::WakPay, JvPay::kWakCount, 0xFFFFC0},
        {"馬連", &JvPay::Uma, &JvPay::UmaNinki, &JvPay::UmaPay, JvPay::kUmaCount, 0xC0FFC0},
        {"ワイド", &JvPay::Wide, &JvPay::WideNinki, &JvPay::WidePay, JvPay::kWideCount, 0xE0E0E0},
        {"馬単", &JvPay::Tan2, &JvPay::Tan2Ninki, &JvPay::Tan2Pay, JvPay::kTan2Count, 0xC0FFC0},
        {"３連複", &JvPay::Fuk3, &JvPay::Fuk3Ninki, &JvPay::Fuk3Pay, JvPay::kFuk3Count, 0xC0FFFF},
        {"３連単", &JvPay::Tan3, &JvPay::Tan3Ninki, &JvPay::Tan3Pay, JvPay::kTan3Count, 0xC0FFC0},
    };
    for (const PayoutKind& k : kinds) {
        for (int i = 1; i <= k.entries; ++i) {
            std::string combination = (pay.*k.combination)(i);
            // A blank combination marks an unused slot, so it adds no row.
            if (Trim(combination).empty()) continue;
            const std::size_t r = g.addRow();
            Cell& label = g.cell(r, 0);
            label.text = k.label;
            label.fontSize = 9;
            label.back = k.colour;
            g.cell(r, 1).text = std::move(combination);
            g.cell(r, 2).text = (pay.*k.popularity)(i);
            // The pay text goes through LeadingNumber and then the "#,###" pattern.
            g.cell(r, 3).text = VbFormat(LeadingNumber((pay.*k.pay)(i)), "#,###");
        }
    }
    for (int n = 1; n <= 18; ++n) {
        // The flag is trimmed before comparing, so padding around "1" still counts as a refund.
        if (Trim(pay.HenkanUma(n)) != "1") continue;
        const std::size_t r = g.addRow();
        g.cell(r, 0).text = "返還";
        g.cell(r, 0).fontSize = 9;
        // The bracket comes from the race record CurDen, not the payout record.
        g.cell(r, 1).text = std::to_string(race.CurDen.Wakjun(n)) + "枠 " + std::to_string(n) + "番";
    }
    return g;
}

}  // namespace velbrook
