#pragma once

#include "tuning/ecusetup/MapValueTable.h"

#include <wx/arrstr.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include <map>
#include <vector>

class LogWindowSink;
class wxButton;
class wxFlexGridSizer;
class wxStaticBoxSizer;
class wxTextCtrl;

// A developer's window over the firmware's spark and dwell arithmetic: lines of typed trigger
// settings and engine values, some mapped through a formula first, and a log window that shows
// what Ok works out. While it lives, its log window sees every line of the program log.
class TriggerTestPanel : public wxPanel
{
public:
    TriggerTestPanel(wxWindow* parent, wxWindowID id);
    ~TriggerTestPanel() override;

    // "Config" sends the next lines to the settings group, anything else to the engine group.
    void selectGroup(const wxString& name);
    void addLine(const wxString& label, const wxString& value, const wxArrayString& choices);
    double calcMapValue(const wxString& label, double x) const;
    void showMappedValue(int comboId, double value);

    static void addMapping(MapValueTable& table, const wxString& label, const wxString& mappedName, double a,
                           double b, double c);
    void setMappings(const MapValueTable& table);
    void initMappings();

    wxTextCtrl* getLogWindow() const { return m_logWindow; }

private:
    void OnComboButtons(wxCommandEvent& event);

    wxStaticBoxSizer* m_topSizer = nullptr;
    wxBoxSizer* m_rowSizer = nullptr;
    wxStaticBoxSizer* m_configGroup = nullptr;
    wxStaticBoxSizer* m_engineGroup = nullptr;
    wxFlexGridSizer* m_configGrid = nullptr;
    wxFlexGridSizer* m_engineGrid = nullptr;
    wxFlexGridSizer* m_currentGrid = nullptr;
    wxButton* m_okButton = nullptr;
    wxTextCtrl* m_logWindow = nullptr;
    LogWindowSink* m_logSink = nullptr;
    std::vector<int> m_comboIds;
    MapValueTable m_mappings;
    std::map<int, int> m_resultLabels;
    std::map<int, wxString> m_mappedLabels;

    wxDECLARE_EVENT_TABLE();
};
