/*
 * Converts the combination bet types and the finishing marks to their display texts and CLI names
 * and back. UmaMark holds a flag per kind and horse, and keeps each kind's running count in slot 0
 * of that kind's row.
 */
#include "core/odds/odds_types.h"

namespace velbrook {
namespace {

// Both tables follow BetType's enumerator order and are indexed by its value.
constexpr std::array<std::string_view, kBetTypeCount> kTexts{"枠連", "馬連", "ワイド", "馬単", "３連複", "３連単"};
constexpr std::array<std::string_view, kBetTypeCount> kNames{"wakren", "umaren",     "wide",
                                                             "umatan", "sanrenpuku", "sanrentan"};
constexpr std::array<std::string_view, kMarkKinds> kMarks{"◎", "○", "△"};

}  // namespace

std::string_view BetTypeText(BetType type) { return kTexts.at(static_cast<std::size_t>(type)); }
std::string_view BetTypeName(BetType type) { return kNames.at(static_cast<std::size_t>(type)); }

// Either the CLI name or the Japanese text is accepted.
std::optional<BetType> ParseBetType(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (name == kNames[i] || name == kTexts[i]) return static_cast<BetType>(i);
    return std::nullopt;
}

// Returns an empty view for a kind outside 0..2.
std::string_view MarkText(int kind) {
    return kind >= 0 && kind < kMarkKinds ? kMarks[static_cast<std::size_t>(kind)] : std::string_view();
}

std::optional<int> MarkKindOf(std::string_view text) {
    for (int k = 0; k < kMarkKinds; ++k)
        if (text == kMarks[static_cast<std::size_t>(k)]) return k;
    return std::nullopt;
}

bool UmaMark::has(int kind, int horse) const {
    if (kind < 0 || kind >= kMarkKinds || horse < 1 || horse > kMaxHorses) return false;
    return m_marks[static_cast<std::size_t>(kind)][static_cast<std::size_t>(horse)] != 0;
}

int UmaMark::count(int kind) const {
    if (kind < 0 || kind >= kMarkKinds) return 0;
    // The count is read from slot 0, which only set keeps up to date.
    return m_marks[static_cast<std::size_t>(kind)][0];
}

void UmaMark::set(int kind, int horse, bool on) {
    // Returning early when the flag already matches keeps the count exact: setting horse 5 on
    // twice counts 1.
    if (kind < 0 || kind >= kMarkKinds || horse < 1 || horse > kMaxHorses || has(kind, horse) == on) return;
    auto& row = m_marks[static_cast<std::size_t>(kind)];
    row[static_cast<std::size_t>(horse)] = on ? 1 : 0;
    row[0] = static_cast<std::int16_t>(row[0] + (on ? 1 : -1));
}

// Clears every flag and count together.
void UmaMark::clear() { m_marks = {}; }

}  // namespace velbrook
