#pragma once

#include "setupwizard/ECUSetupWizardPageBase.h"

// The trigger settings in the engine set-up wizard. Its burn stores the whole configuration
// as the other pages left it; its send has nothing of its own to write.
class TriggerSettingsPage : public ECUSetupWizardPageBase
{
public:
    static constexpr int kIndex = 3;

    TriggerSettingsPage(wxWizard* parent, STDataMgrFacade* dataMgr);

    bool validatePage() override { return true; }
    void sendData() override;
    void burnData() override;
    void applyParameters() override {}

    void postDone();
};
