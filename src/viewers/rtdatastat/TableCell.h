#pragma once

#include "foundation/events/TableEvent.h"

#include <unordered_set>

// A cell of a table panel: x is the row, y the column, as in the panel's table events.
using TableCell = TableEvent::Cell;

// (-1, -1): no cell, the same as TableEvent::s_invalidCell.
inline constexpr TableCell NO_TABLE_CELL{-1, -1};

// Cell indexes row x column count + column.
using CellIndexSet = std::unordered_set<int>;
