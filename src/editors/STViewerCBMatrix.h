#pragma once

#include "config/OutputChannelSQL.h"
#include "config/Symbol.h"
#include "config/SymbolTable.h"
#include "staticdata/STDataViewerBase.h"

#include <wx/string.h>

class CheckBoxMatrixViewer;

// Binds an array setting whose elements are bit sets to the rows of a check-box matrix, and
// labels each row with what else of the configuration sits on its output code.
class STViewerCBMatrix : public STDataViewerBase
{
public:
    // The output-channel records are read here, once, and owned.
    STViewerCBMatrix(const Symbol& symbol, CheckBoxMatrixViewer* owner, const SymbolTable& symbolIndex);
    ~STViewerCBMatrix() override;

    void update() override;
    void requestRead() override {}
    void storeValues() override;
    void commitValues() override;
    wxString getName() override;

    const OutputChannelSQL::SymbolList& getOutputSymbols() const { return m_outputSymbols; }

private:
    int elementCount() const;
    // Cell (0, 0) of a setting; false when the description has no such symbol.
    bool valueOf(const wxString& name, double& value) const;
    bool intOf(const wxString& name, int& value) const;
    bool byteOf(const wxString& name, int& value) const;
    void updateUsage(int count);

    CheckBoxMatrixViewer* m_owner;
    Symbol m_symbol;
    const SymbolTable& m_symbolIndex;
    OutputChannelSQL::SymbolList m_outputSymbols;
};
