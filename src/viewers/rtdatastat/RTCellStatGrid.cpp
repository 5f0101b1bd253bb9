/*
 * Owns a flat array of accumulator pointers, filled completely in the constructor and freed in the
 * destructor. An accumulator is cleared by replacing it, so a pointer taken from getCell or
 * getCellAt dangles once resetCell or resetAll has run on that cell.
 */
#include "viewers/rtdatastat/RTCellStatGrid.h"

#include <cstddef>

RTCellStatGrid::RTCellStatGrid(unsigned rows, unsigned columns) : m_rows(rows), m_columns(columns)
{
    if (rows == 0 || columns == 0)
        return;
    const size_t n = static_cast<size_t>(rows) * columns;
    // The trailing () sets every pointer to null, so if an allocation below throws, the catch
    // block can delete all n entries, made or not.
    m_cells = new RTCellAccumulator*[n]();
    try
    {
        for (size_t i = 0; i < n; ++i)
            m_cells[i] = new RTCellAccumulator;
    }
    catch (...)
    {
        for (size_t i = 0; i < n; ++i)
            delete m_cells[i];
        delete[] m_cells;
        throw;
    }
}

RTCellStatGrid::~RTCellStatGrid()
{
    if (m_cells == nullptr)
        return;
    const size_t n = static_cast<size_t>(m_rows) * m_columns;
    for (size_t i = 0; i < n; ++i)
        delete m_cells[i];
    delete[] m_cells;
}

RTCellAccumulator* RTCellStatGrid::getCell(int row, int column) const
{
    if (m_cells == nullptr)
        return nullptr;
    return m_cells[static_cast<size_t>(row) * m_columns + static_cast<size_t>(column)];
}

RTCellAccumulator* RTCellStatGrid::getCellAt(int index) const
{
    if (m_cells == nullptr)
        return nullptr;
    return m_cells[index];
}

void RTCellStatGrid::resetCell(unsigned row, unsigned column)
{
    if (m_cells == nullptr || row >= m_rows || column >= m_columns)
        return;
    RTCellAccumulator*& cell = m_cells[static_cast<size_t>(row) * m_columns + column];
    // The new one first: a failed allocation leaves the old statistics in place.
    RTCellAccumulator* fresh = new RTCellAccumulator;
    delete cell;
    cell = fresh;
}

void RTCellStatGrid::resetAll()
{
    if (m_cells == nullptr)
        return;
    const size_t n = static_cast<size_t>(m_rows) * m_columns;
    for (size_t i = 0; i < n; ++i)
    {
        // Replaced one by one: if an allocation throws here, the cells before i are already empty
        // and the rest keep their statistics.
        RTCellAccumulator* fresh = new RTCellAccumulator;
        delete m_cells[i];
        m_cells[i] = fresh;
    }
}
