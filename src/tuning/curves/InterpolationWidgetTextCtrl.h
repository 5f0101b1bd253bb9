#pragma once

#include "foundation/config/Symbol.h"
#include "ecudata/staticdata/STDataViewerBase.h"

#include <wx/string.h>
#include <wx/textctrl.h>

struct InterpolationPoint;
class STDataMgrBase;
class SymbolMgr;
class wxFocusEvent;

// One coordinate of an interpolation widget: a fixed number, a configuration symbol that the
// user edits while its condition holds, or an expression shown read-only. Only a symbol that
// was found and an expression make the field active; only an active field is a registered
// viewer of the configuration image. The kind never changes after construction.
class InterpolationWidgetTextCtrl : public wxTextCtrl, public STDataViewerBase
{
public:
    InterpolationWidgetTextCtrl(wxWindow* parent, wxWindowID id, const InterpolationPoint& entry,
                                STDataMgrBase* dataMgr, SymbolMgr* symbols);
    ~InterpolationWidgetTextCtrl() override;

    void update() override;
    void requestRead() override;
    // A text that is no number, or one outside the symbol's limits, stores nothing.
    void storeValues() override;
    void commitValues() override;
    SymbolArray getSymbols() override;

    bool isActive() const { return m_isActive; }
    const Symbol& getSymbol() const { return m_symbol; }
    const wxString& getExpression() const { return m_expression; }
    const wxString& getEnableExpression() const { return m_enableExpression; }

    void OnKillFocus(wxFocusEvent& event);

private:
    bool hasSymbol() const { return m_isActive && !m_symbol.m_name.empty(); }

    wxString m_expression;
    wxString m_enableExpression;
    Symbol m_symbol;
    bool m_isActive = false;

    wxDECLARE_EVENT_TABLE();
};
