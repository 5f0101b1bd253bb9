#pragma once

#include <wx/wizard.h>

class QuorDeviceController;
class wxWindow;

// The "Firmware upgrade" wizard; one page so far.
class FirmwareUpgradeWizard : public wxWizard
{
public:
    FirmwareUpgradeWizard(wxWindow* parent, QuorDeviceController* device);
    wxWizardPage* getFirstPage() const { return m_firstPage; }
    QuorDeviceController* getDevice() const { return m_device; }

private:
    QuorDeviceController* m_device;
    wxWizardPageSimple* m_firstPage;
};
