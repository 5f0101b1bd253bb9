#pragma once

#include "foundation/common/ObserverBase.h"

#include <wx/panel.h>
#include <wx/string.h>

#include <vector>

class ConfigBase;
class wxCommandEvent;
class wxStaticText;
class wxTextCtrl;

// Edits the entries of one settings group as rows of names and values. While the group has
// no entries the default group's entries and values are shown; Save writes them into the
// group. As a listener it follows a session choice: the session path followed by the
// suffix becomes the group. The rows, and so the names, are fixed when it is built.
class ConfigEditPanel : public wxPanel, public ObserverBase
{
public:
    ConfigEditPanel(wxWindow* parent, wxWindowID id, const wxString& title, ConfigBase* config, const wxString& path,
                    const wxString& defaultPath, const wxString& pathSuffix);

    void createControls(const wxString& title, const wxString& path);
    void OnSave(wxCommandEvent& event);
    using ObserverBase::notify;
    void notify(const wxString& sessionPath) override;
    void reloadValues(const wxString& sessionPath);

    // The id of every edit panel's Save button.
    static wxWindowID getSaveId();

    const wxString& getPath() const { return m_path; }
    size_t getRowCount() const { return m_values.size(); }
    wxString getName(size_t row) const;
    wxTextCtrl* getValueControl(size_t row) const { return m_values.at(row); }

private:
    std::vector<wxStaticText*> m_labels;
    std::vector<wxTextCtrl*> m_values;
    wxString m_path;
    wxString m_defaultPath;
    wxString m_pathSuffix;
    ConfigBase* m_config;
};
