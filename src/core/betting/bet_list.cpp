#include "core/betting/bet_list.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "core/text/fixed_width.h"

namespace velbrook {
namespace {

// A horse or bracket number: the whole trimmed text must be digits; 0 for an empty or bad text.
int numberOf(std::string_view text) {
    const std::string t = Trim(text);
    int v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size()) return 0;
    return v;
}

}  // namespace

std::string UnitStake(const Settings& settings) {
    const std::string stake = Trim(settings.BetMoney);
    return numberOf(stake) > 0 ? stake : std::string("100");
}

bool BetList::append(BetLine line) {
    if (full()) return false;
    m_lines.push_back(std::move(line));
    return true;
}

BetAddResult KaimeAdd(BetList& list, const BetPick& bet, std::string_view stake) {
    if (list.full()) return BetAddResult::Full;
    if (numberOf(bet.race) == 0) return BetAddResult::Rejected;

    struct Rule {
        std::string_view type;
        int horses;
        bool ascending;
        int highest;  // brackets 1..8, horses 1..18
    };
    static constexpr std::array<Rule, 8> kRules{{{"単勝", 1, false, 18},
                                                 {"複勝", 1, false, 18},
                                                 {"枠連", 2, true, 8},
                                                 {"馬連", 2, true, 18},
                                                 {"ワイド", 2, true, 18},
                                                 {"馬単", 2, false, 18},
                                                 {"３連複", 3, true, 18},
                                                 {"３連単", 3, false, 18}}};
    const auto rule = std::find_if(kRules.begin(), kRules.end(), [&](const Rule& r) { return r.type == bet.type; });
    if (rule == kRules.end()) return BetAddResult::Rejected;

    std::array<int, 3> h{numberOf(bet.h1), numberOf(bet.h2), numberOf(bet.h3)};
    const auto used = static_cast<std::size_t>(rule->horses);
    for (std::size_t i = 0; i < used; ++i)
        if (h[i] < 1 || h[i] > rule->highest) return BetAddResult::Rejected;
    // The same horse twice is no combination; brackets may repeat.
    if (rule->type != "枠連") {
        for (std::size_t i = 0; i < used; ++i)
            for (std::size_t j = i + 1; j < used; ++j)
                if (h[i] == h[j]) return BetAddResult::Rejected;
    }
    if (rule->ascending) std::sort(h.begin(), h.begin() + static_cast<std::ptrdiff_t>(used));

    BetLine line;
    line.place = bet.place;
    line.race = Trim(bet.race);
    line.type = bet.type;
    std::string* slots[3] = {&line.uma1, &line.uma2, &line.uma3};
    for (std::size_t i = 0; i < used; ++i) *slots[i] = std::to_string(h[i]);
    line.odds = bet.odds;
    line.stake = Trim(stake);
    list.append(std::move(line));
    return BetAddResult::Added;
}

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
