/*
 * Types numbers into the idle-air control panel with simulated key presses and checks what the
 * fields show and what the control receives. The keys pass through the focused field and its
 * validator to the Enter handling, so the frame must be raised and focused first. A recorder takes
 * the commands in place of a device controller and shows that changing the settings sends nothing.
 */
#include "tuning/locks/IACControl.h"
#include "tuning/locks/IACControlPanel.h"
#include "tuning/locks/IgnitionLockFrame.h"

#include "ecudata/realtime/RTDataMgrFacade.h"

#include "toolkit/bitmapcanvas/CanvasProbes.h"
#include "tuning/locks/LockTestSupport.h"
#include "support/EventPump.h"

#include <gtest/gtest.h>

#include <wx/textctrl.h>
#include <wx/uiaction.h>

// The gains of the idle-air control typed with real keys: a point and a minus go in, letters
// do not.
TEST(IACControlTypingTest, GainsTakeRealNumbersTypedKeyByKey)
{
    RTDataMgrFacade manager;
    LockCommandRecorder commands;
    auto* frame = new IgnitionLockFrame(nullptr, wxID_ANY, "IAC Control typing", wxDefaultPosition, 1);
    auto* panel = new IACControlPanel(frame, &commands, new IACControl(&manager, &commands, false));
    frame->addPanel(panel);
    frame->Show();
    frame->Raise();
    ASSERT_TRUE(CanvasProbes::focusFrame(frame));
    const struct
    {
        wxTextCtrl* field;
        const char* keys;
        const char* shown;
    } cases[] = {
        {panel->getIntegralText(), "0.02", "0.02"},
        {panel->getDifferentialText(), "-0.5x", "-0.5"},
        {panel->getTargetRpmText(), "8a50", "850"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.keys);
        c.field->SetFocus();
        ASSERT_TRUE(EventPump::until([&] { return c.field->HasFocus(); }, 2000)) << "the field took no focus";
        // The field opens with a default value; selecting it makes the first key replace that text
        // instead of adding to it.
        c.field->SelectAll();
        wxUIActionSimulator keys;
        keys.Text(c.keys);
        keys.Char(WXK_RETURN);
        EXPECT_TRUE(EventPump::until([&] { return c.field->GetValue() == c.shown; }, 3000)) << c.field->GetValue();
        EventPump::forMs(100);
    }
    IACControl* control = panel->getIACControl();
    // The target is entered last, so once 850 has arrived the gains typed before it have been
    // handled too.
    EXPECT_TRUE(EventPump::until([&] { return control->getTargetRpm() == 850; }, 3000));
    EXPECT_DOUBLE_EQ(control->getIntegral(), 0.02);
    EXPECT_DOUBLE_EQ(control->getDifferential(), -0.5);
    EXPECT_TRUE(commands.taken.empty());
    delete frame;
    // The release sent on deletion is the only command of the whole test.
    EXPECT_EQ(commands.taken, std::vector<std::string>{"Manmdi00mbye"});
}
