#pragma once

// The selection sorts behind every ranking.
//
// For position i = 1..n every later item is scanned and the one whose key is strictly smaller
// (Min) or larger (Max) than the best so far is remembered, so among equal keys the first met
// wins; then items i and the remembered one are exchanged, all their fields together. The sorts
// are therefore NOT stable: an exchange can carry an item past others with the same key, and
// rankings depend on that exact order.
//
// Items and fields are numbered from 1 in every call, as callers count horses and ranks.
// Containers are 0-based: item i lives at index i - 1 (field f of it at index f - 1).
//
// Usage (win odds ranked lowest first, horse number carried along):
//
//     SortTable t(2, tosu);                       // 2 fields x tosu items
//     for (int no = 1; no <= tosu; ++no) {
//         t(1, no) = oddsValue(no);               // key: a number
//         t(2, no) = static_cast<double>(no);     // carried field
//     }
//     Sort::Sort_Min(t, tosu, 1, 2);
//     int favourite = static_cast<int>(t.number(2, 1));
//
// Each call is independent; a Sort object holds nothing and need not be kept.

#include <string>
#include <variant>
#include <vector>

namespace velbrook {

// A sort key or carried cell: a number or a text. Two numbers compare numerically, two texts by
// character code (UTF-8 byte order, which is code point order); a number sorts before any text.
using SortValue = std::variant<double, std::string>;

// Strict "a < b" under the rule above.
bool SortLess(const SortValue& a, const SortValue& b);

// A table of value cells addressed (field, item), both from 1. Cells start as the number 0.
// The cells of one item are stored together, so exchanging two items moves no other item.
class SortTable {
  public:
    SortTable() = default;
    SortTable(int fieldCount, int itemCount);

    int fields() const { return m_fields; }
    int items() const { return m_items; }
    // Grows or shrinks to itemCount items, keeping the cells of the items that remain.
    void resizeItems(int itemCount);

    // Out-of-range addresses are a programming error (checked by assert only).
    SortValue& operator()(int field, int item);
    const SortValue& operator()(int field, int item) const;

    // The cell as a number (0 for a text) or as a text (the shortest decimal form for a number).
    double number(int field, int item) const;
    std::string text(int field, int item) const;

    void swapItems(int a, int b, int fieldCount);

  private:
    int m_fields = 0;
    int m_items = 0;
    std::vector<SortValue> m_cells;  // item-major: cells of item i at [(i-1)*fields, i*fields)
};

// Texts addressed (item, field): rows[item - 1][field - 1].
using TextRows = std::vector<std::vector<std::string>>;

class Sort {
  public:
    // Items 1..n of table by field keyField, exchanging fields 1..fieldCount. n is capped at the
    // table's items and fieldCount at its fields; an unknown key field leaves the table as it is.
    static void Sort_Min(SortTable& table, int n, int keyField, int fieldCount);
    static void Sort_Max(SortTable& table, int n, int keyField, int fieldCount);

    // Texts list[0 .. n-1] (items 1..n), by character code.
    static void Sort_Min_Text(std::vector<std::string>& list, long n);
    static void Sort_Max_Text(std::vector<std::string>& list, long n);

    // Rows 1..n ascending by field keyField (texts), exchanging fields 1..fieldCount. A row too
    // short for the key counts as an empty text; a row too short for an exchange is padded with
    // empty cells first.
    static void Sort_Min_Preserve_Text(TextRows& rows, long n, long keyField, long fieldCount);
};

}  // namespace velbrook
