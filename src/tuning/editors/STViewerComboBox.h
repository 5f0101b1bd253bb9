#pragma once

#include "foundation/config/Symbol.h"
#include "ecudata/staticdata/STDataViewerBase.h"

#include <wx/arrstr.h>
#include <wx/combobox.h>

class UserDialogTemplate;

// A read-only choice over one bit field of the configuration image: it shows the name of the
// field's value and writes the value of the name chosen, at once.
class STViewerComboBox : public wxComboBox, public STDataViewerBase
{
public:
    STViewerComboBox(wxWindow* parent, const Symbol& symbol, const wxString& enableExpression);
    ~STViewerComboBox() override;

    void update() override;
    void requestRead() override;
    void storeValues() override;
    void commitValues() override;
    wxString getName() override;
    SymbolArray getSymbols() override;

    // One text per raw value: the value's name, or the number plus the field's offset.
    static wxArrayString makeEntries(const Symbol& symbol);
    // What the user may choose: the entries without "INVALID", any "Other" and repeats.
    static wxArrayString makeUserList(const wxArrayString& entries);
    // The choices post the menu refresh to the outermost window, the main window.
    static void postRefreshUserMenu(wxWindow* control);

    const wxArrayString& getEntries() const { return m_entries; }
    int getRawValue() const { return m_value; }

    wxString m_enableExpression;
    Symbol m_symbol;

private:
    void OnSelect(wxCommandEvent& event);
    bool hasEntry(int raw) const;

    UserDialogTemplate* m_dialogTemplate;
    wxArrayString m_entries;
    int m_value = 0;

    wxDECLARE_EVENT_TABLE();
};
