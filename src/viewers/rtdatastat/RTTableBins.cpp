/*
 * Looks up a table's two bin symbols and takes the grid's size from their first dimension, so 40
 * bins give 32 cells.
 */
#include "viewers/rtdatastat/RTTableBins.h"

#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolMgr.h"
#include "formats/description/QuorTableDesc.h"

#include <algorithm>

void RTTableBins::findBins(SymbolMgr* symbols, const QuorTableDesc* table)
{
    if (symbols != nullptr && table != nullptr)
    {
        m_xBins = symbols->find(table->xSTSymbol);
        m_yBins = symbols->find(table->ySTSymbol);
        m_xVariable = table->xRTSymbol;
        m_yVariable = table->yRTSymbol;
    }
    // A null symbol leaves that direction's count as it was.
    if (m_xBins != nullptr)
        m_columns = std::clamp(m_xBins->m_shape[0], 1, 32);
    if (m_yBins != nullptr)
        m_rows = std::clamp(m_yBins->m_shape[0], 1, 32);
}
