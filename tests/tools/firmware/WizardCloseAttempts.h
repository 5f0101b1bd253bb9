#pragma once

#include "FirmwareWizardTestSupport.h"

#include <gtest/gtest.h>

#include <wx/timer.h>
#include <wx/wizard.h>

// Closes a firmware wizard the way the window manager does, twice: first while Cancel is
// disabled, which must be refused with detection not restarted, then with Cancel enabled. A
// guard ends the wizard after 20 s, so that a close that never lands fails instead of hanging.
class WizardCloseAttempts
{
public:
    WizardCloseAttempts(wxWizard* wizard, const RecordingDeviceController& device)
    {
        m_answer.Bind(wxEVT_TIMER, [this, wizard, &device](wxTimerEvent&) {
            wxButton* cancel = wizardButton(wizard, wxID_CANCEL);
            ASSERT_NE(cancel, nullptr);
            ++attempts;
            cancel->Enable(attempts > 1);
            wizard->Close(false);
            if (attempts == 1)
            {
                EXPECT_TRUE(wizard->IsModal()) << "refused while Cancel is disabled";
                EXPECT_EQ(device.restarts, 0);
                m_answer.StartOnce(20);
            }
        });
        m_guard.Bind(wxEVT_TIMER, [wizard](wxTimerEvent&) {
            if (wizard->IsModal())
                wizard->EndModal(wxID_ABORT);
        });
        m_answer.StartOnce(50);
        m_guard.StartOnce(20000);
    }

    int attempts = 0;

private:
    wxTimer m_answer;
    wxTimer m_guard;
};
