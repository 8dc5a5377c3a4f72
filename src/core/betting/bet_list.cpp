/*
 * Holds the bet list and the rules for adding to it. BetLine keeps each row as ten text columns
 * reachable by index for the grid and for sorting. BetList keeps the rows with their tick marks
 * and an unsaved flag; adding, removing or changing stakes sets the flag, and clear() resets it.
 * KaimeAdd checks a pick against a per-type rule table before appending it, and BetListSort keeps
 * a sort direction per column. The remaining helpers build the texts shown to the user and read
 * the unit stake from the settings.
 */
#include "core/betting/bet_list.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "core/betting/bet_keypad.h"
#include "core/text/fixed_width.h"
#include "core/text/width_conv.h"

namespace velbrook {
namespace {

// Entry 0 is empty so that an index into this table equals the type number (1..8) that
// BetTypeNumber returns.
constexpr std::array<std::string_view, 9> kTypeTexts{"",     "単勝",   "複勝",   "枠連",  "馬連",
                                                     "馬単", "ワイド", "３連複", "３連単"};

// A horse or bracket number: the whole trimmed text must be digits; 0 for an empty or bad text.
int numberOf(std::string_view text) {
    const std::string t = Trim(text);
    int v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // Any parse failure gives 0, including an empty text, trailing non-digits ("7a") or a value
    // too large for int.
    if (t.empty() || ec != std::errc() || end != t.data() + t.size()) return 0;
    return v;
}

}  // namespace

int BetTypeNumber(std::string_view text) {
    // Both sides go through ToNarrow, so the input and the table are compared in the same form.
    const std::string narrow = ToNarrow(Trim(text));
    for (int i = 1; i <= 8; ++i) {
        if (narrow == ToNarrow(kTypeTexts[static_cast<std::size_t>(i)])) return i;
    }
    return 0;
}

std::string_view BetTypeOfNumber(int number) {
    return number >= 1 && number <= 8 ? kTypeTexts[static_cast<std::size_t>(number)] : std::string_view();
}

// Types 1–2 take one number, 3–6 two and 7–8 three; an unknown type gives 0.
int BetTypeHorses(std::string_view type) {
    switch (BetTypeNumber(type)) {
        case 1:
        case 2:
            return 1;
        case 3:
        case 4:
        case 5:
        case 6:
            return 2;
        case 7:
        case 8:
            return 3;
        default:
            return 0;
    }
}

const std::string& BetLine::column(int index) const {
    // Out-of-range indexes return this static empty string, so the returned reference always stays
    // valid.
    static const std::string none;
    switch (index) {
        case 0:
            return place;
        case 1:
            return race;
        case 2:
            return type;
        case 3:
            return uma1;
        case 4:
            return uma2;
        case 5:
            return uma3;
        case 6:
            return odds;
        case 7:
            return stake;
        case 8:
            return sent;
        case 9:
            return day;
        default:
            return none;
    }
}

void BetLine::setColumn(int index, std::string text) {
    // The order must match column(), so that setColumn(i) writes what column(i) reads.
    std::string* slots[kColumns] = {&place, &race, &type, &uma1, &uma2, &uma3, &odds, &stake, &sent, &day};
    if (index >= 0 && index < kColumns) *slots[index] = std::move(text);
}

std::vector<Column> BetListColumns() {
    return {{"馬場", 1200, Align::Left},    {"発走", 600, Align::Center}, {"式別", 800, Align::Center},
            {"軸", 600, Align::Center},     {"相1", 500, Align::Center},  {"相2", 500, Align::Center},
            {"オッズ", 1000, Align::Right}, {"金額", 1000, Align::Right}, {"送出", 600, Align::Center},
            {"開催日", 1500, Align::Center}};
}

void BetList::clear() {
    m_lines.clear();
    m_unsaved = false;
}

std::size_t BetList::removeTicked() {
    // Unticked rows move to the front in their old order, and the ticked tail is what gets erased
    // and counted.
    const auto kept = std::stable_partition(m_lines.begin(), m_lines.end(), [](const BetLine& l) { return !l.ticked; });
    const auto removed = static_cast<std::size_t>(m_lines.end() - kept);
    m_lines.erase(kept, m_lines.end());
    // Removing nothing leaves the unsaved flag as it was; the tick functions below never touch it.
    if (removed > 0) m_unsaved = true;
    return removed;
}

void BetList::tickAll(bool on) {
    for (BetLine& l : m_lines) l.ticked = on;
}

void BetList::flipTick(std::size_t index) {
    if (index < m_lines.size()) m_lines[index].ticked = !m_lines[index].ticked;
}

void BetList::setTick(std::size_t index, bool on) {
    if (index < m_lines.size()) m_lines[index].ticked = on;
}

std::size_t BetList::tickedCount() const {
    return static_cast<std::size_t>(
        std::count_if(m_lines.begin(), m_lines.end(), [](const BetLine& l) { return l.ticked; }));
}

bool BetList::setTickedStake(std::string_view amount) {
    // Amounts below 100 change nothing and return false. Otherwise the result is true even when no
    // row is ticked, and the flag is set only when a stake actually differs.
    if (LeadingNumber(amount) < 100) return false;
    for (BetLine& l : m_lines) {
        if (l.ticked && l.stake != amount) {
            l.stake = std::string(amount);
            m_unsaved = true;
        }
    }
    return true;
}

void BetList::sortByColumn(int column, bool ascending) {
    if (column < 0 || column >= BetLine::kColumns) return;
    // A stable sort keeps rows with equal keys in their previous order, so sorting by one column
    // after another keeps the first order within ties.
    std::stable_sort(m_lines.begin(), m_lines.end(), [column, ascending](const BetLine& a, const BetLine& b) {
        const int c = CompareGeneric(a.column(column), b.column(column));
        return ascending ? c < 0 : c > 0;
    });
}

void BetListSort::click(BetList& list, int column) {
    if (column < 0 || column >= BetLine::kColumns) return;
    bool& descending = m_descending[static_cast<std::size_t>(column)];
    // Each click sorts against the column's flag and then flips it, so repeated clicks on one
    // column alternate while other columns keep their own direction.
    list.sortByColumn(column, !descending);
    descending = !descending;
}

std::string StakeChangeNote(const BetList& list, std::string_view amount) {
    // The amount is checked before the ticks; an empty result means the stake change may go ahead.
    if (LeadingNumber(amount) < 100) return "右の金額欄に100円以上を入れてから押してください";
    if (list.tickedCount() == 0) return "金額を変える行にチェックを付けてください";
    return {};
}

std::string UnsavedBetsQuestion(const BetList& list, bool leaving) {
    // The count is the whole list's size, not just the rows added since the last save.
    const std::string count = std::to_string(list.size());
    return leaving ? "保存していない買い目があります（" + count + "件）。\n保存せずに終了しますか？"
                   : "保存していない買い目があります（" + count + "件）。\n全て削除しますか？";
}

std::string BetListTip(std::size_t selectedRow, std::size_t count) {
    // For example, row 3 of 10 gives " 3 / 10".
    return " " + std::to_string(selectedRow) + " / " + std::to_string(count);
}

std::string UnitStake(const Settings& settings) { return UnitStakeOf(Trim(settings.BetMoney)); }

bool BetList::append(BetLine line) {
    // A full list is left unchanged and false is returned; every successful append marks the list
    // unsaved.
    if (full()) return false;
    m_lines.push_back(std::move(line));
    m_unsaved = true;
    return true;
}

BetAddResult KaimeAdd(BetList& list, const BetPick& bet, std::string_view stake) {
    if (list.full()) return BetAddResult::Full;
    // An empty, non-numeric or zero race number rejects the pick.
    if (numberOf(bet.race) == 0) return BetAddResult::Rejected;

    struct Rule {
        std::string_view type;
        int horses;
        bool ascending;
        int highest;  // brackets 1..8, horses 1..18
    };
    // For unordered types ("ascending" true) the numbers are sorted, so 12-5 and 5-12 store alike;
    // ordered types keep the order as picked. Brackets allow only 8.
    static constexpr std::array<Rule, 8> kRules{{{"単勝", 1, false, 18},
                                                 {"複勝", 1, false, 18},
                                                 {"枠連", 2, true, 8},
                                                 {"馬連", 2, true, 18},
                                                 {"ワイド", 2, true, 18},
                                                 {"馬単", 2, false, 18},
                                                 {"３連複", 3, true, 18},
                                                 {"３連単", 3, false, 18}}};
    // The type must match the table's text exactly; unlike BetTypeNumber there is no trimming or
    // width conversion here.
    const auto rule = std::find_if(kRules.begin(), kRules.end(), [&](const Rule& r) { return r.type == bet.type; });
    if (rule == kRules.end()) return BetAddResult::Rejected;

    std::array<int, 3> h{numberOf(bet.h1), numberOf(bet.h2), numberOf(bet.h3)};
    const auto used = static_cast<std::size_t>(rule->horses);
    // Only the first `horses` numbers are checked and stored; any others in the pick are ignored.
    for (std::size_t i = 0; i < used; ++i)
        if (h[i] < 1 || h[i] > rule->highest) return BetAddResult::Rejected;
    // The same horse twice is no combination; brackets may repeat.
    if (rule->type != "枠連") {
        for (std::size_t i = 0; i < used; ++i)
            for (std::size_t j = i + 1; j < used; ++j)
                if (h[i] == h[j]) return BetAddResult::Rejected;
    }
    // A two-number unordered pick of 12 and 5 is stored as uma1 "5", uma2 "12".
    if (rule->ascending) std::sort(h.begin(), h.begin() + static_cast<std::ptrdiff_t>(used));

    BetLine line;
    line.place = bet.place;
    line.race = Trim(bet.race);
    line.type = bet.type;
    std::string* slots[3] = {&line.uma1, &line.uma2, &line.uma3};
    // Numbers are stored in normalised form, so " 05" becomes "5".
    for (std::size_t i = 0; i < used; ++i) *slots[i] = std::to_string(h[i]);
    line.odds = bet.odds;
    line.stake = Trim(stake);
    line.day = Trim(bet.day);
    // This cannot fail, because full() was checked at the start and the list has not changed
    // since.
    list.append(std::move(line));
    return BetAddResult::Added;
}

// Picks are added one by one; once the list fills, every remaining pick counts as full, even one
// that would have been rejected.
BetAddSummary AddBets(BetList& list, std::span<const BetPick> bets, std::string_view stake) {
    BetAddSummary s;
    for (const BetPick& b : bets) {
        switch (KaimeAdd(list, b, stake)) {
            case BetAddResult::Added:
                ++s.added;
                break;
            case BetAddResult::Full:
                ++s.full;
                break;
            case BetAddResult::Rejected:
                ++s.rejected;
                break;
        }
    }
    return s;
}

}  // namespace velbrook
