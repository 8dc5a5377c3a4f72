#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/odds/odds_types.h"
#include "core/store/settings.h"

namespace velbrook {

// One planned bet: place, race, bet type, up to three horses (brackets for "枠連"), the odds
// when it was picked and the stake.
struct BetLine {
    std::string place;
    std::string race;
    std::string type;
    std::string uma1, uma2, uma3;
    std::string odds;
    std::string stake;

    bool operator==(const BetLine&) const = default;
};

// The planned bets, in the order they were added; never more than kMaxLines.
class BetList {
  public:
    static constexpr std::size_t kMaxLines = 2700;

    const std::vector<BetLine>& lines() const { return m_lines; }
    std::size_t size() const { return m_lines.size(); }
    bool full() const { return m_lines.size() >= kMaxLines; }
    // False, adding nothing, when the list is full.
    bool append(BetLine line);
    void clear() { m_lines.clear(); }

  private:
    std::vector<BetLine> m_lines;
};

// The stake of a newly added bet: the unit stake of the settings (BetMoney) trimmed, 100 when it
// is empty or not a positive whole number.
std::string UnitStake(const Settings& settings);

// Shown when a bet finds the list full.
inline constexpr std::string_view kBetListFullMessage = "最高２，７００件です。";

enum class BetAddResult {
    Added,
    Full,      // the list holds kMaxLines already
    Rejected,  // no race, an unknown type, or a horse missing or out of range
};

// Checks one picked bet and appends it with the stake: horses of "枠連", "馬連", "ワイド" and
// "３連複" in ascending order, of "馬単" and "３連単" as picked; numbers without leading zeros.
BetAddResult KaimeAdd(BetList& list, const BetPick& bet, std::string_view stake);

struct BetAddSummary {
    int added = 0;
    int full = 0;  // bets refused because the list was full (each worth kBetListFullMessage)
    int rejected = 0;
};
// KaimeAdd for every bet in turn.
BetAddSummary AddBets(BetList& list, std::span<const BetPick> bets, std::string_view stake);

}  // namespace velbrook
