#pragma once

#include "ecudata/realtime/RTDataViewerBase.h"

#include <wx/string.h>

class SymbolMgr;

// A viewer of one named symbol. It asks for the symbol only while the firmware description
// holds it as a live value, and keeps the last value it got when the symbol stops coming.
// Whoever loads a new description calls configUpdated.
class RTSymbolViewer : public RTDataViewerBase
{
public:
    // The table is not owned.
    RTSymbolViewer(const wxString& symbolName, SymbolMgr* symbols);
    ~RTSymbolViewer() override;

    void reserved() override {}
    void refresh(DoubleHash* values) override;
    void registerSymbols() override;
    void unregisterSymbols() override;
    void SetValueIdx(int) override {}

    // Logs why a symbol cannot be shown.
    bool isSymbolValid();
    // The description changed: when the symbol's validity changed with it, the value is
    // forgotten and the manager brings the request up to date at its next purge.
    void configUpdated();

    const wxString& getSymbolName() const { return m_symbolName; }
    SymbolMgr* getSymbols() const { return m_symbols; }
    double getValue() const { return m_value; }
    bool hasValue() const { return m_hasValue; }
    bool isRequested() const { return m_requested; }

protected:
    SymbolMgr* m_symbols;
    wxString m_symbolName;
    double m_value;
    bool m_requested;
    bool m_isSymbolValid;
    bool m_hasValue;
};
