#pragma once

#include "foundation/config/Symbol.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// How the configuration image sees a symbol: its kind, the index of a cell and the bytes a
// cell occupies in its page.
enum class SymbolKind
{
    ARRAY,
    BIT,
    SCALAR,
    CALCULATED
};

inline SymbolKind symbolKind(const Symbol& symbol)
{
    if (symbol.m_order != 0)
        return SymbolKind::ARRAY;
    if (symbol.m_bitLo != -1)
        return SymbolKind::BIT;
    if (symbol.m_expr.empty())
        return SymbolKind::SCALAR;
    return SymbolKind::CALCULATED;
}

// A description may claim any size; the image reads 1 to 4 bytes.
inline int storedSize(const Symbol& symbol)
{
    return std::min(std::max(symbol.m_sizeOf, 1), 4);
}

// column + row x columns for an array, 0 for anything else.
inline int64_t cellIndexOf(const Symbol& symbol, int row, int column)
{
    if (symbolKind(symbol) != SymbolKind::ARRAY)
        return 0;
    return int64_t(column) + int64_t(row) * symbol.m_shape[0];
}

// The page offsets that hold one cell: one byte for an array cell, every byte of a scalar
// or bit field, none for a calculated value.
inline std::vector<int64_t> cellByteOffsets(const Symbol& symbol, int row, int column)
{
    std::vector<int64_t> offsets;
    switch (symbolKind(symbol))
    {
    case SymbolKind::ARRAY:
        offsets.push_back(int64_t(symbol.getOffset()) + cellIndexOf(symbol, row, column));
        break;
    case SymbolKind::BIT:
    case SymbolKind::SCALAR:
        for (int i = 0; i < storedSize(symbol); ++i)
            offsets.push_back(int64_t(symbol.getOffset()) + i);
        break;
    case SymbolKind::CALCULATED:
        break;
    }
    return offsets;
}
