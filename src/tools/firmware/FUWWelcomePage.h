#pragma once

#include <wx/wizard.h>

class QuorDeviceController;
class wxStaticText;

// The firmware upgrade wizard's first page: what the wizard does, from the message catalogue.
class FUWWelcomePage : public wxWizardPageSimple
{
public:
    FUWWelcomePage(wxWizard* parent, QuorDeviceController* deviceController);

    void OnWizardCancel(wxWizardEvent& event);

    wxStaticText* getTitleText() const { return m_titleText; }
    wxStaticText* getBodyText() const { return m_bodyText; }
    wxStaticText* getHintText() const { return m_hintText; }

private:
    QuorDeviceController* m_deviceController;
    wxStaticText* m_titleText;
    wxStaticText* m_bodyText;
    wxStaticText* m_hintText;
};
