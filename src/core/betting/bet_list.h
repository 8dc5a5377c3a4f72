#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/grid/grid.h"
#include "core/odds/odds_types.h"
#include "core/store/settings.h"

namespace velbrook {

// The eight bet types by their texts, in the vote log's numbering: 1 "単勝", 2 "複勝", 3 "枠連",
// 4 "馬連", 5 "馬単", 6 "ワイド", 7 "３連複", 8 "３連単"; 0 for any other text. Narrow spellings
// ("3連単", "ﾜｲﾄﾞ") and surrounding blanks are accepted.
int BetTypeNumber(std::string_view text);
// The text of type number 1..8; empty for any other number.
std::string_view BetTypeOfNumber(int number);
// Horses (or brackets) a bet of this type names: 1, 2 or 3; 0 for an unknown type.
int BetTypeHorses(std::string_view type);

// One row of the bet list: columns 0..9 of the list and the row's tick.
struct BetLine {
    std::string place;             // 0 "馬場": venue, with "(" weekday ")" when known
    std::string race;              // 1 "発走": race number without "R"
    std::string type;              // 2 "式別"
    std::string uma1, uma2, uma3;  // 3..5 "軸", "相1", "相2": horse (or bracket) numbers
    std::string odds;              // 6 "オッズ": the odds text when the row was added
    std::string stake;             // 7 "金額": yen
    std::string sent;              // 8 "送出": nothing is ever sent, so always empty
    std::string day;               // 9 "開催日": the race date "yyyy/mm/dd"
    bool ticked = false;

    static constexpr int kColumns = 10;
    // Column 0..9; an empty text for any other index.
    const std::string& column(int index) const;
    // Sets column 0..9; other indexes are ignored.
    void setColumn(int index, std::string text);

    bool operator==(const BetLine&) const = default;
};

// The list's columns: headers, widths in twips and alignments.
std::vector<Column> BetListColumns();

// The planned bets, in the order they were added; never more than kMaxLines.
class BetList {
  public:
    static constexpr std::size_t kMaxLines = 2700;

    const std::vector<BetLine>& lines() const { return m_lines; }
    std::size_t size() const { return m_lines.size(); }
    bool empty() const { return m_lines.empty(); }
    bool full() const { return m_lines.size() >= kMaxLines; }
    // False, adding nothing, when the list is full.
    bool append(BetLine line);
    // "全て削除".
    void clear();

    // "一部削除": removes the ticked rows, the others keep their order. Returns how many went.
    std::size_t removeTicked();
    // "オフ" / "オン": every row's tick.
    void tickAll(bool on);
    // A double click: flips one row's tick (an index out of range does nothing).
    void flipTick(std::size_t index);
    void setTick(std::size_t index, bool on);
    std::size_t tickedCount() const;
    // "金額変更": when the amount's numeric value is at least 100, the amount text becomes the
    // stake of every ticked row; false, changing nothing, otherwise.
    bool setTickedStake(std::string_view amount);
    // Sorts the rows on one column in the grid's generic order (numbers by value, then other
    // texts, blanks last; descending is the exact mirror); rows with equal texts keep their
    // order. Columns beyond the ten do nothing.
    void sortByColumn(int column, bool ascending = true);

    // True when bets were added, removed or restaked since the list was last saved (or since it
    // began): what leaving the program or "全て削除" would lose. Ticks and order do not count.
    bool unsaved() const { return m_unsaved && !m_lines.empty(); }
    // The list as it stands is kept in a file (a save, or a read into a list with nothing unsaved).
    void markSaved() { m_unsaved = false; }

  private:
    std::vector<BetLine> m_lines;
    bool m_unsaved = false;
};

// The list's header clicks: each column sorts ascending first, and every further click on it
// sorts the other way.
class BetListSort {
  public:
    // Sorts on column `column` in that column's next direction and turns the direction round.
    void click(BetList& list, int column);

  private:
    std::array<bool, BetLine::kColumns> m_descending{};
};

// What "金額変更" tells when it changes nothing: the amount box ("Text2", not the keypad's unit
// stake) below 100, or no ticked row. Empty when it applies.
std::string StakeChangeNote(const BetList& list, std::string_view amount);

// Asked before a list with unsaved bets is lost: on leaving the program and on "全て削除".
std::string UnsavedBetsQuestion(const BetList& list, bool leaving);

// The stake of a newly added bet: the unit stake of the settings (BetMoney) trimmed, 100 when it
// is empty or not a positive whole number.
std::string UnitStake(const Settings& settings);

// Shown when a bet finds the list full.
inline constexpr std::string_view kBetListFullMessage = "最高２，７００件です。";

// The list's tool tip: " " + selected row (1-based) + " / " + row count.
std::string BetListTip(std::size_t selectedRow, std::size_t count);

enum class BetAddResult {
    Added,
    Full,      // the list holds kMaxLines already
    Rejected,  // no race, an unknown type, or a horse missing or out of range
};

// Checks one picked bet and appends it with the stake: horses of "枠連", "馬連", "ワイド" and
// "３連複" in ascending order, of "馬単" and "３連単" as picked; numbers without leading zeros.
// The bet's race date goes into "開催日", whichever window sent it.
BetAddResult KaimeAdd(BetList& list, const BetPick& bet, std::string_view stake);

struct BetAddSummary {
    int added = 0;
    int full = 0;  // bets refused because the list was full (each worth kBetListFullMessage)
    int rejected = 0;
};
// KaimeAdd for every bet in turn.
BetAddSummary AddBets(BetList& list, std::span<const BetPick> bets, std::string_view stake);

}  // namespace velbrook
