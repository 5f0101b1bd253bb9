#pragma once

#include <algorithm>
#include <array>
#include <bitset>

// A table of cells of one type, rows by columns, each count between 1 and 32, kept row by
// row in a fixed 32 x 32 store. Cells outside the current size read as the type's zero and
// ignore writes; a written cell is marked set.
template <typename T>
class QuorMatrix
{
public:
    static constexpr unsigned kMaxSize = 32;

    QuorMatrix(unsigned rows = 1, unsigned columns = 1, const T& fill = T())
        : m_rows(clampSize(rows)), m_columns(clampSize(columns))
    {
        m_cells.fill(fill);
    }

    unsigned getRows() const { return m_rows; }
    unsigned getColumns() const { return m_columns; }
    unsigned getCount() const { return m_rows * m_columns; }

    // Changes the counts only; every cell keeps its place in the store.
    void setSize(unsigned rows, unsigned columns)
    {
        m_rows = clampSize(rows);
        m_columns = clampSize(columns);
    }

    T getValue(unsigned row, unsigned column) const
    {
        return contains(row, column) ? m_cells[slot(row, column)] : T();
    }
    void setValue(unsigned row, unsigned column, const T& value)
    {
        if (!contains(row, column))
            return;
        m_cells[slot(row, column)] = value;
        m_set.set(slot(row, column));
    }
    // Flat index: row * columns + column.
    T getValue(unsigned index) const
    {
        return index < getCount() ? getValue(index / m_columns, index % m_columns) : T();
    }
    void setValue(unsigned index, const T& value)
    {
        if (index < getCount())
            setValue(index / m_columns, index % m_columns, value);
    }
    bool isSet(unsigned row, unsigned column) const { return contains(row, column) && m_set.test(slot(row, column)); }

private:
    static unsigned clampSize(unsigned n) { return std::min(std::max(n, 1u), kMaxSize); }
    bool contains(unsigned row, unsigned column) const { return row < m_rows && column < m_columns; }
    static unsigned slot(unsigned row, unsigned column) { return row * kMaxSize + column; }

    unsigned m_rows;
    unsigned m_columns;
    std::array<T, kMaxSize * kMaxSize> m_cells;
    std::bitset<kMaxSize * kMaxSize> m_set;
};
