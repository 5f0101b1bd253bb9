#pragma once

#include <wx/arrstr.h>
#include <wx/panel.h>
#include <wx/string.h>

#include <unordered_map>
#include <vector>

class wxStaticText;

// The analyser's "Statistics" page: six figures of the running analysis, each a label and
// a value text, kept as text by key. It computes nothing; the analysis writes the texts.
class RTLiveAnalyzerStatPanel : public wxPanel
{
public:
    // The two texts of one figure; the window tree owns them.
    struct StatRow
    {
        wxStaticText* labelText = nullptr;
        wxStaticText* valueText = nullptr;
    };

    explicit RTLiveAnalyzerStatPanel(wxWindow* parent);

    // Stores the text under a known key and shows it; an unknown key does nothing. The same
    // text as shown leaves the window alone, since this runs for every sample.
    void setValue(const wxString& key, const wxString& value);
    // Shows every stored text again.
    void refreshValues();

    const wxArrayString& keys() const { return m_statKeys; }
    const StatRow& row(size_t index) const { return m_statRows[index]; }

private:
    std::unordered_map<wxString, wxString> m_statValues;
    wxArrayString m_statKeys;
    wxArrayString m_statLabels;
    std::vector<StatRow> m_statRows;
};
