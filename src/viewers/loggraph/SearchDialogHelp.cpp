/*
 * Shows the symbol names in a floating frame beside its parent and passes the chosen one to the
 * search dialog. The key and double-click handlers both end in handOver, which reads the selection
 * and calls insertCompletion, so the expression text is changed by the dialog alone.
 */
#include "viewers/loggraph/SearchDialogHelp.h"

#include "viewers/loggraph/SearchDialog.h"

#include <wx/listbox.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

// The cast gives null when the parent is null or not a SearchDialog; the window still works as a
// list, and handOver then does nothing.
SearchDialogHelp::SearchDialogHelp(wxWindow* parent, const wxArrayString& symbolNames)
    : wxFrame(parent, wxID_ANY, "Search help", wxDefaultPosition, wxDefaultSize,
              wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT),
      m_searchDialog(dynamic_cast<SearchDialog*>(parent))
{
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* symbols = new wxStaticBoxSizer(wxVERTICAL, this, "Symbol list");
    m_helpSymbolList = new wxListBox(symbols->GetStaticBox(), wxID_ANY, wxDefaultPosition, wxDefaultSize, symbolNames);
    symbols->Add(m_helpSymbolList, 0, wxEXPAND | wxALL, 5);
    sizer->Add(symbols, 0, wxEXPAND | wxALL, 5);
    auto* examples = new wxStaticBoxSizer(wxVERTICAL, this, "Some example");
    examples->Add(new wxStaticText(examples->GetStaticBox(), wxID_ANY,
                                   "- rpm > 50\n- (rpm < 1500) & (rpm > 1000) & (map < 40)\n- etc..."),
                  0, wxALL, 5);
    sizer->Add(examples, 0, wxEXPAND | wxALL, 5);
    SetSizerAndFit(sizer);

    m_helpSymbolList->Bind(wxEVT_KEY_DOWN, &SearchDialogHelp::OnSymbolKeyDown, this);
    m_helpSymbolList->Bind(wxEVT_LISTBOX_DCLICK, &SearchDialogHelp::OnSymbolDClick, this);

    if (parent != nullptr)
    {
        // GetRight is the last column inside the rectangle, hence the + 1: a parent at x 100 and
        // 400 wide ends at 499, and this window starts at 500.
        const wxRect edge = parent->GetScreenRect();
        Move(edge.GetRight() + 1, edge.GetTop());
    }
    Show();
}

void SearchDialogHelp::handOver()
{
    const int selected = m_helpSymbolList->GetSelection();
    // wxNOT_FOUND is negative and must be ruled out before the cast to unsigned.
    if (m_searchDialog != nullptr && selected != wxNOT_FOUND)
        m_searchDialog->insertCompletion(m_helpSymbolList->GetString(static_cast<unsigned>(selected)));
}

void SearchDialogHelp::OnSymbolKeyDown(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER)
        handOver();
    // Skipped for every key, so the list keeps its own handling such as the arrows.
    event.Skip();
}

void SearchDialogHelp::OnSymbolDClick(wxCommandEvent& /*event*/)
{
    handOver();
}
