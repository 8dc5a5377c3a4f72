#include "core/betting/bet_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/betting/bet_keypad.h"

namespace velbrook {
namespace {

BetPick pick(std::string type, std::string h1, std::string h2 = {}, std::string h3 = {}, std::string race = "11") {
    return BetPick{"東京(日)",    std::move(race), std::move(type), std::move(h1),
                   std::move(h2), std::move(h3),   "  12.3",        " 2024/05/26"};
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
        EXPECT_EQ(l.day, "2024/05/26");
        EXPECT_EQ(l.sent, "");  // nothing is ever sent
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

// Every window's bets carry their race date into "開催日" (column 9); "送出" (8) stays empty.
TEST(KaimeAdd, TheRaceDateGoesIntoTheDayColumn) {
    BetList list;
    BetPick undated = pick("単勝", "1");
    undated.day.clear();
    const std::vector<BetPick> bets{pick("馬単", "5", "2"), pick("３連単", "6", "1", "3"), undated};
    EXPECT_EQ(AddBets(list, bets, "200").added, 3);
    ASSERT_EQ(list.size(), 3u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(list.lines()[i].column(9), "2024/05/26") << i;
        EXPECT_EQ(list.lines()[i].column(8), "") << i;
        EXPECT_EQ(list.lines()[i].column(1), "11") << i;
    }
    EXPECT_EQ(list.lines()[2].column(9), "");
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

BetLine oddsRow(std::string race, std::string odds) {
    BetLine l = row(std::move(race), "単勝", "100");
    l.odds = std::move(odds);
    return l;
}

std::vector<std::string> odds(const BetList& list) {
    std::vector<std::string> out;
    for (const BetLine& l : list.lines()) out.push_back(l.odds);
    return out;
}

// A header click sorts in the grid's generic order: numbers by value (not "14.5" before "3.4"),
// then other texts, blanks last; the next click on the same column reverses it exactly.
TEST(BetList, HeaderClicksSortNumbersByValueAndTheSecondClickReverses) {
    BetList list;
    const std::pair<const char*, const char*> rows[] = {{"9", "99.1"}, {"10", "1.9"}, {"11", ""},    {"12", "14.5"},
                                                        {"1", "ﾄﾘｹｼ"}, {"2", "3.4"},  {"3", " 5.7"}, {"4", "9.4"}};
    for (auto [race, o] : rows) ASSERT_TRUE(list.append(oddsRow(race, o)));
    BetListSort sort;
    sort.click(list, 6);
    EXPECT_EQ(odds(list), (std::vector<std::string>{"1.9", "3.4", " 5.7", "9.4", "14.5", "99.1", "ﾄﾘｹｼ", ""}));
    sort.click(list, 6);
    EXPECT_EQ(odds(list), (std::vector<std::string>{"", "ﾄﾘｹｼ", "99.1", "14.5", "9.4", " 5.7", "3.4", "1.9"}));
    sort.click(list, 6);
    EXPECT_EQ(odds(list).front(), "1.9");

    // Each column keeps its own direction: race numbers as numbers, first click ascending.
    sort.click(list, 1);
    EXPECT_EQ(races(list), (std::vector<std::string>{"1", "2", "3", "4", "9", "10", "11", "12"}));
    sort.click(list, 1);
    EXPECT_EQ(races(list), (std::vector<std::string>{"12", "11", "10", "9", "4", "3", "2", "1"}));
    sort.click(list, 10);  // no such column
    EXPECT_EQ(races(list).front(), "12");
}

TEST(BetList, SortsKeepEqualRowsInTheirOrder) {
    BetList list;
    list.append(row("9", "馬連", "300"));
    list.append(row("10", "単勝", "100", true));
    list.append(row("9", "単勝", "200"));
    list.append(row("11", "馬連", "100"));
    for (bool ascending : {true, false}) {
        list.sortByColumn(1, ascending);
        const std::size_t first9 = ascending ? 0 : 2;
        EXPECT_EQ(list.lines()[first9].stake, "300") << ascending;  // the two 9s keep their order
        EXPECT_EQ(list.lines()[first9 + 1].stake, "200") << ascending;
    }
    EXPECT_EQ(races(list), (std::vector<std::string>{"11", "10*", "9", "9"}));
}

// What leaving or "全て削除" would lose: bets added, removed or restaked since the last save.
TEST(BetList, KnowsWhetherItHoldsUnsavedBets) {
    BetList list;
    EXPECT_FALSE(list.unsaved());
    ASSERT_TRUE(list.append(row("1", "単勝", "100")));
    ASSERT_TRUE(list.append(row("2", "単勝", "100")));
    EXPECT_TRUE(list.unsaved());
    list.markSaved();
    EXPECT_FALSE(list.unsaved());

    struct Step {
        const char* name;
        std::function<void(BetList&)> change;
        bool unsaved;
    };
    const Step steps[] = {
        {"ticks", [](BetList& l) { l.tickAll(true); }, false},
        {"sort", [](BetList& l) { l.sortByColumn(1, false); }, false},
        {"same stake", [](BetList& l) { l.setTickedStake("100"); }, false},
        {"amount too small", [](BetList& l) { l.setTickedStake("50"); }, false},
        {"restake", [](BetList& l) { l.setTickedStake("500"); }, true},
        {"remove ticked", [](BetList& l) { l.removeTicked(); }, true},
        {"add", [](BetList& l) { l.append(row("3", "単勝", "100")); }, true},
    };
    for (const Step& s : steps) {
        BetList l = list;
        if (std::string_view(s.name) == "remove ticked" || std::string_view(s.name) == "restake") l.setTick(0, true);
        s.change(l);
        EXPECT_EQ(l.unsaved(), s.unsaved) << s.name;
    }
    // An emptied list has nothing to lose.
    BetList emptied = list;
    emptied.append(row("3", "単勝", "100"));
    emptied.clear();
    EXPECT_FALSE(emptied.unsaved());
    emptied.tickAll(true);
    emptied.removeTicked();
    EXPECT_FALSE(emptied.unsaved());
    EXPECT_NE(UnsavedBetsQuestion(list, true).find("2件"), std::string::npos);
    EXPECT_NE(UnsavedBetsQuestion(list, true), UnsavedBetsQuestion(list, false));
}

// "金額変更" reads the amount box beside the keypad's display; when it changes nothing it says why.
TEST(BetList, StakeChangeSaysWhyItChangedNothing) {
    BetList list;
    list.append(row("1", "単勝", "100"));
    const struct {
        const char* amount;
        bool ticked;
        bool applies;
    } cases[] = {{"00", true, false}, {"99", true, false}, {"300", false, false}, {"300", true, true}};
    for (const auto& c : cases) {
        list.tickAll(c.ticked);
        const std::string note = StakeChangeNote(list, c.amount);
        EXPECT_EQ(note.empty(), c.applies) << c.amount << " " << c.ticked;
        // The note and the change agree: nothing changes exactly when a note is given.
        BetList l = list;
        l.setTickedStake(c.amount);
        EXPECT_EQ(l.lines()[0].stake == c.amount, c.applies) << c.amount << " " << c.ticked;
    }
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
