/*
 * Sorts and fills the grids that windows show, with each cell's text ranked as a number, other
 * text or blank. CompareGeneric and sortGeneric share one classification: trimBlanks strips the
 * ends, numericValue reads what is left as a number, and compareKeys orders the result. A Grid
 * keeps its columns and its rows of cells. Each row is sized to the column count at the moment it
 * is added.
 */
#include "core/grid/grid.h"

#include <algorithm>
#include <charconv>
#include <numeric>

namespace velbrook {
namespace {

// Where a text falls in the generic order, and its value when it is a number.
struct GenericKey {
    int rank = 0;  // 0 number, 1 other text, 2 blank
    double value = 0;
    std::string_view text;
};

// Strips spaces, tabs and the wide blank from both ends. It loops until a pass removes nothing, so
// mixed runs such as " \t" followed by a wide blank all go.
std::string_view trimBlanks(std::string_view s) {
    constexpr std::string_view kWideSpace = "\xE3\x80\x80";
    for (bool changed = true; changed && !s.empty();) {
        changed = false;
        if (s.front() == ' ' || s.front() == '\t') {
            s.remove_prefix(1);
            changed = true;
        } else if (s.starts_with(kWideSpace)) {
            s.remove_prefix(kWideSpace.size());
            changed = true;
        }
        if (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
            s.remove_suffix(1);
            changed = true;
        } else if (s.ends_with(kWideSpace)) {
            s.remove_suffix(kWideSpace.size());
            changed = true;
        }
    }
    return s;
}

// The value of a numeric text, or nothing. Commas are taken as grouping only between digits of
// the integer part, so "1,230" is a number and ",5" or "1,,2" are text.
std::optional<double> numericValue(std::string_view s) {
    // The number is copied here without its commas and without a '+', because std::from_chars
    // takes neither. A text of about 63 characters or more is never a number.
    char buf[64];
    std::size_t n = 0;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-') buf[n++] = '-';
        ++i;
    }
    bool digits = false;
    bool point = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (n + 1 >= sizeof buf) return std::nullopt;
        if (c >= '0' && c <= '9') {
            buf[n++] = c;
            digits = true;
        } else if (c == ',' && !point && digits && i + 1 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '9') {
            continue;
        } else if (c == '.' && !point) {
            buf[n++] = c;
            point = true;
        } else {
            return std::nullopt;
        }
    }
    // This rejects texts with no digit at all, such as "-", "+" or ".".
    if (!digits) return std::nullopt;
    double v = 0;
    const auto [end, ec] = std::from_chars(buf, buf + n, v);
    // from_chars must use every copied character, or the text counts as non-numeric.
    if (ec != std::errc() || end != buf + n) return std::nullopt;
    return v;
}

// Ranks the trimmed text but keeps the untrimmed view for the byte comparison of rank 1. " a" and
// "a" are therefore different texts.
GenericKey genericKey(std::string_view text) {
    GenericKey k;
    k.text = text;
    const std::string_view t = trimBlanks(text);
    if (t.empty()) {
        k.rank = 2;
    } else if (auto v = numericValue(t)) {
        k.value = *v;
    } else {
        k.rank = 1;
    }
    return k;
}

int compareKeys(const GenericKey& a, const GenericKey& b) {
    if (a.rank != b.rank) return a.rank < b.rank ? -1 : 1;
    // Numbers compare only by value, so "3" and "3.0" tie. Blanks (rank 2) always tie with each
    // other.
    if (a.rank == 0) return a.value < b.value ? -1 : b.value < a.value ? 1 : 0;
    if (a.rank == 1) {
        const int c = a.text.compare(b.text);
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    return 0;
}

}  // namespace

int CompareGeneric(std::string_view a, std::string_view b) { return compareKeys(genericKey(a), genericKey(b)); }

std::size_t Grid::addRow() {
    // The new row gets as many default cells as there are columns now.
    m_rows.emplace_back(m_columns.size());
    return m_rows.size() - 1;
}

std::size_t Grid::addRow(const std::vector<std::string>& texts) {
    std::size_t r = addRow();
    // Texts beyond the column count are dropped. Missing ones leave the cell empty.
    for (std::size_t c = 0; c < texts.size() && c < m_columns.size(); ++c) m_rows[r][c].text = texts[c];
    return r;
}

std::size_t Grid::addRow(std::vector<std::string>&& texts) {
    std::size_t r = addRow();
    for (std::size_t c = 0; c < texts.size() && c < m_columns.size(); ++c) m_rows[r][c].text = std::move(texts[c]);
    return r;
}

Align Grid::headerAlign(std::size_t col) const {
    // A column past the vector's end, or one whose entry is unset, reads as Center.
    return col < m_headerAligns.size() && m_headerAligns[col] ? *m_headerAligns[col] : Align::Center;
}

void Grid::setHeaderAlign(std::size_t col, Align align) {
    // Growing the vector fills the columns in between with unset entries, so they stay centred.
    if (col >= m_headerAligns.size()) m_headerAligns.resize(col + 1);
    m_headerAligns[col] = align;
}

void Grid::sortGeneric(std::size_t col, bool ascending) {
    if (col >= m_columns.size()) return;
    // Each text is classified once, not once per comparison.
    std::vector<GenericKey> keys;
    keys.reserve(m_rows.size());
    for (const auto& row : m_rows) keys.push_back(genericKey(row[col].text));
    // The sort works on row indices, so the keys vector stays lined up with the original rows.
    std::vector<std::size_t> order(m_rows.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        // Descending swaps the arguments instead of negating the result. Equal keys still compare
        // as not-less, so the stable sort keeps their order in both directions.
        return ascending ? compareKeys(keys[a], keys[b]) < 0 : compareKeys(keys[b], keys[a]) < 0;
    });
    std::vector<std::vector<Cell>> sorted;
    sorted.reserve(m_rows.size());
    // Rows are moved out in sorted order, and the moved-from originals are then replaced all at
    // once.
    for (std::size_t i : order) sorted.push_back(std::move(m_rows[i]));
    m_rows = std::move(sorted);
}

void Grid::sortByText(std::size_t col, bool descending) {
    if (col >= m_columns.size()) return;
    std::stable_sort(m_rows.begin(), m_rows.end(), [&](const auto& a, const auto& b) {
        return descending ? b[col].text < a[col].text : a[col].text < b[col].text;
    });
}

}  // namespace velbrook
