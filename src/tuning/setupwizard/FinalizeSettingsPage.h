#pragma once

#include "tuning/setupwizard/ECUSetupWizardPageBase.h"

class ECUSetupWizard;
class wxCheckBox;
class wxStaticBitmap;
class wxStaticText;

// The last page: which groups of settings to send or burn, a mark on each group its page
// reports done, and a way back to each group's page.
class FinalizeSettingsPage : public ECUSetupWizardPageBase
{
public:
    // The buttons' window ids.
    enum Button
    {
        BUTTON_SEND = 0,
        BUTTON_BURN = 1,
        BUTTON_BACK_REQ_FUEL = 2,
        BUTTON_BACK_CYLINDER_ORDER = 3,
        BUTTON_BACK_TRIGGER = 4
    };
    static constexpr int kRows = 3;
    // Shown above Send and Burn.
    static const char* const kFinishNotice;
    // Shown in the cylinder order's row, whose box cannot be ticked.
    static const char* const kCylinderOrderNotice;

    FinalizeSettingsPage(wxWizard* parent, STDataMgrFacade* dataMgr);

    bool validatePage() override { return true; }
    void sendData() override {}
    void burnData() override {}
    void applyParameters() override {}

    // Rows outside 0-2 change nothing.
    void markDone(int row);
    // Bit n + 1 for each ticked row n.
    int pageMask() const;

    wxCheckBox* getSaveCheckBox(int row) const;
    wxStaticBitmap* getDoneMark(int row) const { return m_doneMarks[row]; }
    wxStaticText* getCylinderOrderNotice() const { return m_cylinderOrderNotice; }

private:
    void createControls();
    void OnButton(wxCommandEvent& event);

    wxCheckBox* m_saveReqFuel;
    wxCheckBox* m_saveCylinderOrder;
    wxCheckBox* m_saveTrigger;
    wxStaticBitmap* m_doneMarks[kRows];
    wxStaticText* m_cylinderOrderNotice = nullptr;
    ECUSetupWizard* m_ecuSetupWizard = nullptr;
};
