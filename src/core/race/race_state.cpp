/*
 * Turns a one-character rank text into its palette colour and paints it into a grid cell, and
 * looks up a runner of the loaded race by horse number.
 */
#include "core/race/race_state.h"

namespace velbrook {

std::optional<Rgb> RankColor(const std::string& rankText, int maxRank) {
    // Compared as text: " 1", "01" or "1.0" are not ranks.
    if (rankText.size() != 1 || rankText[0] < '1' || rankText[0] > '5') return std::nullopt;
    const int rank = rankText[0] - '0';
    if (rank > maxRank) return std::nullopt;
    // Rank "3" with maxRank 5 takes palette entry 2.
    return kRankPalette[static_cast<std::size_t>(rank - 1)];
}

void MarkRank(Cell& cell, const std::string& rankText, int maxRank) {
    if (auto c = RankColor(rankText, maxRank)) cell.back = *c;
}

const SyussoUma* RaceState::uma(int n) const {
    if (n < 1 || n > RaceTosu || static_cast<std::size_t>(n) >= RaceUma.size()) return nullptr;
    return &RaceUma[static_cast<std::size_t>(n)];
}

}  // namespace velbrook
