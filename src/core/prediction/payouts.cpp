/*
 * Turns a race's payout record into per-bet-type lists of paid lines and looks up a line's payout
 * in them. PayoutsOf reads the numbered slots of each exotic bet type into its list and keeps only
 * slots that have a combination and a positive amount. It then sets loaded when anything pays, win
 * and place included. payout matches a line's text exactly against those entries.
 */
#include "core/prediction/payouts.h"

#include "core/prediction/bet_lines.h"
#include "core/records/jv_record.h"
#include "core/text/fixed_width.h"

namespace velbrook {

long long Payouts::payout(BetType type, std::string_view line, std::size_t first) const {
    const auto& entries = of(type);
    // A `first` of 0 means every entry, and a larger `first` is capped at the list's size. For
    // example, first 3 over two entries checks both of them.
    const std::size_t n = first == 0 ? entries.size() : std::min(first, entries.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (entries[i].combination == line) return entries[i].pay;
    }
    return 0;
}

Payouts PayoutsOf(const JvPay& pay) {
    Payouts p;
    if (pay.File() != kTrue) return p;
    // `combination` and `amount` are member-function pointers, so this one lambda reads slots
    // 1..count of any bet type.
    auto add = [&](BetType type, int count, auto combination, auto amount) {
        auto& list = p.paid[static_cast<std::size_t>(type)];
        for (int i = 1; i <= count; ++i) {
            const std::string c = (pay.*combination)(i);
            const double v = LeadingNumber((pay.*amount)(i));
            // Skipping these slots keeps a type's list empty when it paid nothing, which paidType
            // relies on.
            if (c.empty() || !(v > 0)) continue;
            list.push_back({c, static_cast<long long>(v)});
        }
    };
    add(BetType::Wakren, JvPay::kWakCount, &JvPay::Wak, &JvPay::WakPay);
    add(BetType::Umaren, JvPay::kUmaCount, &JvPay::Uma, &JvPay::UmaPay);
    add(BetType::Wide, JvPay::kWideCount, &JvPay::Wide, &JvPay::WidePay);
    add(BetType::Umatan, JvPay::kTan2Count, &JvPay::Tan2, &JvPay::Tan2Pay);
    add(BetType::Sanrenpuku, JvPay::kFuk3Count, &JvPay::Fuk3, &JvPay::Fuk3Pay);
    add(BetType::Sanrentan, JvPay::kTan3Count, &JvPay::Tan3, &JvPay::Tan3Pay);
    bool any = false;
    for (const auto& list : p.paid) any = any || !list.empty();
    // Win and place have no lists here but still count toward loaded, so a race that pays only
    // those still reads as loaded; each loop stops at the first hit.
    for (int i = 1; i <= JvPay::kTanCount && !any; ++i) any = !pay.Tan(i).empty() && LeadingNumber(pay.TanPay(i)) > 0;
    for (int i = 1; i <= JvPay::kFukCount && !any; ++i) any = !pay.Fuk(i).empty() && LeadingNumber(pay.FukPay(i)) > 0;
    p.loaded = any;
    return p;
}

}  // namespace velbrook
