#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velbrook {

// The combination bet types in the odds window's order; each has its own matrix tab.
enum class BetType : int { Wakren = 0, Umaren, Wide, Umatan, Sanrenpuku, Sanrentan };
inline constexpr int kBetTypeCount = 6;

// "枠連", "馬連", "ワイド", "馬単", "３連複", "３連単".
std::string_view BetTypeText(BetType type);
// The CLI's names: "wakren", "umaren", "wide", "umatan", "sanrenpuku", "sanrentan".
std::string_view BetTypeName(BetType type);
std::optional<BetType> ParseBetType(std::string_view name);

// Display modes of a horse matrix (0..6) and of the bracket matrix (0..1).
inline constexpr int kMatrixModes = 7;
inline constexpr int kBracketMatrixModes = 2;

// The finishing marks of the odds list: mark 0 "◎" (1着), 1 "○" (2着), 2 "△" (3着).
inline constexpr int kMarkKinds = 3;
inline constexpr int kMaxHorses = 18;
std::string_view MarkText(int kind);
// 0..2 for "◎", "○", "△"; nullopt for any other text.
std::optional<int> MarkKindOf(std::string_view text);

// Which horses carry which finishing mark, and how many carry each.
class UmaMark {
  public:
    bool has(int kind, int horse) const;
    int count(int kind) const;
    // Sets or clears a mark; kinds or horses out of range are ignored.
    void set(int kind, int horse, bool on);
    void toggle(int kind, int horse) { set(kind, horse, !has(kind, horse)); }
    void clear();

    bool operator==(const UmaMark&) const = default;

  private:
    // [kind][horse], horse 1..18; [kind][0] the number of horses carrying it.
    std::array<std::array<std::int16_t, kMaxHorses + 1>, kMarkKinds> m_marks{};
};

// One bet a highlighted cell stands for, as the bet list receives it: every part a text, horse
// (or bracket) numbers as the cell gave them, unchecked.
struct BetPick {
    std::string place;  // "東京(日)"
    std::string race;   // race number without leading zeros
    std::string type;   // "単勝", "複勝", "枠連" .. "３連単"
    std::string h1, h2, h3;
    std::string odds;
    std::string day;  // the race date "yyyy/mm/dd": it heads the bet file's venue group

    bool operator==(const BetPick&) const = default;
};

}  // namespace velbrook
