#pragma once

#include <algorithm>
#include <vector>

// A table or curve of at most 32 x 32 cells, stored row after row with the current column
// count as the row length, and a set mark per cell. Counts are held to 1..32. Cells outside
// the current size read as T() and are never written.
template <typename T>
class QuorMatrix
{
public:
    static constexpr unsigned kMaxCount = 32;

    explicit QuorMatrix(const T& fillValue = T()) : QuorMatrix(kMaxCount, kMaxCount, fillValue) {}
    QuorMatrix(unsigned rows, unsigned columns, const T& fillValue)
        : m_columns(clampCount(columns)), m_rows(clampCount(rows)), m_values(kMaxCount * kMaxCount),
          m_marks(kMaxCount * kMaxCount, 0)
    {
        fill(fillValue);
    }
    // Every cell of a copy inside its size counts as set.
    QuorMatrix(const QuorMatrix& other)
        : m_columns(other.m_columns), m_rows(other.m_rows), m_values(kMaxCount * kMaxCount),
          m_marks(kMaxCount * kMaxCount, 0)
    {
        copyCells(other);
    }
    QuorMatrix& operator=(const QuorMatrix& other)
    {
        if (this != &other)
        {
            m_columns = other.m_columns;
            m_rows = other.m_rows;
            copyCells(other);
        }
        return *this;
    }
    virtual ~QuorMatrix() = default;

    unsigned getRows() const { return m_rows; }
    unsigned getColumns() const { return m_columns; }
    unsigned getCount() const { return m_rows * m_columns; }

    // The elements stay where they are, so a new column count re-flows them into other cells.
    void setSize(unsigned rows, unsigned columns)
    {
        m_rows = clampCount(rows);
        m_columns = clampCount(columns);
    }
    void setRows(unsigned rows) { m_rows = clampCount(rows); }
    void setColumns(unsigned columns) { m_columns = clampCount(columns); }

    // Keeps every value at its grid position; with a new column count the marks are lost.
    void resize(unsigned rows, unsigned columns)
    {
        columns = clampCount(columns);
        if (columns == m_columns)
        {
            setRows(rows);
            return;
        }
        const QuorMatrix old(*this);
        setSize(rows, columns);
        fill(T());
        const unsigned keepRows = std::min(m_rows, old.m_rows);
        const unsigned keepColumns = std::min(m_columns, old.m_columns);
        for (unsigned row = 0; row < keepRows; ++row)
            for (unsigned column = 0; column < keepColumns; ++column)
                m_values[row * m_columns + column] = old.m_values[row * old.m_columns + column];
    }

    // The cells right of the column move one place right and an empty cell opens after it;
    // the moved and the new cells count as set. False at 32 columns.
    bool insertColumnAfter(unsigned column)
    {
        if (m_columns >= kMaxCount)
            return false;
        resize(m_rows, m_columns + 1);
        for (unsigned row = 0; row < m_rows; ++row)
        {
            if (column >= m_columns - 1)
                continue;
            for (unsigned j = m_columns - 1; j >= column + 2; --j)
                setValue(row, j, getValue(row, j - 1));
            setValue(row, column + 1, T());
        }
        return true;
    }
    bool insertRowAfter(unsigned row)
    {
        if (m_rows >= kMaxCount)
            return false;
        resize(m_rows + 1, m_columns);
        if (row >= m_rows - 1)
        {
            // The storage of the new last row may hold anything.
            for (unsigned column = 0; column < m_columns; ++column)
                m_values[(m_rows - 1) * m_columns + column] = T();
            return true;
        }
        for (unsigned column = 0; column < m_columns; ++column)
        {
            for (unsigned i = m_rows - 1; i >= row + 2; --i)
                setValue(i, column, getValue(i - 1, column));
            setValue(row + 1, column, T());
        }
        return true;
    }
    // Values only; the last row stays as it was.
    void shiftRowsUp()
    {
        for (unsigned row = 1; row < m_rows; ++row)
            for (unsigned column = 0; column < m_columns; ++column)
                m_values[(row - 1) * m_columns + column] = m_values[row * m_columns + column];
    }
    unsigned shiftColumnsLeft()
    {
        for (unsigned row = 0; row < m_rows; ++row)
        {
            for (unsigned column = 0; column + 1 < m_columns; ++column)
                setValue(row, column, getValue(row, column + 1));
            setValue(row, m_columns - 1, T());
        }
        return m_rows;
    }
    // Axis 0 swaps whole rows (values only, marks stay behind); axis 1 swaps the cells of
    // every row, which marks them.
    void mirror(int axis)
    {
        if (axis == 0)
        {
            for (unsigned i = 0; i < m_rows / 2; ++i)
                for (unsigned column = 0; column < m_columns; ++column)
                {
                    // Not std::swap: the bool instance's elements are proxies.
                    const unsigned top = i * m_columns + column;
                    const unsigned bottom = (m_rows - 1 - i) * m_columns + column;
                    const T value = m_values[top];
                    m_values[top] = m_values[bottom];
                    m_values[bottom] = value;
                }
        }
        else if (axis == 1)
        {
            for (unsigned row = 0; row < m_rows; ++row)
                for (unsigned j = 0; j < m_columns / 2; ++j)
                {
                    const T left = getValue(row, j);
                    setValue(row, j, getValue(row, m_columns - 1 - j));
                    setValue(row, m_columns - 1 - j, left);
                }
        }
    }

    T getValue(unsigned row, unsigned column) const
    {
        if (row >= m_rows || column >= m_columns)
            return T();
        return m_values[row * m_columns + column];
    }
    T getValue(unsigned index) const { return index < getCount() ? m_values[index] : T(); }

    void setValue(unsigned row, unsigned column, const T& value)
    {
        if (row < m_rows && column < m_columns)
            setValue(row * m_columns + column, value);
    }
    void setValue(unsigned index, const T& value)
    {
        if (index >= getCount())
            return;
        m_values[index] = value;
        m_marks[index] = 1;
    }
    bool isSet(unsigned index) const { return index < getCount() && m_marks[index] != 0; }

    // One message to the wx log: a title line with the row and column counts, then each row
    // as blank-separated two-digit hex cells. Only the byte matrix has it.
    static void dump(const QuorMatrix& matrix);

    // Clears the set marks.
    void fill(const T& value)
    {
        const unsigned count = getCount();
        std::fill(m_values.begin(), m_values.begin() + count, value);
        std::fill(m_marks.begin(), m_marks.begin() + count, 0);
    }

private:
    static unsigned clampCount(unsigned count) { return std::min(std::max(count, 1u), kMaxCount); }

    void copyCells(const QuorMatrix& other)
    {
        const unsigned count = getCount();
        for (unsigned i = 0; i < count; ++i)
            setValue(i, other.m_values[i]);
    }

    unsigned m_columns;
    unsigned m_rows;
    std::vector<T> m_values;
    std::vector<unsigned char> m_marks;
};

template <>
void QuorMatrix<unsigned char>::dump(const QuorMatrix<unsigned char>& matrix);
template <>
void QuorMatrix<double>::dump(const QuorMatrix<double>& matrix);
