/*
 * Stores a staged cell's symbol and position without checking either.
 */
#include "tuning/editors/ConfigletCell.h"

ConfigletCell::ConfigletCell(const Symbol& symbol, int row, int column)
    : m_symbol(symbol), m_row(row), m_column(column)
{
}
