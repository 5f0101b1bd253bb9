#pragma once

#include "foundation/config/Symbol.h"
#include "ecudata/staticdata/STDataViewerBase.h"

#include <wx/arrstr.h>
#include <wx/combobox.h>

class UserDialogTemplate;

// An editable choice that joins a bit field (the selector) with a numeric companion: a name
// chosen from the list writes the selector, a number typed writes the companion. The field
// shows the companion's value.
class STViewerComboBoxSpec : public wxComboBox, public STDataViewerBase
{
public:
    STViewerComboBoxSpec(wxWindow* parent, const Symbol& symbol, const Symbol& valueSymbol,
                         const wxString& enableExpression);
    ~STViewerComboBoxSpec() override;

    void update() override;
    void requestRead() override;
    void storeValues() override;
    // Commits what the last edit stored: the selector after a choice, else the companion.
    void commitValues() override;
    wxString getName() override;
    SymbolArray getSymbols() override;

    const wxArrayString& getEntries() const { return m_entries; }
    bool isSelectionMade() const { return m_selectionMade; }
    double getNumericValue() const { return m_numericValue; }

    wxString m_enableExpression;
    Symbol m_symbol;
    Symbol m_valueSymbol;

private:
    void OnSelect(wxCommandEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void applyEdit();

    UserDialogTemplate* m_dialogTemplate;
    wxArrayString m_entries;
    double m_numericValue = 0.0;
    wxString m_textAtFocus;
    bool m_selectionMade = false;
    int m_selectedIndex = -1;

    wxDECLARE_EVENT_TABLE();
};
