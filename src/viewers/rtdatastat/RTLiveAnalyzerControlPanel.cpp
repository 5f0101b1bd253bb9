/*
 * Lays out the page once, in the constructor, as a row of buttons above a two-column grid, and
 * binds the button commands on the analyser window instead of on itself. Both drop-downs are
 * filled the same way: stored records go through liveAnalyzerItems, which turns them into item
 * texts and asks defaultIndex which one to preselect. After construction the only code here that
 * touches the controls is setMessage, which rewrites the status line.
 */
#include "viewers/rtdatastat/RTLiveAnalyzerControlPanel.h"

#include "viewers/rtdatastat/ExpressionSQL.h"
#include "viewers/rtdatastat/RTLiveAnalyzer.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

#include <vector>

namespace
{
// The texts of the stored records in their stored order, and which of them is preselected.
wxArrayString liveAnalyzerItems(const ExpressionSQL::EntryList& records, const wxString& defaultName, int& selected)
{
    wxArrayString items;
    std::vector<wxString> names;
    // Names and items grow in step, so an index found among the names is also the index of the
    // item. A record lacking "name" or "expr" still adds an empty string to its list; skipping it
    // would shift the later entries and preselect the wrong text.
    for (const wxStringToStringHashMap& record : records)
    {
        const auto name = record.find("name");
        const auto expr = record.find("expr");
        names.push_back(name == record.end() ? wxString() : name->second);
        items.Add(expr == record.end() ? wxString() : expr->second);
    }
    selected = RTLiveAnalyzerControlPanel::defaultIndex(names, defaultName);
    return items;
}
} // namespace

int RTLiveAnalyzerControlPanel::defaultIndex(const std::vector<wxString>& names, const wxString& defaultName)
{
    int index = 0;
    // The loop runs on after a match, so a later duplicate wins: for "a", "default_filter", "b",
    // "default_filter" the result is 3. With no match, or with no names at all, it is 0, so
    // callers have to check for an empty list before using it as a selection.
    for (size_t k = 0; k < names.size(); ++k)
        if (names[k] == defaultName)
            index = static_cast<int>(k);
    return index;
}

RTLiveAnalyzerControlPanel::RTLiveAnalyzerControlPanel(wxWindow* parent, RTLiveAnalyzer* handler)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER)
{
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_liveAnalyzerToggle = new wxToggleButton(this, RTLiveAnalyzer::RTLA_ID_LIVE_ANALYZER, "Live Analyzer - OFF",
                                              wxDefaultPosition, wxDefaultSize, 0);
    buttons->Add(m_liveAnalyzerToggle, 0, wxALL | wxEXPAND, 5);
    m_autoTuneToggle =
        new wxToggleButton(this, RTLiveAnalyzer::RTLA_ID_AUTOTUNE, "AutoTune - OFF", wxDefaultPosition, wxDefaultSize, 0);
    buttons->Add(m_autoTuneToggle, 0, wxALL | wxEXPAND, 5);
    m_refreshButton = new wxButton(this, RTLiveAnalyzer::RTLA_ID_REFRESH_FROM_MODEL, "Refresh from model",
                                   wxDefaultPosition, wxDefaultSize, 0);
    buttons->Add(m_refreshButton, 0, wxALL | wxEXPAND, 5);
    // A hidden window takes no room in its sizer, so the row closes up around it. Code that shows
    // this button or the next one has to lay the page out again.
    m_refreshButton->Hide();
    m_resetButton =
        new wxButton(this, RTLiveAnalyzer::RTLA_ID_RESET_TABLES, "Reset tables", wxDefaultPosition, wxDefaultSize, 0);
    buttons->Add(m_resetButton, 0, wxALL | wxEXPAND, 5);
    m_resetButton->Hide();
    // Command events climb from a button through its parent windows, so these bindings fire only
    // when the handler is an ancestor of this panel. The ids must match those the buttons were
    // created with. With a null handler the page is built but its buttons are not wired to
    // anything.
    if (handler != nullptr)
    {
        handler->Bind(wxEVT_TOGGLEBUTTON, &RTLiveAnalyzer::OnCommand, handler, RTLiveAnalyzer::RTLA_ID_LIVE_ANALYZER);
        handler->Bind(wxEVT_TOGGLEBUTTON, &RTLiveAnalyzer::OnCommand, handler, RTLiveAnalyzer::RTLA_ID_AUTOTUNE);
        handler->Bind(wxEVT_BUTTON, &RTLiveAnalyzer::OnCommand, handler, RTLiveAnalyzer::RTLA_ID_REFRESH_FROM_MODEL);
        handler->Bind(wxEVT_BUTTON, &RTLiveAnalyzer::OnCommand, handler, RTLiveAnalyzer::RTLA_ID_RESET_TABLES);
    }

    // Two columns, filled left to right: each label must be followed at once by its control, or
    // all later pairs slip by one cell.
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    const int left = wxLEFT | wxRIGHT | wxBOTTOM | wxALIGN_CENTER_VERTICAL;
    const int right = wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND;

    int selected = 0;
    wxArrayString items = liveAnalyzerItems(ExpressionSQL::getExpressions(true), "default_expression", selected);
    grid->Add(new wxStaticText(this, wxID_ANY, "Expression to evaluate: ", wxDefaultPosition, wxDefaultSize, 0), 0,
              left, 5);
    m_expressionCombo = new wxComboBox(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, items,
                                       wxCB_READONLY | wxCB_DROPDOWN);
    // On an empty list the index 0 from defaultIndex names no item, so nothing is selected.
    if (!items.empty())
        m_expressionCombo->SetSelection(selected);
    // Read-only and disabled: as built, the user sees the preselected expression but can neither
    // type nor choose another. The filter below is built without these limits, so its text may be
    // one that is not among the stored records.
    m_expressionCombo->Disable();
    grid->Add(m_expressionCombo, 0, right, 5);

    items = liveAnalyzerItems(ExpressionSQL::getFilters(true), "default_filter", selected);
    grid->Add(new wxStaticText(this, wxID_ANY, "Filter to apply: ", wxDefaultPosition, wxDefaultSize, 0), 0, left, 5);
    m_filterCombo = new wxComboBox(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, items, 0);
    if (!items.empty())
        m_filterCombo->SetSelection(selected);
    grid->Add(m_filterCombo, 0, right, 5);

    // Two spacers, one for each column, make up a blank row and keep "Message:" in the label
    // column.
    grid->Add(12, 12, 0, 0, 0);
    grid->Add(12, 12, 0, 0, 0);

    grid->Add(new wxStaticText(this, wxID_ANY, "Message:"), 0, left, 5);
    m_messageText = new wxStaticText(this, wxID_ANY, wxString());
    wxFont font = m_messageText->GetFont();
    font.SetWeight(wxFONTWEIGHT_BOLD);
    font.SetPointSize(15);
    m_messageText->SetFont(font);
    grid->Add(m_messageText, 0, right, 5);

    grid->Add(new wxStaticText(this, wxID_ANY, "Note:"), 0, left, 5);
    grid->Add(new wxStaticText(this, wxID_ANY, "After you have finished tuning, do not forget to burn config to ECU"),
              0, right, 5);

    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(buttons, 0, 0, 0);
    outer->Add(grid, 0, 0, 0);
    SetSizer(outer);
    outer->Fit(this);
    outer->SetSizeHints(this);
}

void RTLiveAnalyzerControlPanel::setMessage(const wxString& text, const wxColour& colour)
{
    // Every sample reports: an unchanged line is left alone.
    if (m_messageText->GetLabel() == text && m_messageText->GetForegroundColour() == colour)
        return;
    m_messageText->SetForegroundColour(colour);
    m_messageText->SetLabel(text);
}
