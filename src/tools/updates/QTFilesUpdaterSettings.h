#pragma once

#include <wx/dialog.h>

class ConfigFile;
class wxChoice;

// The "Automatic updates" dialog: which update policy the support-file updater follows, kept
// in the program settings under "/updates/update" and saved at once on OK. An updater built
// later takes the new policy.
class QTFilesUpdaterSettings : public wxDialog
{
public:
    // The help page of the updates, also offered by the updater's question.
    static const char* const kHelpTopic;

    explicit QTFilesUpdaterSettings(wxWindow* parent);

    // The stored policy, 0 when it is missing or outside 0 to 2.
    static int storedPolicy(ConfigFile* config);

    void OnButton(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);

    wxChoice* getPolicyChoice() const { return m_policyChoice; }

private:
    wxChoice* m_policyChoice;
    ConfigFile* m_config;
    // The choice shown at the start: OK without another one keeps the entry as it is stored,
    // also a text set by hand that reads as no policy (and acts as the first).
    int m_shownPolicy = 0;

    wxDECLARE_EVENT_TABLE();
};
