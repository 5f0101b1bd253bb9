#pragma once

#include "viewers/rtdatastat/ExpressionSQL.h"

#include <wx/panel.h>

class wxComboBox;
class wxCommandEvent;
class wxTextCtrl;

// The name combo box of both pages; each page answers for its own.
extern const long ID_EXPRESSION_NAME;

// One page of the filter and expression editor: a list of the saved names of its kind and
// an editor for one text. The derived page builds the controls and says which kind it edits.
class PageBase : public wxPanel
{
public:
    PageBase(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style, const wxString& name);

    // Loads the saved names of the page's kind into the name list.
    virtual void fillNames() = 0;
    // The two labels, the name list, the editor and the page's sizer.
    virtual void createControls() = 0;
    // A name was chosen in the list: its saved text goes into the editor.
    virtual void OnNameSelected(wxCommandEvent& event) = 0;

    wxComboBox* getNameCombo() const { return m_nameCombo; }
    wxTextCtrl* getEditor() const { return m_editor; }

protected:
    void buildControls(const wxString& nameLabel, const wxString& editorLabel);
    // The "name" of every entry; the list keeps itself sorted.
    void setNames(const ExpressionSQL::EntryList& entries);
    // An empty text leaves the editor as it is: nothing of this kind is saved under the name.
    void showText(const wxString& text);

    wxComboBox* m_nameCombo = nullptr;
    wxTextCtrl* m_editor = nullptr;

private:
    wxDECLARE_EVENT_TABLE();
};
