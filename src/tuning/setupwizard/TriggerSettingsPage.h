#pragma once

#include "tuning/setupwizard/ECUSetupWizardPageBase.h"

class TriggerSettingsPanel;
class wxStaticText;

// The trigger settings in the engine set-up wizard: shown with the wheel and checked, never
// written (the panel has no listener here). The cylinder count belongs to the required-fuel
// page, so its list is shown disabled. The burn stores the whole configuration as the other
// pages left it; the send has nothing of its own to write.
class TriggerSettingsPage : public ECUSetupWizardPageBase
{
public:
    static constexpr int kIndex = 3;
    // Under the panel: what of the page reaches the ECU.
    static const char* const kNotice;

    TriggerSettingsPage(wxWizard* parent, STDataMgrFacade* dataMgr);

    // Only with the trigger settings loaded; the panel says itself that there are none.
    bool validatePage() override;
    void sendData() override;
    void burnData() override;
    void applyParameters() override {}

    void postDone();
    TriggerSettingsPanel* getPanel() const { return m_panel; }
    wxStaticText* getNotice() const { return m_notice; }

private:
    TriggerSettingsPanel* m_panel = nullptr;
    wxStaticText* m_notice = nullptr;
};
