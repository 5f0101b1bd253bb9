#pragma once

#include "foundation/common/wxVariantHash.h"

#include <wx/wizard.h>

class FirmwareAndPatchSelectorPanel;
class QuorDeviceController;
struct FirmwaresAndPatchesDescs;

// The firmware upgrade wizard's third page: the choice of firmware and patches, written into
// the wizard's selection record when the user goes on.
class FUWSelectFirmwarePage : public wxWizardPageSimple
{
public:
    FUWSelectFirmwarePage(wxWizard* parent, QuorDeviceController* deviceController,
                          const FirmwaresAndPatchesDescs* descs, wxVariantHash* selection);

    void OnWizardCancel(wxWizardEvent& event);
    void OnPageShown(wxWizardEvent& event);
    void OnPageChanging(wxWizardEvent& event);

    FirmwareAndPatchSelectorPanel* getPanel() const { return m_panel; }

private:
    QuorDeviceController* m_deviceController;
    const FirmwaresAndPatchesDescs* m_descs;
    wxVariantHash* m_selection;
    FirmwareAndPatchSelectorPanel* m_panel;
};
