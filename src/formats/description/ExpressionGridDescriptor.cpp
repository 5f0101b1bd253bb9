/*
 * Keeps the grid rectangular while rows of different lengths are appended.
 */
#include "formats/description/ExpressionGridDescriptor.h"

#include <algorithm>

bool ExpressionGridDescriptor::contains(int row, int column) const
{
    return row >= 0 && column >= 0 && static_cast<size_t>(row) < cells.size() &&
           static_cast<size_t>(column) < m_columns;
}

void ExpressionGridDescriptor::appendRow(const std::vector<wxString>& texts)
{
    // Three texts added to a two-column grid first widen the older rows by one default cell each;
    // a shorter row is padded instead.
    m_columns = std::max(m_columns, texts.size());
    for (std::vector<GridCell>& row : cells)
        row.resize(m_columns);
    std::vector<GridCell> row(m_columns);
    for (size_t column = 0; column < texts.size(); ++column)
        row[column].text = texts[column];
    cells.push_back(std::move(row));
}
