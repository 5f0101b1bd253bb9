/*
 * Owns one heap array of counters, addressed by a flat index, and checks before each access that
 * the array exists. In a grid of 3 rows and 4 columns, row 2 and column 1 is index 2 * 4 + 1 = 9,
 * and the last index is 11.
 */
#include "viewers/rtdatastat/RTCellCountGrid.h"

#include <cstddef>

RTCellCountGrid::RTCellCountGrid(unsigned rows, unsigned columns)
{
    init(rows, columns);
}

RTCellCountGrid::~RTCellCountGrid()
{
    delete[] m_counters;
    m_counters = nullptr;
}

void RTCellCountGrid::init(unsigned rows, unsigned columns)
{
    // A second call would leak the first array.
    delete[] m_counters;
    m_counters = nullptr;
    m_rows = rows;
    m_columns = columns;
    // The trailing parentheses set the counters to zero. The cast comes first so that the product
    // is formed in size_t rather than in unsigned.
    if (rows != 0 && columns != 0)
        m_counters = new int[static_cast<size_t>(rows) * columns]();
}

int& RTCellCountGrid::at(int index)
{
    // A reference needs a real counter behind it, so unlike get there is no neutral value to
    // return.
    if (m_counters == nullptr)
        throw -1;
    return m_counters[index];
}

void RTCellCountGrid::set(int index, int value)
{
    if (m_counters != nullptr)
        m_counters[index] = value;
}

int RTCellCountGrid::get(int index) const
{
    return m_counters == nullptr ? 0 : m_counters[index];
}

int RTCellCountGrid::sum() const
{
    if (m_counters == nullptr)
        return 0;
    int total = 0;
    const size_t n = static_cast<size_t>(m_rows) * m_columns;
    for (size_t i = 0; i < n; ++i)
        total += m_counters[i];
    return total;
}

void RTCellCountGrid::clear()
{
    if (m_counters == nullptr)
        return;
    const size_t n = static_cast<size_t>(m_rows) * m_columns;
    for (size_t i = 0; i < n; ++i)
        m_counters[i] = 0;
}
