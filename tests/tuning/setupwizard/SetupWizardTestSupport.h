#pragma once

#include "foundation/common/DirHelper.h"
#include "foundation/config/ConfigBase.h"
#include "tuning/setupwizard/ECUSetupWizard.h"

#include "support/DialogTestSupport.h"
#include "support/EventPump.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/image.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <functional>
#include <vector>

// The shipped program tree (pictures, fonts, the output-channel database) with a fresh
// writable tree, and every message box answered OK and remembered.
class SetupWizardTest : public ::testing::Test
{
protected:
    SetupWizardTest()
    {
        wxInitAllImageHandlers();
        wxSetEnv("QUORDIR_RW", writable.path());
        DirHelper::init(TestPaths::programDir());
        ConfigBase::registerConfigFiles();
    }
    ~SetupWizardTest() override
    {
        ConfigBase::destroyConfigFiles();
        wxUnsetEnv("QUORDIR_RW");
    }

    TempDir writable;
    DialogTestSupport::BoxAnswerer boxes;
};

namespace SetupWizardDriving
{
inline wxButton* button(wxWindow* window, int id)
{
    return wxDynamicCast(window->FindWindow(id), wxButton);
}

inline void click(wxButton* button)
{
    ASSERT_NE(button, nullptr);
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
    EventPump::forMs(20);
}

inline void next(wxWizard& wizard)
{
    click(button(&wizard, wxID_FORWARD));
}

inline void back(wxWizard& wizard)
{
    click(button(&wizard, wxID_BACKWARD));
}

// What a user's pick in the list sends.
inline void choose(wxComboBox* combo, int index)
{
    combo->SetSelection(index);
    wxCommandEvent event(wxEVT_COMBOBOX, combo->GetId());
    event.SetEventObject(combo);
    event.SetInt(index);
    combo->GetEventHandler()->ProcessEvent(event);
}

inline void tick(wxCheckBox* box, bool on)
{
    box->SetValue(on);
    wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
    event.SetEventObject(box);
    event.SetInt(on);
    box->GetEventHandler()->ProcessEvent(event);
}

// Runs the wizard modally from its first page; the script drives it from inside the modal
// loop and the wizard is cancelled after it, or after 30 s whatever the script does.
inline bool run(ECUSetupWizard& wizard, const std::function<void()>& script)
{
    bool ran = false;
    wxTimer guard;
    guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (wizard.IsModal())
            wizard.EndModal(wxID_ABORT);
    });
    guard.StartOnce(30000);
    wxTheApp->CallAfter([&] {
        script();
        ran = true;
        if (wizard.IsModal())
            wizard.EndModal(wxID_CANCEL);
    });
    wizard.RunWizard(wizard.getPage(0));
    guard.Stop();
    return ran;
}
}
