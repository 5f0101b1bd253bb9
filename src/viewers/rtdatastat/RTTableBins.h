#pragma once

#include <wx/string.h>

class QuorTableDesc;
class Symbol;
class SymbolMgr;

// The bins and live variables a table's statistics windows count on, and their grid's size.
class RTTableBins
{
public:
    int getRows() const { return m_rows; }
    int getColumns() const { return m_columns; }

protected:
    // The table's bin symbols in the image and its live variables; the grid takes as many
    // cells each way as there are bins, 1 to 32 (the cell stores hold no more). Without
    // symbols or table there are no bins and one cell.
    void findBins(SymbolMgr* symbols, const QuorTableDesc* table);

    const Symbol* m_xBins = nullptr;
    const Symbol* m_yBins = nullptr;
    wxString m_xVariable;
    wxString m_yVariable;
    int m_rows = 1;
    int m_columns = 1;
};
