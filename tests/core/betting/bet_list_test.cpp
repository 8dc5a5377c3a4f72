#include "core/betting/bet_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/betting/bet_keypad.h"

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

BetLine row(std::string race, std::string type, std::string stake, bool ticked = false) {
    BetLine l;
    l.place = "東京(日)";
    l.race = std::move(race);
    l.type = std::move(type);
    l.uma1 = "1";
    l.stake = std::move(stake);
    l.ticked = ticked;
    return l;
}

std::vector<std::string> races(const BetList& list) {
    std::vector<std::string> out;
    for (const BetLine& l : list.lines()) out.push_back(l.race + (l.ticked ? "*" : ""));
    return out;
}

TEST(BetList, TicksDeleteAndRestakeTheTickedRowsOnly) {
    BetList list;
    for (const char* r : {"1", "2", "3", "4"}) ASSERT_TRUE(list.append(row(r, "単勝", "100")));
    list.flipTick(1);
    list.flipTick(3);
    list.flipTick(99);  // no such row
    EXPECT_EQ(races(list), (std::vector<std::string>{"1", "2*", "3", "4*"}));
    EXPECT_EQ(list.tickedCount(), 2u);

    // "金額変更" takes an amount of 100 or more only.
    EXPECT_FALSE(list.setTickedStake("00"));
    EXPECT_FALSE(list.setTickedStake("99"));
    EXPECT_EQ(list.lines()[1].stake, "100");
    EXPECT_TRUE(list.setTickedStake("500"));
    EXPECT_EQ(list.lines()[0].stake, "100");
    EXPECT_EQ(list.lines()[1].stake, "500");
    EXPECT_EQ(list.lines()[3].stake, "500");

    // "一部削除" keeps the unticked rows in their order.
    EXPECT_EQ(list.removeTicked(), 2u);
    EXPECT_EQ(races(list), (std::vector<std::string>{"1", "3"}));
    list.tickAll(true);
    EXPECT_EQ(races(list), (std::vector<std::string>{"1*", "3*"}));
    list.tickAll(false);
    EXPECT_EQ(list.removeTicked(), 0u);
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(BetListTip(2, list.size()), " 2 / 2");
}

TEST(BetList, SortsAscendingOnAColumnsTextAndKeepsTiesInOrder) {
    BetList list;
    list.append(row("9", "馬連", "300"));
    list.append(row("10", "単勝", "100", true));
    list.append(row("9", "単勝", "200"));
    list.append(row("11", "馬連", "100"));
    list.sortByColumn(1);  // texts, as the list compares them: "10" < "11" < "9"
    EXPECT_EQ(races(list), (std::vector<std::string>{"10*", "11", "9", "9"}));
    EXPECT_EQ(list.lines()[2].stake, "300");  // the two 9s keep their order
    list.sortByColumn(7);
    EXPECT_EQ(races(list), (std::vector<std::string>{"10*", "11", "9", "9"}));
    EXPECT_EQ(list.lines()[3].stake, "300");
    list.sortByColumn(10);  // no such column
    EXPECT_EQ(list.lines()[3].stake, "300");
}

TEST(BetList, ColumnsByIndexAndTheBetTypes) {
    BetLine l;
    for (int c = 0; c < BetLine::kColumns; ++c) l.setColumn(c, "c" + std::to_string(c));
    l.setColumn(10, "none");
    EXPECT_EQ(l.place, "c0");
    EXPECT_EQ(l.stake, "c7");
    EXPECT_EQ(l.sent, "c8");
    EXPECT_EQ(l.day, "c9");
    EXPECT_EQ(l.column(5), "c5");
    EXPECT_EQ(l.column(-1), "");
    ASSERT_EQ(BetListColumns().size(), 10u);
    EXPECT_EQ(BetListColumns()[9].header, "開催日");

    const char* types[] = {"単勝", "複勝", "枠連", "馬連", "馬単", "ワイド", "３連複", "３連単"};
    for (int i = 1; i <= 8; ++i) {
        EXPECT_EQ(BetTypeNumber(types[i - 1]), i);
        EXPECT_EQ(BetTypeOfNumber(i), types[i - 1]);
    }
    EXPECT_EQ(BetTypeNumber(" 3連単 "), 8);
    EXPECT_EQ(BetTypeNumber("ﾜｲﾄﾞ"), 6);
    EXPECT_EQ(BetTypeNumber("WIN5"), 0);
    EXPECT_EQ(BetTypeHorses("枠連"), 2);
    EXPECT_EQ(BetTypeHorses("３連複"), 3);
    EXPECT_EQ(BetTypeHorses(""), 0);
}

TEST(Keypad, TypesTheUnitStake) {
    struct Case {
        const char* display;
        int key;
        const char* shown;
    };
    const Case cases[] = {
        {"", 0, "1"},  // "０" on an empty display
        {"", kKeypadDoubleZero, "1"},
        {"", 7, "7"},
        {"0", 0, "1"},  // a display worth 0 is empty
        {"1", 0, "10"},
        {"1", kKeypadDoubleZero, "100"},
        {"1234", 5, "12345"},
        {"1234", kKeypadDoubleZero, "123400"},
        {"12345", 6, "12345"},  // five characters take nothing more
        {"-5", 3, "53"},        // the value shown is absolute
        {"500", kKeypadClear, ""},
        {" 20", 0, "200"},
        {"abc", 3, "3"},
        {"300", 12, "300"},  // no such key
    };
    for (const Case& c : cases) EXPECT_EQ(KeypadPress(c.display, c.key), c.shown) << c.display << " " << c.key;
    EXPECT_TRUE(KeypadSetsStake(0));
    EXPECT_TRUE(KeypadSetsStake(kKeypadDoubleZero));
    EXPECT_FALSE(KeypadSetsStake(kKeypadClear));
    EXPECT_EQ(KeypadCaption(0), "０");
    EXPECT_EQ(KeypadCaption(9), "９");
    EXPECT_EQ(KeypadCaption(kKeypadDoubleZero), "00");
    EXPECT_EQ(KeypadCaption(kKeypadClear), "Ｃ");
    EXPECT_EQ(UnitStakeOf(""), "100");
    EXPECT_EQ(UnitStakeOf("0"), "100");
    EXPECT_EQ(UnitStakeOf(" 500"), "500");
    EXPECT_EQ(UnitStakeOf("x"), "100");
    EXPECT_EQ(UnitStakeOf("-200"), "100");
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
