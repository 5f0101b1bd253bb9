#pragma once

#include "tools/ecuconnect/BootModeDialog.h"
#include "tools/firmware/SimpleFwDlg.h"
#include "tools/firmware/SimpleFwPanel.h"

#include "support/DialogTestSupport.h"
#include "support/ScreenInput.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/timer.h>

#include <vector>

// The firmware choice and the boot-mode question as a user answers them, clicked through the X
// server once each shows modal: OK to the package as offered, Stay in the boot loader. The
// test's dialog hook lets both show.
class FirmwareDialogClicks : public wxTimer
{
public:
    FirmwareDialogClicks() { Start(50); }
    ~FirmwareDialogClicks() override { Stop(); }

    // Device, version and type as each firmware choice offered them.
    std::vector<std::vector<wxString>> offered;
    int bootQuestions = 0;
    // The titles of the dialogs whose button could not be clicked.
    std::vector<wxString> missed;

    void Notify() override
    {
        if (m_busy || DialogTestSupport::insideAYield())
            return;
        for (wxWindow* window : wxTopLevelWindows)
        {
            auto* dialog = dynamic_cast<wxDialog*>(window);
            if (!dialog || !dialog->IsModal() || dialog == m_answered)
                continue;
            wxButton* button = nullptr;
            if (auto* choice = dynamic_cast<SimpleFwDlg*>(dialog))
            {
                SimpleFwPanel* panel = choice->getPanel();
                offered.push_back({panel->getDeviceCombo()->GetValue(), panel->getVersionCombo()->GetValue(),
                                   panel->getTypeCombo()->GetValue()});
                button = wxDynamicCast(dialog->FindWindow(wxID_OK), wxButton);
            }
            else if (dynamic_cast<BootModeDialog*>(dialog))
            {
                ++bootQuestions;
                for (wxButton* candidate : DialogTestSupport::buttonsOf(dialog))
                    if (candidate->GetLabelText() == "Stay")
                        button = candidate;
            }
            else
                continue;
            // Once for each dialog: a click that missed is the test's failure, not a loop.
            m_answered = dialog;
            m_busy = true;
            if (!ScreenInput::clickOn(button))
                missed.push_back(dialog->GetTitle());
            m_busy = false;
            return;
        }
    }

private:
    bool m_busy = false;
    const wxDialog* m_answered = nullptr;
};
