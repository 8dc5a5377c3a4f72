#include "core/grid/grid.h"

#include <algorithm>

namespace velbrook {

std::size_t Grid::addRow() {
    m_rows.emplace_back(m_columns.size());
    return m_rows.size() - 1;
}

std::size_t Grid::addRow(const std::vector<std::string>& texts) {
    std::size_t r = addRow();
    for (std::size_t c = 0; c < texts.size() && c < m_columns.size(); ++c) m_rows[r][c].text = texts[c];
    return r;
}

void Grid::sortByText(std::size_t col, bool descending) {
    if (col >= m_columns.size()) return;
    std::stable_sort(m_rows.begin(), m_rows.end(), [&](const auto& a, const auto& b) {
        return descending ? b[col].text < a[col].text : a[col].text < b[col].text;
    });
}

}  // namespace velbrook
