#pragma once

#include <wx/arrstr.h>
#include <wx/frame.h>

class SearchDialog;
class wxListBox;

// The "Search help" window beside the search dialog: the symbol names, which Return or a
// double-click hands to the dialog's expression, and a few examples.
class SearchDialogHelp : public wxFrame
{
public:
    // Built and shown at the right edge of the parent, the search dialog.
    SearchDialogHelp(wxWindow* parent, const wxArrayString& symbolNames);

    wxListBox* getSymbolList() const { return m_helpSymbolList; }

protected:
    void OnSymbolKeyDown(wxKeyEvent& event);
    void OnSymbolDClick(wxCommandEvent& event);
    void handOver();

    SearchDialog* m_searchDialog;
    wxListBox* m_helpSymbolList = nullptr;
};
