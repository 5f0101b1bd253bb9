#pragma once

#include "foundation/config/Symbol.h"
#include "ecudata/staticdata/STDataViewerBase.h"

#include <wx/textctrl.h>
#include <wx/validate.h>

class UserDialogTemplate;

// A one-line field that shows one scalar of the configuration image and applies a typed
// number at once: Enter, Tab or leaving the field stores and commits it. A value that differs
// from the ECU's shows in red until it is sent.
class STViewerTextCtrl : public wxTextCtrl, public STDataViewerBase
{
public:
    STViewerTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value = wxString(),
                     const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                     const wxValidator& validator = wxDefaultValidator, const wxString& name = wxTextCtrlNameStr);
    // Its manager would otherwise keep a dangling viewer when the page goes first.
    ~STViewerTextCtrl() override;

    void update() override;
    void requestRead() override;
    // Only a text that is a number in full, within the symbol's limits, is stored.
    void storeValues() override;
    void commitValues() override;
    wxString getName() override;
    SymbolArray getSymbols() override;

    // Store, commit, refresh every viewer, validate.
    void applyEdit();

    // printf format of the shown value, set by the page.
    wxString m_format;
    // Empty: the field is never enabled or disabled by an update.
    wxString m_enableExpression;
    Symbol m_symbol;

private:
    void OnEnter(wxCommandEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void OnKeyDown(wxKeyEvent& event);

    UserDialogTemplate* m_dialogTemplate;

    wxDECLARE_EVENT_TABLE();
};
