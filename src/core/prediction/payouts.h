#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/odds/odds_types.h"
#include "core/records/jv_pay.h"

namespace velbrook {

// The paid combinations of a race by bet type, in the texts of the methods' lines: brackets
// "3-6", pairs " 3- 9", exactas " 3> 9", trios " 1- 2- 3", trifectas " 1> 2> 3".
struct PaidCombination {
    std::string combination;
    long long pay = 0;  // yen per 100 yen
};

struct Payouts {
    bool loaded = false;  // the payout record is there and pays something
    std::array<std::vector<PaidCombination>, kBetTypeCount> paid;

    const std::vector<PaidCombination>& of(BetType type) const { return paid[static_cast<std::size_t>(type)]; }
    // The payout of a line among the type's first `first` paid entries (0: all of them); 0 when
    // the line was not paid.
    long long payout(BetType type, std::string_view line, std::size_t first = 0) const;
    // True when the race paid the type (so it was sold).
    bool paidType(BetType type) const { return !of(type).empty(); }
};

Payouts PayoutsOf(const JvPay& pay);

}  // namespace velbrook
