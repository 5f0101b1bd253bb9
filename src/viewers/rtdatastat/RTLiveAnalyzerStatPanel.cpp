/*
 * Lays out six label/value pairs and keeps each figure's text twice, in a map by key and in the
 * control that shows it. The key array fixes the order: a key's index there is also its row's
 * index, which is how setValue() gets from a key to its control.
 */
#include "viewers/rtdatastat/RTLiveAnalyzerStatPanel.h"

#include <wx/font.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

RTLiveAnalyzerStatPanel::RTLiveAnalyzerStatPanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER)
{
    static const char* const figures[][2] = {
        {"total", "Total data: "},          {"outliers", "Outlier values: "},
        {"filtered", "Filtered out: "},     {"altered", "Cells altered: "},
        {"avg_cellchange", "Avg. cell change: "}, {"max_cellchange", "Max. cell change: "},
    };
    for (const auto& figure : figures)
    {
        m_statValues[figure[0]] = "0";
        m_statKeys.Add(figure[0]);
        m_statLabels.Add(figure[1]);
    }
    // Sized once the keys are known, since the loop below fills the rows by index.
    m_statRows.resize(m_statKeys.size());

    // Six columns hold three pairs, so the twelve controls fall into two lines.
    auto* grid = new wxGridSizer(6, 1, 1);
    wxFont bold;
    for (size_t i = 0; i < m_statKeys.size(); ++i)
    {
        StatRow& row = m_statRows[i];
        row.labelText = new wxStaticText(this, wxID_ANY, m_statLabels[i], wxDefaultPosition, wxDefaultSize, 0);
        // The first label's font gives the bold one that the later rows reuse.
        if (i == 0)
            bold = row.labelText->GetFont().Bold();
        row.labelText->SetFont(bold);
        row.valueText =
            new wxStaticText(this, wxID_ANY, m_statValues[m_statKeys[i]], wxDefaultPosition, wxDefaultSize, 0);
        row.valueText->SetFont(bold);
        grid->Add(row.labelText, 0, wxALIGN_RIGHT | wxALL, 1);
        grid->Add(row.valueText, 0, wxALL, 1);
    }
    SetSizer(grid);
    grid->Fit(this);
    grid->SetSizeHints(this);
}

void RTLiveAnalyzerStatPanel::setValue(const wxString& key, const wxString& value)
{
    const auto found = m_statValues.find(key);
    if (found == m_statValues.end())
        return;
    // The search is case-sensitive, as the map's lookup is.
    const int index = m_statKeys.Index(key, true);
    if (index == wxNOT_FOUND)
        return;
    found->second = value;
    wxStaticText* shown = m_statRows[static_cast<size_t>(index)].valueText;
    if (shown->GetLabel() != value)
        shown->SetLabel(value);
}

void RTLiveAnalyzerStatPanel::refreshValues()
{
    for (size_t i = 0; i < m_statKeys.size(); ++i)
        m_statRows[i].valueText->SetLabel(m_statValues[m_statKeys[i]]);
}
