#pragma once

#include "foundation/common/QuorObjArray.h"

// One cell of a table editor grid, as its repaint lists hold it.
struct CellPosition
{
    int row = 0;
    int col = 0;

    CellPosition() = default;
    CellPosition(int r, int c) : row(r), col(c) {}
};

QUOR_DECLARE_OBJARRAY(CellPosition, CellPositionArray);
