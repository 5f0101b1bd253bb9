#pragma once

#include "foundation/config/Symbol.h"

// One cell a configlet staged. The symbol is copied whole: the description may be rebuilt
// while the cell waits to be taken back or committed.
class ConfigletCell
{
public:
    ConfigletCell(const Symbol& symbol, int row, int column);

    Symbol m_symbol;
    // Always 0; the column is the flat cell index of a table.
    int m_row;
    int m_column;
};
