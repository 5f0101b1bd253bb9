#pragma once

#include "foundation/common/QuorMatrix.h"

// A 32 x 32 table as the largest ECU tables come: load falling down the rows, speed rising
// along the columns, values ramping through the whole colour scale. The grid's benchmarks
// and its picture tests draw the same table, so a figure and a picture speak of one load.
constexpr int kLargeTableSize = 32;

// Fills a view already sized kLargeTableSize square (a 2D editor or the 3D surface).
template <class TableView>
void fillLargeTable(TableView& view)
{
    QuorMatrix<double> rows(1, kLargeTableSize, 0.0);
    QuorMatrix<double> cols(1, kLargeTableSize, 0.0);
    for (unsigned i = 0; i < unsigned(kLargeTableSize); ++i)
    {
        rows.setValue(i, 200.0 - i * 6.0);
        cols.setValue(i, 500.0 + i * 250.0);
    }
    view.setRowAxisValues(rows);
    view.setColAxisValues(cols);
    for (int r = 0; r < kLargeTableSize; ++r)
        for (int c = 0; c < kLargeTableSize; ++c)
            view.setCellValue(r, c, (r * kLargeTableSize + c) % 200);
}
