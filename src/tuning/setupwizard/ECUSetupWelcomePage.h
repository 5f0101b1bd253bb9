#pragma once

#include "tuning/setupwizard/ECUSetupWizardPageBase.h"

class wxCheckBox;

// The wizard's first page: what it sets up, and whether the pages start from the
// configuration the program holds.
class ECUSetupWelcomePage : public ECUSetupWizardPageBase
{
public:
    explicit ECUSetupWelcomePage(wxWizard* parent);

    bool validatePage() override { return true; }
    void sendData() override {}
    void burnData() override {}
    void applyParameters() override {}

    bool isUseConfigChecked() const;
    wxCheckBox* getUseConfigCheckBox() const { return m_useConfigCheckBox; }

private:
    wxCheckBox* m_useConfigCheckBox;
};
