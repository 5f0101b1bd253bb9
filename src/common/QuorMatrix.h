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
