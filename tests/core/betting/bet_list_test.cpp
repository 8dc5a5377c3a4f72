#include "core/betting/bet_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velbrook {
namespace {

BetPick pick(std::string type, std::string h1, std::string h2 = {}, std::string h3 = {}, std::string race = "11") {
    return BetPick{"東京(日)", std::move(race), std::move(type), std::move(h1), std::move(h2), std::move(h3), "  12.3"};
}

TEST(KaimeAdd, OrdersTheHorsesAsEachBetTypeTakesThem) {
    struct Case {
        BetPick bet;
        const char* uma1;
        const char* uma2;
        const char* uma3;
    };
    const Case cases[] = {
        {pick("単勝", " 3"), "3", "", ""},
        {pick("複勝", "03"), "3", "", ""},
        {pick("枠連", "7", "3"), "3", "7", ""},
        {pick("枠連", "5", "5"), "5", "5", ""},
        {pick("馬連", "12", " 5"), "5", "12", ""},
        {pick("ワイド", "12", "5"), "5", "12", ""},
        {pick("馬単", "12", " 5"), "12", "5", ""},
        {pick("３連複", "09", "4", "2"), "2", "4", "9"},
        {pick("３連単", "4", "9", "2"), "4", "9", "2"},
    };
    for (const Case& c : cases) {
        BetList list;
        ASSERT_EQ(KaimeAdd(list, c.bet, " 200 "), BetAddResult::Added) << c.bet.type;
        const BetLine& l = list.lines().at(0);
        EXPECT_EQ(l.type, c.bet.type);
        EXPECT_EQ(l.uma1, c.uma1) << c.bet.type;
        EXPECT_EQ(l.uma2, c.uma2) << c.bet.type;
        EXPECT_EQ(l.uma3, c.uma3) << c.bet.type;
        EXPECT_EQ(l.place, "東京(日)");
        EXPECT_EQ(l.race, "11");
        EXPECT_EQ(l.odds, "  12.3");
        EXPECT_EQ(l.stake, "200");
    }
}

TEST(KaimeAdd, RejectsIncompleteOrImpossibleBets) {
    const BetPick bad[] = {
        pick("単勝", "3", "", "", "0"),  // no race
        pick("単勝", "3", "", "", ""),
        pick("単勝", ""),   // a header cell: no horse
        pick("馬連", "5"),  // second horse missing
        pick("ワイド", "5", "x"),
        pick("３連複", "1", "2"),
        pick("３連単", "1", "2", "0"),
        pick("馬単", "19", "1"),  // beyond the horses
        pick("枠連", "9", "1"),   // beyond the brackets
        pick("馬単", "4", "4"),   // the same horse twice
        pick("３連単", "4", "2", "4"),
        pick("応援馬券", "1"),  // no such type
    };
    BetList list;
    for (const BetPick& b : bad) EXPECT_EQ(KaimeAdd(list, b, "100"), BetAddResult::Rejected) << b.type << " " << b.h1;
    EXPECT_EQ(list.size(), 0u);
}

TEST(KaimeAdd, TheListHoldsAtMost2700Lines) {
    BetList list;
    for (std::size_t i = 0; i + 1 < BetList::kMaxLines; ++i) ASSERT_TRUE(list.append(BetLine{}));
    // An incomplete bet is refused on its own; once the list is full every bet finds it full.
    const std::vector<BetPick> bets{pick("馬連", "1"), pick("単勝", "1"), pick("馬連", "2"), pick("単勝", "3")};
    const BetAddSummary s = AddBets(list, bets, "100");
    EXPECT_EQ(s.added, 1);
    EXPECT_EQ(s.rejected, 1);
    EXPECT_EQ(s.full, 2);
    EXPECT_EQ(list.size(), 2700u);
    EXPECT_EQ(list.lines().back().uma1, "1");
    EXPECT_FALSE(list.append(BetLine{}));
    EXPECT_EQ(KaimeAdd(list, pick("単勝", "5"), "100"), BetAddResult::Full);
    EXPECT_EQ(kBetListFullMessage, "最高２，７００件です。");
}

TEST(UnitStake, TakesTheSettingsStakeOrAHundred) {
    struct Case {
        const char* stored;
        const char* stake;
    };
    for (const Case& c : {Case{"", "100"}, Case{" 500 ", "500"}, Case{"0", "100"}, Case{"abc", "100"},
                          Case{"-200", "100"}, Case{"1000", "1000"}}) {
        SCOPED_TRACE(c.stored);
        Settings s;
        s.BetMoney = c.stored;
        EXPECT_EQ(UnitStake(s), c.stake);
    }
}

}  // namespace
}  // namespace velbrook
