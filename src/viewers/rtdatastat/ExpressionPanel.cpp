/*
 * Builds a two-page notebook with a symbol row and a button row under it, and turns the clicks
 * into reads and writes of the expression store. The save and delete handlers first ask which
 * notebook page is shown, then take the name from that page's controls and pick the filter or the
 * expression call of ExpressionSQL to match. The panel keeps no copy of the entries: the store is
 * changed first, and the page's name list follows only once the store has reported success.
 */
#include "viewers/rtdatastat/ExpressionPanel.h"

#include "viewers/rtdatastat/ExpressionPage.h"
#include "viewers/rtdatastat/ExpressionSQL.h"
#include "viewers/rtdatastat/FilterPage.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

// The ids are drawn at run time, during static initialisation. They stand above the event table
// because objects of one file are initialised in the order of their definition, and the table
// reads them.
const long ID_EXPRESSION_VALIDATE = wxNewId();
const long ID_EXPRESSION_SAVE = wxNewId();
const long ID_EXPRESSION_DELETE = wxNewId();
const long ID_EXPRESSION_SYMBOLS = wxNewId();
const long ID_EXPRESSION_ADD_SYMBOL = wxNewId();

wxBEGIN_EVENT_TABLE(ExpressionPanel, wxPanel)
    EVT_BUTTON(ID_EXPRESSION_VALIDATE, ExpressionPanel::OnValidate)
    EVT_BUTTON(ID_EXPRESSION_SAVE, ExpressionPanel::OnSave)
    EVT_BUTTON(ID_EXPRESSION_ADD_SYMBOL, ExpressionPanel::OnAddToEditor)
    EVT_BUTTON(ID_EXPRESSION_DELETE, ExpressionPanel::OnDelete)
wxEND_EVENT_TABLE()

ExpressionPanel::ExpressionPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                                 const wxString& name)
    : wxPanel(parent, id, pos, size, style, name)
{
    m_notebook = new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0);
    m_filterPage = new FilterPage(m_notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel");
    m_expressionPage =
        new ExpressionPage(m_notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel");
    // The order of the two AddPage calls matters: filterShown takes index 0 for the filters.
    m_notebook->AddPage(m_filterPage, "Filters", true);
    m_notebook->AddPage(m_expressionPage, "Expressions", false);

    auto* symbolRow = new wxBoxSizer(wxHORIZONTAL);
    // Read-only, so the value is one of the listed names, or empty until the first choice. The
    // list is filled here once; symbols that become known later do not show up in it.
    m_symbolCombo = new wxComboBox(this, ID_EXPRESSION_SYMBOLS, wxString(), wxDefaultPosition, wxDefaultSize,
                                   ExpressionSQL::getSymbolNames(), wxCB_READONLY | wxCB_SORT);
    symbolRow->Add(new wxStaticText(this, wxID_ANY, "Available symbols:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    symbolRow->Add(m_symbolCombo, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    symbolRow->Add(new wxButton(this, ID_EXPRESSION_ADD_SYMBOL, "Add to editor"), 0, wxALIGN_CENTER_VERTICAL | wxALL,
                   5);

    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    buttonRow->Add(new wxButton(this, ID_EXPRESSION_VALIDATE, "Validate"), 0, wxALIGN_CENTER | wxALL, 5);
    buttonRow->Add(new wxButton(this, ID_EXPRESSION_SAVE, "Save"), 0, wxALIGN_CENTER | wxALL, 5);
    buttonRow->Add(new wxButton(this, ID_EXPRESSION_DELETE, "Delete"), 0, wxALIGN_CENTER | wxALL, 5);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_notebook, 1, wxEXPAND | wxALL, 5);
    sizer->Add(symbolRow, 0, wxEXPAND | wxALL, 5);
    sizer->Add(buttonRow, 0, wxALIGN_CENTER | wxALL, 5);
    SetSizer(sizer);
    sizer->Fit(this);
    sizer->SetSizeHints(this);
}

bool ExpressionPanel::filterShown() const
{
    return m_notebook->GetSelection() == 0;
}

PageBase* ExpressionPanel::shownPage() const
{
    if (filterShown())
        return m_filterPage;
    return m_expressionPage;
}

void ExpressionPanel::OnValidate(wxCommandEvent& event)
{
    event.Skip();
}

void ExpressionPanel::OnAddToEditor(wxCommandEvent& event)
{
    // Skip only marks the event; the parent gets it after this handler has returned. Calling it
    // first lets the early return pass the click on as well.
    event.Skip();
    const wxString symbol = m_symbolCombo->GetValue();
    if (symbol.empty())
        return;
    // WriteText puts the name in at the caret, so the rest of the text being written stays.
    shownPage()->getEditor()->WriteText(symbol);
}

void ExpressionPanel::OnSave(wxCommandEvent& event)
{
    event.Skip();
    // Kind and page are settled once, up front, so that the store call, the messages and the list
    // below all speak of the same page.
    const bool filter = filterShown();
    PageBase* page = shownPage();
    const wxString name = page->getNameCombo()->GetValue();
    if (name.empty())
    {
        wxMessageBox("Enter a name first", "Error", wxOK | wxICON_WARNING, nullptr);
        return;
    }
    const wxString text = page->getEditor()->GetValue();
    const bool saved = filter ? ExpressionSQL::saveFilter(name, text) : ExpressionSQL::saveExpression(name, text);
    // When the database itself failed, the store has already shown its own box, and this one
    // follows it.
    if (!saved)
    {
        wxMessageBox(filter ? "Filter has not been saved" : "Expression has not been saved", "Error",
                     wxOK | wxICON_ERROR, nullptr);
        return;
    }
    wxMessageBox((filter ? "Filter has been saved as " : "Expression has been saved as ") + name, "Information",
                 wxOK | wxICON_INFORMATION, nullptr);
    if (page->getNameCombo()->FindString(name, false) == wxNOT_FOUND)
        page->getNameCombo()->Append(name);
}

// Deletes by the name in the combo box, which may have been typed rather than picked. The editor's
// text is not touched.
void ExpressionPanel::OnDelete(wxCommandEvent& event)
{
    event.Skip();
    const bool filter = filterShown();
    wxComboBox* names = shownPage()->getNameCombo();
    const wxString name = names->GetValue();
    if (name.empty())
    {
        wxMessageBox("Select a name first", "Error", wxOK | wxICON_WARNING, nullptr);
        return;
    }
    const wxString question = wxString::Format("Do you really want to delete the %s \"%s\"?",
                                               filter ? "filter" : "expression", name);
    if (wxMessageBox(question, "Confirm", wxYES_NO | wxICON_QUESTION, nullptr) != wxYES)
        return;
    // Only this page's kind goes; the name stays listed when the store kept it.
    if (!(filter ? ExpressionSQL::deleteFilter(name) : ExpressionSQL::deleteExpression(name)))
        return;
    // Names differ by letter case in the store, so only the very name leaves the list.
    const int item = names->FindString(name, true);
    // A typed name can be in the store without being in the list. wxNOT_FOUND is negative and
    // would turn into a huge index in the cast.
    if (item != wxNOT_FOUND)
        names->Delete(static_cast<unsigned>(item));
}
