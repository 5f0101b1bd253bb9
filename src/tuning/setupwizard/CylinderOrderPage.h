#pragma once

#include "tuning/setupwizard/ECUSetupWizardPageBase.h"

class FiringOrderPanel;
class GeneralEvent;
class PhysicalOrderPanel;

// The cylinders in firing order, or their injector and ignition outputs; one view at a
// time. The ECU does not take these settings from here: the page checks them and stores
// nothing.
class CylinderOrderPage : public ECUSetupWizardPageBase
{
public:
    static constexpr int kIndex = 2;
    static const char* const kSwitchView;

    CylinderOrderPage(wxWizard* wizard, bool showFiringOrder, STDataMgrFacade* dataMgr);

    bool validatePage() override;
    void sendData() override;
    void burnData() override;
    void loadFromConfig() override {}
    void applyParameters() override;

    bool isFiringOrderShown() const { return m_firingOrderShown; }
    FiringOrderPanel* getFiringOrderPanel() const { return m_firingOrderPanel; }
    PhysicalOrderPanel* getPhysicalOrderPanel() const { return m_physicalOrderPanel; }

private:
    void OnSwitchView(GeneralEvent& event);
    // Nothing reaches the ECU, so no done mark: the user hears why.
    void tellNothingStored();

    FiringOrderPanel* m_firingOrderPanel;
    PhysicalOrderPanel* m_physicalOrderPanel;
    bool m_firingOrderShown;
};
