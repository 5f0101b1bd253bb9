#pragma once

#include "tuning/tables/TableEditor3D.h"

#include "foundation/common/QuorMatrix.h"

// The view's axes as the 3D tests give them: columns at 500 rpm steps, rows falling from the
// top value by the step.
inline void setStepAxes(TableEditor3D& view, unsigned rows, unsigned columns, double rowTop, double rowStep)
{
    QuorMatrix<double> columnAxis(1, columns, 0.0);
    for (unsigned i = 0; i < columns; ++i)
        columnAxis.setValue(i, 500.0 * (i + 1));
    QuorMatrix<double> rowAxis(1, rows, 0.0);
    for (unsigned i = 0; i < rows; ++i)
        rowAxis.setValue(i, rowTop - rowStep * i);
    view.setColAxisValues(columnAxis);
    view.setRowAxisValues(rowAxis);
}
