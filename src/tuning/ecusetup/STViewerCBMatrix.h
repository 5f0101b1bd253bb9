#pragma once

#include "foundation/config/OutputChannelSQL.h"
#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolTable.h"
#include "ecudata/staticdata/STDataViewerBase.h"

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
    // The output codes the camshaft and the dual idle solenoid take; -1 where none.
    struct ChannelCodes
    {
        int intakeMain = -1;
        int intakeDual = -1;
        int exhaustMain = -1;
        int exhaustDual = -1;
        int idleMain = -1;
        int idleDual = -1;
        int idleNames = -1;
    };
    ChannelCodes sharedChannels() const;
    // How many settings use the output code, their names in usage.
    int usersOf(int code, const ChannelCodes& codes, wxString& usage) const;
    void updateUsage(int count);

    CheckBoxMatrixViewer* m_owner;
    Symbol m_symbol;
    const SymbolTable& m_symbolIndex;
    OutputChannelSQL::SymbolList m_outputSymbols;
};
