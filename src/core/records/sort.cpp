/*
 * Implements the selection sorts over three kinds of data: a SortTable of number-or-text cells, a
 * plain list of texts, and rows of texts. Every sort goes through selectionSort, which receives a
 * strict comparison and an exchange of whole items. The 1-based item and field numbers that
 * callers pass become 0-based indices only inside those lambdas. SortTable stores its cells
 * item-major, so an exchange swaps one contiguous run of cells per item.
 */
#include "core/records/sort.h"

#include <algorithm>
#include <cassert>
#include <cstdio>

namespace velbrook {
namespace {

enum class Order { Min, Max };

// The selection sort over items [0, n): better(a, b) is the strict comparison that makes a
// replace b as the remembered item.
template <typename Better, typename Swap>
void selectionSort(std::size_t n, Better better, Swap swapItems) {
    // Fewer than two items do nothing. Trace Min over keys 3, 1, 1. Position 0 remembers index 1,
    // because the second 1 is not strictly smaller, and swaps to give 1, 3, 1. Position 1 then
    // swaps in the last item, giving 1, 1, 3.
    for (std::size_t i = 0; i + 1 < n; ++i) {
        std::size_t best = i;
        for (std::size_t j = i + 1; j < n; ++j) {
            if (better(j, best)) best = j;
        }
        if (best != i) swapItems(i, best);
    }
}

void sortTable(SortTable& table, int n, int keyField, int fieldCount, Order order) {
    // A key field outside the table returns before any work is done; the item and field counts are
    // clamped instead.
    if (keyField < 1 || keyField > table.fields()) return;
    const int items = std::clamp(n, 0, table.items());
    const int fields = std::clamp(fieldCount, 0, table.fields());
    selectionSort(
        static_cast<std::size_t>(items),
        [&](std::size_t a, std::size_t b) {
            const SortValue& ka = table(keyField, static_cast<int>(a) + 1);
            const SortValue& kb = table(keyField, static_cast<int>(b) + 1);
            // Max reverses the arguments but keeps the comparison strict, so among equal keys the
            // first one met still stays the best.
            return order == Order::Min ? SortLess(ka, kb) : SortLess(kb, ka);
        },
        [&](std::size_t a, std::size_t b) {
            table.swapItems(static_cast<int>(a) + 1, static_cast<int>(b) + 1, fields);
        });
}

void sortTexts(std::vector<std::string>& list, long n, Order order) {
    const auto items = static_cast<std::size_t>(std::clamp<long>(n, 0, static_cast<long>(list.size())));
    selectionSort(
        items,
        [&](std::size_t a, std::size_t b) { return order == Order::Min ? list[a] < list[b] : list[b] < list[a]; },
        [&](std::size_t a, std::size_t b) { list[a].swap(list[b]); });
}

std::string shortestDecimal(double v) {
    char buf[40];
    // Uses fifteen significant digits with %g, which drops trailing zeros: 18.0 gives "18" and 2.5
    // gives "2.5".
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

}  // namespace

bool SortLess(const SortValue& a, const SortValue& b) {
    // The variant index decides between kinds: double is alternative 0, so any number is less than
    // any text.
    if (a.index() != b.index()) return a.index() < b.index();  // numbers before texts
    if (const double* x = std::get_if<double>(&a)) return *x < std::get<double>(b);
    return std::get<std::string>(a) < std::get<std::string>(b);
}

SortTable::SortTable(int fieldCount, int itemCount)
    : m_fields(std::max(fieldCount, 0)),
      m_items(std::max(itemCount, 0)),
      m_cells(static_cast<std::size_t>(m_fields) * static_cast<std::size_t>(m_items), SortValue{0.0}) {}

void SortTable::resizeItems(int itemCount) {
    m_items = std::max(itemCount, 0);
    // Because the cells are item-major, resizing the flat vector keeps the leading items whole and
    // adds new items as zero numbers.
    m_cells.resize(static_cast<std::size_t>(m_fields) * static_cast<std::size_t>(m_items), SortValue{0.0});
}

SortValue& SortTable::operator()(int field, int item) {
    assert(field >= 1 && field <= m_fields && item >= 1 && item <= m_items);
    // Item-major index: with 2 fields, field 2 of item 3 sits at 2 * 2 + 1 = 5.
    return m_cells[static_cast<std::size_t>(item - 1) * static_cast<std::size_t>(m_fields) +
                   static_cast<std::size_t>(field - 1)];
}

const SortValue& SortTable::operator()(int field, int item) const { return const_cast<SortTable&>(*this)(field, item); }

double SortTable::number(int field, int item) const {
    const SortValue& v = (*this)(field, item);
    const double* d = std::get_if<double>(&v);
    return d ? *d : 0.0;
}

std::string SortTable::text(int field, int item) const {
    const SortValue& v = (*this)(field, item);
    if (const std::string* s = std::get_if<std::string>(&v)) return *s;
    return shortestDecimal(std::get<double>(v));
}

void SortTable::swapItems(int a, int b, int fieldCount) {
    // Swapping an item with itself returns early. Only the first fieldCount cells of each item,
    // clamped to the table's fields, move.
    if (a == b) return;
    const int fields = std::clamp(fieldCount, 0, m_fields);
    auto first = [&](int item) { return m_cells.begin() + static_cast<std::ptrdiff_t>(item - 1) * m_fields; };
    std::swap_ranges(first(a), first(a) + fields, first(b));
}

void Sort::Sort_Min(SortTable& table, int n, int keyField, int fieldCount) {
    sortTable(table, n, keyField, fieldCount, Order::Min);
}

void Sort::Sort_Max(SortTable& table, int n, int keyField, int fieldCount) {
    sortTable(table, n, keyField, fieldCount, Order::Max);
}

void Sort::Sort_Min_Text(std::vector<std::string>& list, long n) { sortTexts(list, n, Order::Min); }

void Sort::Sort_Max_Text(std::vector<std::string>& list, long n) { sortTexts(list, n, Order::Max); }

void Sort::Sort_Min_Preserve_Text(TextRows& rows, long n, long keyField, long fieldCount) {
    if (keyField < 1) return;
    const auto items = static_cast<std::size_t>(std::clamp<long>(n, 0, static_cast<long>(rows.size())));
    const auto key = static_cast<std::size_t>(keyField - 1);
    static const std::string kEmpty;
    auto keyOf = [&](std::size_t item) -> const std::string& {
        // The empty key text is static, so the returned reference stays valid after the lambda
        // returns.
        return key < rows[item].size() ? rows[item][key] : kEmpty;
    };
    const auto fields = static_cast<std::size_t>(std::max<long>(fieldCount, 0));
    selectionSort(
        items, [&](std::size_t a, std::size_t b) { return keyOf(a) < keyOf(b); },
        [&](std::size_t a, std::size_t b) {
            // A short row is padded with empty cells so its fields still move together.
            const std::size_t moved = std::min(fields, std::max(rows[a].size(), rows[b].size()));
            if (rows[a].size() < moved) rows[a].resize(moved);
            if (rows[b].size() < moved) rows[b].resize(moved);
            std::swap_ranges(rows[a].begin(), rows[a].begin() + static_cast<std::ptrdiff_t>(moved), rows[b].begin());
        });
}

}  // namespace velbrook
