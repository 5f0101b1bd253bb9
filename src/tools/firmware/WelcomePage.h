#pragma once

#include <wx/wizard.h>

class QuorDeviceController;
class wxStaticText;

// The boot-loader upgrade wizard's first page: the introduction and the verdict on the ECU's
// boot loader, taken once from the identity of the last connection.
class WelcomePage : public wxWizardPageSimple
{
public:
    WelcomePage(wxWizard* parent, QuorDeviceController* deviceController);

    void OnCancel(wxWizardEvent& event);

    wxStaticText* getVerdictText() const { return m_verdictText; }
    // Null unless the boot loader is universal.
    wxStaticText* getHintText() const { return m_hintText; }

private:
    QuorDeviceController* m_deviceController;
    wxStaticText* m_verdictText;
    wxStaticText* m_hintText;
};
