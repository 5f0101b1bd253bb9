/*
 * Runs the lock panels against a simulated ECU and checks the commands that arrive there, not just
 * those a panel hands over. A button event goes from the panel to the device controller and over a
 * pty to the simulator, where LockPersona recognises the command and records it in a shared state
 * that the tests poll. Two tests feed the persona directly, without panels, to establish what it
 * recognises and holds. The last one uses a controller with no connection to show that a failed
 * release reaches the user.
 */
#include "tuning/locks/IACControl.h"
#include "tuning/locks/IACLockPanel.h"
#include "tuning/locks/IgnitionLockFrame.h"
#include "tuning/locks/IgnitionLockPanel.h"
#include "tuning/locks/TachometerLockPanel.h"

#include "ecu/device/QuorDeviceController.h"
#include "ecudata/realtime/RTDataMgrFacade.h"

#include "ecusim/LockPersona.h"
#include "ecusim/MegatunePersona.h"
#include "ecudata/staticdata/StaticDataTestSupport.h"
#include "support/EventPump.h"
#include "support/K5PageLink.h"
#include "support/ModalRecorder.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using Texts = std::vector<std::string>;

// The lock panels on the real device controller, whose run-time client sends to the simulated
// K5 on a pty; the K5 records the lock commands it hears.
class LockEndToEndTest : public ::testing::Test
{
protected:
    LockEndToEndTest() { link.openImage(symbols.table()); }
    // The link is stopped in the destructor body, while the members it works with still exist.
    ~LockEndToEndTest() override { link.stop(); }

    // Waits for at least count commands, so a surplus one passes here; the test compares the full
    // list at the end to catch it.
    bool heard(size_t count)
    {
        return EventPump::until([&] { return locks->commands().size() >= count; }, 10000);
    }
    static void send(wxWindow* panel)
    {
        // The event is handed to the panel's handler directly, so the frames need not be shown for
        // a click to work.
        wxCommandEvent event(wxEVT_BUTTON, wxID_APPLY);
        event.SetEventObject(panel->FindWindow(wxID_APPLY));
        panel->GetEventHandler()->ProcessEvent(event);
    }
    static void close(wxWindow* panel)
    {
        // Destroy only schedules the deletion of a top-level window. The weak reference, taken
        // while the panel is still alive, turns null when the frame has really gone, and the panel
        // with it.
        wxWeakRef<wxWindow> frame(panel->GetParent());
        frame->Destroy();
        EventPump::until([&] { return !frame; }, 5000);
    }

    TestSymbols symbols;
    std::shared_ptr<LockPersona::State> locks;
    // The callback assigns locks, so locks is declared before link and exists whenever the
    // callback runs.
    K5PageLink link{[this](EcuSimulator& ecu) { locks = LockPersona::install(ecu); }};
    RTDataMgrFacade manager;
};
} // namespace

TEST(LockPersonaTest, RecognisesOnlyWholeLockTexts)
{
    // The command must sit at the very end of the bytes and carry exactly two digits, in upper
    // case; bytes before it are ignored.
    const struct
    {
        const char* bytes;
        bool found;
    } cases[] = {
        {"xxManmdi78mbye", true}, {"ManmdaFFmbye", true}, {"Manmdi7mbye", false},
        {"Manmdic8mbye", false},  {"Manmdh78mbye", false}, {"Manmdi78bye", false},
    };
    for (const auto& c : cases)
    {
        const std::string bytes = c.bytes;
        std::string text;
        EXPECT_EQ(LockPersona::textAtEnd(EcuSimulator::Bytes(bytes.begin(), bytes.end()), text), c.found) << c.bytes;
        if (c.found)
        {
            EXPECT_EQ(text, bytes.substr(bytes.size() - 12));
        }
    }
}

// Behind the pages, as the simulator program installs it: a write whose offset and value are
// 0x58 stays the page's, a lone 'X' starts the tachometer's frame, and what each command sets
// is held.
TEST(LockPersonaTest, BehindThePagesWritesKeepTheirBytesAndTheLocksAreHeld)
{
    EcuSimulator ecu;
    MegatunePersona::Description description;
    description.pages = {{1, "r1", "0x57", 0, 200}};
    MegatunePersona pages(description);
    pages.installOn(ecu);
    const auto locks = LockPersona::install(ecu, LockPersona::BEHIND_PAGES);
    ecu.setMode(EcuSimulator::MODE_MEGATUNE);
    const auto bytesOf = [](const std::string& text) { return EcuSimulator::Bytes(text.begin(), text.end()); };

    ecu.receive(EcuSimulator::Bytes{0x57, 0x58, 0x58});
    ASSERT_EQ(pages.writes().size(), 1u);
    EXPECT_EQ(pages.pageImage(1)[0x58], 0x58);
    EXPECT_TRUE(locks->commands().empty());

    // held is the complete state expected after the step, so each row also shows that a command
    // leaves the other two locks as they were. The ignition value counts quarter degrees: 0x29 is
    // 41, or 10.25 degrees.
    const struct
    {
        const char* what;
        EcuSimulator::Bytes bytes;
        const char* heard;
        LockPersona::Held held;
    } steps[] = {
        {"tachometer at 16", {0x58, 0x01, 0xF2}, "58 01 F2", {0, 0, true, 242}},
        {"idle-air at 200", bytesOf("ManmdiC8mbye"), "ManmdiC8mbye", {200, 0, true, 242}},
        {"ignition at 10.25", bytesOf("Manmda29mbye"), "Manmda29mbye", {200, 41, true, 242}},
        {"tachometer off", {0x58, 0x00, 0xC3}, "58 00 C3", {200, 41, false, 0xC3}},
        {"idle-air off", bytesOf("Manmdi00mbye"), "Manmdi00mbye", {0, 41, false, 0xC3}},
    };
    Texts heard;
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.what);
        ecu.receive(step.bytes);
        heard.push_back(step.heard);
        EXPECT_EQ(locks->commands(), heard);
        const LockPersona::Held held = locks->held();
        EXPECT_EQ(held.idleAirPosition, step.held.idleAirPosition);
        EXPECT_EQ(held.ignitionQuarterDegrees, step.held.ignitionQuarterDegrees);
        EXPECT_EQ(held.tachometerOn, step.held.tachometerOn);
        EXPECT_EQ(held.tachometerDivider, step.held.tachometerDivider);
    }
    EXPECT_EQ(pages.writes().size(), 1u) << "no lock went to the page";
    EXPECT_TRUE(ecu.takeOutput().empty()) << "the locks have no answer";
}

TEST_F(LockEndToEndTest, LocksAndTheirReleasesReachTheEcuExactlyOnce)
{
    ASSERT_NO_FATAL_FAILURE(link.connectOnPty());
    QuorDeviceController* device = link.device.get();
    auto* iacFrame = new IgnitionLockFrame(nullptr, wxID_ANY, "IAC Lock", wxDefaultPosition, 1);
    auto* iac = new IACLockPanel(iacFrame, device);
    iac->setIACControl(new IACControl(&manager, device, false));
    iacFrame->addPanel(iac);
    auto* ignitionFrame = new IgnitionLockFrame(nullptr, wxID_ANY, "Ignition Lock", wxDefaultPosition, 1);
    auto* ignition = new IgnitionLockPanel(ignitionFrame, device);
    ignitionFrame->addPanel(ignition);
    auto* tachometerFrame = new IgnitionLockFrame(nullptr, wxID_ANY, "Tachometer Lock", wxDefaultPosition, 1);
    auto* tachometer = new TachometerLockPanel(tachometerFrame, device);
    tachometerFrame->addPanel(tachometer);

    // Each send and close below waits for its command before the next begins, which fixes the
    // order of the recorded list. 10.3 degrees is 41.2 quarters, cut to 41 = 0x29.
    ModalRecorder boxes;
    iac->getValueText()->ChangeValue("120");
    send(iac);
    ASSERT_TRUE(heard(1));
    close(iac);
    ASSERT_TRUE(heard(2));
    ignition->getValueText()->ChangeValue("10.3");
    send(ignition);
    ASSERT_TRUE(heard(3));
    close(ignition);
    ASSERT_TRUE(heard(4));
    // The frequency shown at first.
    send(tachometer);
    ASSERT_TRUE(heard(5));
    close(tachometer);
    ASSERT_TRUE(heard(6));
    // Gives a second copy of a command time to arrive before the lists are compared.
    EventPump::forMs(300);
    EXPECT_EQ(locks->commands(), (Texts{"Manmdi78mbye", "Manmdi00mbye", "Manmda29mbye", "Manmda00mbye", "58 01 F2",
                                        "58 00 C3"}));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(LockEndToEndTest, ReleaseWithoutAConnectedDeviceIsToldNotDropped)
{
    // A controller that never started has no client to send with.
    QuorDeviceController idle(DeviceControllerTestSupport::serialSettings("/nonexistent", 19200));
    const struct
    {
        const char* name;
        // Each row builds its panel on demand inside the frame made for it, since the panel needs
        // its parent at construction.
        std::function<wxWindow*(wxWindow*)> make;
    } cases[] = {
        {"ignition", [&](wxWindow* frame) { return new IgnitionLockPanel(frame, &idle); }},
        {"tachometer", [&](wxWindow* frame) { return new TachometerLockPanel(frame, &idle); }},
        {"idle air", [&](wxWindow* frame) {
             auto* panel = new IACLockPanel(frame, &idle);
             panel->setIACControl(new IACControl(&manager, &idle, false));
             return panel;
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto* frame = new IgnitionLockFrame(nullptr, wxID_ANY, c.name, wxDefaultPosition, 1);
        wxWindow* panel = c.make(frame);
        frame->addPanel(panel);
        frame->Show();
        // The recorder has to be in place before the frame closes, because the warning comes up
        // during the close.
        ModalRecorder boxes;
        close(panel);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_TRUE(boxes.shown[0].message.Contains("may still be active in the ECU"));
    }
}
