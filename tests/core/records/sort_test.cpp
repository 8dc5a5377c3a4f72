#include "core/records/sort.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velbrook {
namespace {

// A table of (key, name, extra) items; returns the names in table order after the sort.
SortTable keyedTable(const std::vector<SortValue>& keys) {
    SortTable t(3, static_cast<int>(keys.size()));
    for (int i = 1; i <= t.items(); ++i) {
        t(1, i) = keys[static_cast<std::size_t>(i - 1)];
        t(2, i) = std::string(1, static_cast<char>('A' + i - 1));
        t(3, i) = static_cast<double>(i * 10);
    }
    return t;
}

std::string names(const SortTable& t, int field = 2) {
    std::string s;
    for (int i = 1; i <= t.items(); ++i) s += t.text(field, i);
    return s;
}

TEST(SortTable, MinAndMaxOrders) {
    struct Case {
        const char* what;
        std::vector<SortValue> keys;
        bool max;
        std::string expected;
    };
    const Case cases[] = {
        {"min with ties", {3.0, 1.0, 1.0, 2.0}, false, "BCDA"},
        {"max with ties", {1.0, 3.0, 3.0}, true, "BCA"},
        {"already sorted", {1.0, 2.0, 3.0}, false, "ABC"},
        {"reversed", {3.0, 2.0, 1.0}, false, "CBA"},
        {"fractions", {12.5, 1.7, 12.4, 99.9}, false, "BCAD"},
        {"negative", {0.0, -1.0, 1.0}, true, "CAB"},
        // Not stable: sorting 2,2,1 moves A past B, so the equal keys come out as B, A.
        {"unstable", {2.0, 2.0, 1.0}, false, "CBA"},
        {"unstable max", {1.0, 1.0, 2.0}, true, "CBA"},
        {"texts by code", {std::string("b"), std::string("B"), std::string("a")}, false, "BCA"},
        {"japanese texts", {std::string("東京"), std::string("中山"), std::string("京都")}, false, "BCA"},
        // "10" < "9" as texts, but 9 < 10 as numbers.
        {"digit texts", {std::string("9"), std::string("10")}, false, "BA"},
        {"digit numbers", {9.0, 10.0}, false, "AB"},
        // A number sorts before any text.
        {"mixed", {std::string("1"), 5.0, std::string("0"), 2.0}, false, "DBCA"},
    };
    for (const Case& c : cases) {
        SortTable t = keyedTable(c.keys);
        if (c.max) {
            Sort::Sort_Max(t, t.items(), 1, 3);
        } else {
            Sort::Sort_Min(t, t.items(), 1, 3);
        }
        EXPECT_EQ(names(t), c.expected) << c.what;
        // Every field travels with its item.
        for (int i = 1; i <= t.items(); ++i) {
            const int original = t.text(2, i)[0] - 'A' + 1;
            EXPECT_EQ(t.number(3, i), original * 10) << c.what << " item " << i;
            EXPECT_EQ(t(1, i), c.keys[static_cast<std::size_t>(original - 1)]) << c.what << " item " << i;
        }
    }
}

TEST(SortTable, SortsOnlyTheFirstNItemsAndFields) {
    SortTable t = keyedTable({3.0, 2.0, 1.0, 0.0});
    Sort::Sort_Min(t, 3, 1, 2);  // item 4 stays, field 3 is not exchanged
    EXPECT_EQ(names(t), "CBAD");
    EXPECT_EQ(t.number(1, 1), 1.0);
    EXPECT_EQ(t.number(3, 1), 10.0);
    EXPECT_EQ(t.number(3, 3), 30.0);
}

TEST(SortTable, OddArgumentsLeaveTheTableSound) {
    SortTable t = keyedTable({3.0, 2.0, 1.0});
    Sort::Sort_Min(t, 3, 4, 3);  // no such key field
    EXPECT_EQ(names(t), "ABC");
    Sort::Sort_Min(t, 0, 1, 3);
    EXPECT_EQ(names(t), "ABC");
    Sort::Sort_Min(t, 50, 1, 99);  // capped to the table
    EXPECT_EQ(names(t), "CBA");
    SortTable empty;
    Sort::Sort_Max(empty, 5, 1, 1);
    EXPECT_EQ(empty.items(), 0);
}

TEST(SortTable, SortsByACarriedField) {
    SortTable t(2, 4);
    const double odds[] = {5.2, 1.8, 12.0, 3.4};
    for (int no = 1; no <= 4; ++no) {
        t(1, no) = static_cast<double>(no);
        t(2, no) = odds[no - 1];
    }
    Sort::Sort_Min(t, 4, 2, 2);
    EXPECT_EQ(t.text(1, 1) + t.text(1, 2) + t.text(1, 3) + t.text(1, 4), "2413");
    EXPECT_EQ(t.text(2, 1), "1.8");
    t.resizeItems(2);
    EXPECT_EQ(t.items(), 2);
    EXPECT_EQ(t.number(1, 2), 4.0);
}

TEST(SortText, Lists) {
    std::vector<std::string> list{"20240106", "20231228", "20240106", "20240105"};
    Sort::Sort_Min_Text(list, 4);
    EXPECT_EQ(list, (std::vector<std::string>{"20231228", "20240105", "20240106", "20240106"}));
    Sort::Sort_Max_Text(list, 4);
    EXPECT_EQ(list, (std::vector<std::string>{"20240106", "20240106", "20240105", "20231228"}));

    std::vector<std::string> partial{"c", "b", "a"};
    Sort::Sort_Min_Text(partial, 2);
    EXPECT_EQ(partial, (std::vector<std::string>{"b", "c", "a"}));
    Sort::Sort_Max_Text(partial, 10);
    EXPECT_EQ(partial, (std::vector<std::string>{"c", "b", "a"}));
    // Texts compare by code, not as numbers.
    std::vector<std::string> digits{"9", "10", "ｱ", "ア"};
    Sort::Sort_Min_Text(digits, 4);
    EXPECT_EQ(digits, (std::vector<std::string>{"10", "9", "ア", "ｱ"}));
}

TEST(SortText, PreserveTextRowsKeepFieldsTogether) {
    TextRows rows{{"A", "3"}, {"B", "1"}, {"C", "1"}, {"D", "2"}};
    Sort::Sort_Min_Preserve_Text(rows, 4, 2, 2);
    EXPECT_EQ(rows, (TextRows{{"B", "1"}, {"C", "1"}, {"D", "2"}, {"A", "3"}}));

    // Unstable like the others; field 3 lies beyond the field count and stays put.
    TextRows three{{"A", "2", "x"}, {"B", "2", "y"}, {"C", "1", "z"}};
    Sort::Sort_Min_Preserve_Text(three, 3, 2, 2);
    EXPECT_EQ(three, (TextRows{{"C", "1", "x"}, {"B", "2", "y"}, {"A", "2", "z"}}));

    // A short row counts as an empty key and is padded so its fields still move together.
    TextRows ragged{{"A", "b"}, {"B"}, {"C", "a"}};
    Sort::Sort_Min_Preserve_Text(ragged, 3, 2, 2);
    EXPECT_EQ(ragged, (TextRows{{"B", ""}, {"C", "a"}, {"A", "b"}}));
    Sort::Sort_Min_Preserve_Text(ragged, 3, 0, 2);
    Sort::Sort_Min_Preserve_Text(ragged, -1, 1, 2);
    EXPECT_EQ(ragged.size(), 3u);
}

}  // namespace
}  // namespace velbrook
