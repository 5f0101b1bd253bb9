#pragma once

#include "viewers/rtdatastat/RTCellAccumulator.h"

// One accumulator per cell of a rows x columns table, row-major (cell (r, c) is entry
// r x columns + c). Every accumulator exists from construction, so filling never allocates.
// A grid with 0 rows or 0 columns holds nothing: its cells read as null.
class RTCellStatGrid
{
public:
    RTCellStatGrid(unsigned rows, unsigned columns);
    ~RTCellStatGrid();
    RTCellStatGrid(const RTCellStatGrid&) = delete;
    RTCellStatGrid& operator=(const RTCellStatGrid&) = delete;

    unsigned getRows() const { return m_rows; }
    unsigned getColumns() const { return m_columns; }

    // No range test: the caller keeps the cell inside the grid.
    RTCellAccumulator* getCell(int row, int column) const;
    RTCellAccumulator* getCellAt(int index) const;

    // A cell starts again from nothing only with a new accumulator; outside the grid, nothing.
    void resetCell(unsigned row, unsigned column);
    void resetAll();

private:
    unsigned m_rows;
    unsigned m_columns;
    RTCellAccumulator** m_cells = nullptr;
};
