#pragma once

// An integer counter per cell of a rows x columns table, row-major like RTCellStatGrid.
// Without storage (0 rows or 0 columns, or built empty and never dimensioned) reads give 0,
// writes do nothing and at() throws the int -1.
class RTCellCountGrid
{
public:
    RTCellCountGrid() = default;
    RTCellCountGrid(unsigned rows, unsigned columns);
    ~RTCellCountGrid();
    RTCellCountGrid(const RTCellCountGrid&) = delete;
    RTCellCountGrid& operator=(const RTCellCountGrid&) = delete;

    // Once, on a grid built empty.
    void init(unsigned rows, unsigned columns);

    unsigned getRows() const { return m_rows; }
    unsigned getColumns() const { return m_columns; }

    // No range test on the index: the caller keeps it below rows x columns.
    int& at(int index);
    void set(int index, int value);
    int get(int index) const;
    int sum() const;
    void clear();

private:
    unsigned m_rows = 0;
    unsigned m_columns = 0;
    int* m_counters = nullptr;
};
