/*
 * Calls the device state machine directly, on a controller whose port path does not exist, so no
 * serial link is involved. The fixture builds the controller, gives it a recorder as event handler
 * and reaches the machine through the controller; a call on the machine is then checked in the
 * state it installs, in the device record the controller returns, or in the events the recorder
 * gets. States are handed over with changeState, which takes ownership and frees the state it
 * replaces, so each one is newly allocated. Posted events arrive only while the event loop is
 * pumped, so a test pumps before it looks at the recorder.
 */
#include "ecu/device/QuorDeviceControllerFSM.h"

#include "foundation/config/CommunicationConfig.h"
#include "foundation/config/FirmwareInfo.h"
#include "foundation/config/FirmwareVersion.h"
#include "ecu/device/BootMode.h"
#include "ecu/device/CheckingPassword.h"
#include "ecu/device/Connected.h"
#include "ecu/device/Detecting.h"
#include "ecu/device/FetchingFirmwareInfo.h"
#include "ecu/device/QuorDeviceController.h"
#include "ecu/device/QuorDeviceControllerState.h"
#include "ecu/device/Resuming.h"
#include "ecu/device/Syncing.h"
#include "ecu/eculink/InputEvent.h"
#include "ecu/ecuclients/PortScannerEvent.h"
#include "ecu/eculink/QuorDeviceControllerEvent.h"

#include "DeviceControllerTestSupport.h"
#include "support/EventPump.h"
#include "support/SettingsDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace DeviceControllerTestSupport;

namespace
{
using Code = QuorDeviceControllerEvent::Code;

// Counts its own end, to show that a replacement frees the state it replaces.
struct TrackedState : QuorDeviceControllerState
{
    // The counter is borrowed by reference and written in the destructor. A tracked state must
    // therefore be replaced, or its machine destroyed, before the test's local counter goes out of
    // scope.
    TrackedState(QuorDeviceControllerFSM* fsm, int& deaths) : QuorDeviceControllerState(fsm), deaths(deaths) {}
    ~TrackedState() override { ++deaths; }
    int& deaths;
};

// Writes down every call-back it is handed, with its argument.
struct RecordingState : QuorDeviceControllerState
{
    RecordingState(QuorDeviceControllerFSM* fsm, std::vector<std::string>& calls)
        : QuorDeviceControllerState(fsm), calls(calls)
    {
    }
    void OnDeviceFound(PortScannerEvent& e) override
    {
        // The three numbers are joined as type/mode/rate, so PortScannerEvent(2, 13, 9600) is
        // written down as "found 2/13/9600".
        calls.push_back("found " + std::to_string(e.m_deviceType) + "/" + std::to_string(e.m_deviceMode) + "/" +
                        std::to_string(e.m_baudRate));
    }
    void OnDeviceNotFound() override { calls.push_back("notFound"); }
    void OnFirmwareInfoFetched(const FirmwareInfo& info) override
    {
        calls.push_back("fetched " + info.getVersionString().ToStdString());
    }
    // Reached by OnPagesSynced as well, which this state does not override: the test below expects
    // one "synced" for each of the two calls.
    void OnFirmwareDataSynced() override { calls.push_back("synced"); }
    void OnTimeout() override { calls.push_back("timeout"); }
    void OnDeviceModeSelected(ECUInfo::EcuMode mode) override
    {
        // The mode is written as its number, so Megatune appears as "mode 12" in the expected
        // list.
        calls.push_back("mode " + std::to_string(static_cast<int>(mode)));
    }
    void OnBaudrateChanged(size_t rate) override { calls.push_back("rate " + std::to_string(rate)); }
    void OnDeviceProtected(const wxString& serial) override { calls.push_back("protected " + serial.ToStdString()); }
    void OnDeviceNotProtected(const wxString& serial) override
    {
        calls.push_back("notProtected " + serial.ToStdString());
    }
    void OnBootStateDetected(const FirmwareInfo& info) override
    {
        calls.push_back("boot " + info.getVersionString().ToStdString());
    }
    std::vector<std::string>& calls;
};

using Factory = std::function<QuorDeviceControllerState*(QuorDeviceControllerFSM*)>;

// Holds a factory and not a state, because a state belongs to one machine and is gone once it is
// replaced. The name labels failures and also serves as the expected answer where the queries are
// tested, so it must stay equal to the class name.
struct NamedState
{
    const char* name;
    Factory make;
};

const std::vector<NamedState>& sevenStates()
{
    // Built once and shared by the tests. The factories capture nothing and get their machine as
    // an argument, so the list can outlive each fixture.
    static const std::vector<NamedState> states = {
        {"Detecting", [](QuorDeviceControllerFSM* f) { return new Detecting(f); }},
        {"BootMode", [](QuorDeviceControllerFSM* f) { return new BootMode(f); }},
        {"CheckingPassword", [](QuorDeviceControllerFSM* f) { return new CheckingPassword(f); }},
        {"FetchingFirmwareInfo", [](QuorDeviceControllerFSM* f) { return new FetchingFirmwareInfo(f); }},
        {"Syncing", [](QuorDeviceControllerFSM* f) { return new Syncing(f); }},
        {"Connected", [](QuorDeviceControllerFSM* f) { return new Connected(f); }},
        {"Resuming", [](QuorDeviceControllerFSM* f) { return new Resuming(f, false); }},
    };
    return states;
}

// Fills in the version string only; the other fields keep what a new FirmwareInfo holds.
FirmwareInfo identity(const char* version)
{
    FirmwareInfo info;
    info.setVersionString(version);
    return info;
}

// Members are destroyed in reverse order, so the controller goes first, while the recorder it
// posts to and the settings directory still exist. Keep the controller declared last.
class QuorDeviceControllerFSMTest : public ::testing::Test
{
protected:
    QuorDeviceControllerFSMTest()
    {
        CommunicationConfig config;
        config.port = "/nonexistent-tunebench/ttyFSM0";
        // The comparison test relies on this rate: 9600 must differ from it and 19200 must match
        // it.
        config.preferredBaudrate = 19200;
        controller = std::make_unique<QuorDeviceController>(config);
        controller->setEventHandler(&recorder);
    }

    QuorDeviceControllerFSM& fsm() { return *controller->getStateMachine(); }

    SettingsDir settings;
    Recorder recorder;
    std::unique_ptr<QuorDeviceController> controller;
};
}

TEST_F(QuorDeviceControllerFSMTest, NewStateMachineIsDetecting)
{
    EXPECT_NE(dynamic_cast<Detecting*>(fsm().getState()), nullptr);
    EXPECT_EQ(fsm().getController(), controller.get());
    EXPECT_FALSE(fsm().isConnected());
    EXPECT_FALSE(fsm().isBootMode());
    // A second machine on the same controller is in Detecting before anything else is called on
    // it, so the start state does not depend on what the fixture did.
    QuorDeviceControllerFSM own(controller.get());
    EXPECT_NE(dynamic_cast<Detecting*>(own.getState()), nullptr);
}

TEST_F(QuorDeviceControllerFSMTest, ResumeFromAnyStateInstallsResumingAndFreesTheOldState)
{
    for (const NamedState& state : sevenStates())
    {
        // From the second round on, this replaces the Resuming state left by the round before.
        // Every round thus starts from the named state and not from the last result.
        fsm().changeState(state.make(&fsm()));
        fsm().resume(false);
        auto* resuming = dynamic_cast<Resuming*>(fsm().getState());
        ASSERT_NE(resuming, nullptr) << state.name;
        // The flag is the argument of resume carried into the new state: false here, true in the
        // second half of the test.
        EXPECT_FALSE(resuming->rereadPages);
    }
    int deaths = 0;
    // The named states cannot report their end, so a tracked one shows that resume frees what it
    // replaces.
    fsm().changeState(new TrackedState(&fsm(), deaths));
    fsm().resume(true);
    EXPECT_EQ(deaths, 1);
    ASSERT_NE(dynamic_cast<Resuming*>(fsm().getState()), nullptr);
    EXPECT_TRUE(static_cast<Resuming*>(fsm().getState())->rereadPages);
}

TEST_F(QuorDeviceControllerFSMTest, EveryReplacementFreesTheReplacedState)
{
    int deaths = 0;
    fsm().changeState(new TrackedState(&fsm(), deaths));
    // The second tracked state pushes out the first, which makes one death; the reset to Detecting
    // then pushes out the second, which makes two.
    fsm().changeState(new TrackedState(&fsm(), deaths));
    EXPECT_EQ(deaths, 1);
    fsm().resetToDetecting();
    EXPECT_EQ(deaths, 2);
    QuorDeviceControllerState* detecting = fsm().getState();
    EXPECT_NE(dynamic_cast<Detecting*>(detecting), nullptr);

    // From Connected, and once more from the fresh Detecting.
    fsm().changeState(new Connected(&fsm()));
    fsm().resetToDetecting();
    EXPECT_NE(dynamic_cast<Detecting*>(fsm().getState()), nullptr);
    // Here a tracked state replaces the Detecting left by a reset, and the next reset brings the
    // count from two to three.
    fsm().changeState(new TrackedState(&fsm(), deaths));
    fsm().resetToDetecting();
    EXPECT_EQ(deaths, 3);

    // A state handed over again stays.
    QuorDeviceControllerState* current = fsm().getState();
    // Replacing a state normally frees the old one. Without an exception for the same pointer, the
    // machine would be left holding the state it had just deleted.
    fsm().changeState(current);
    EXPECT_EQ(fsm().getState(), current);

    // The state machine frees the last one.
    {
        int lastDeaths = 0;
        // The fixture's machine outlives the test body, so its end cannot be watched from here. A
        // machine of its own can be destroyed on the spot, while lastDeaths is still in scope.
        auto own = std::make_unique<QuorDeviceControllerFSM>(controller.get());
        own->changeState(new TrackedState(own.get(), lastDeaths));
        own.reset();
        EXPECT_EQ(lastDeaths, 1);
    }
}

TEST_F(QuorDeviceControllerFSMTest, ConnectedAndBootModeQueriesFollowTheState)
{
    for (const NamedState& state : sevenStates())
    {
        fsm().changeState(state.make(&fsm()));
        // The expected value comes from the row's name, so each query must be true for exactly one
        // of the seven states. The controller was never started, which is why its own answers
        // below stay false even in the Connected and BootMode rounds.
        EXPECT_EQ(fsm().isConnected(), std::string(state.name) == "Connected") << state.name;
        EXPECT_EQ(fsm().isBootMode(), std::string(state.name) == "BootMode") << state.name;
        // The controller says so only while it works.
        EXPECT_FALSE(controller->isConnected());
        EXPECT_FALSE(controller->isBootMode());
    }
}

TEST_F(QuorDeviceControllerFSMTest, TheGuiThreadAsksWhileTheWorkerChangesStates)
{
    // A lost link changes the state on the worker thread while the window asks whether the
    // ECU is connected: the question never reads a state the worker is freeing (the
    // sanitizer build shows it).
    std::atomic<bool> asking{false};
    // Two flags tie the threads together: the worker waits for asking before its first change, and
    // the questions go on until the worker sets done.
    std::atomic<bool> done{false};
    std::thread worker([&] {
        // The changes start once the questions do, so the two surely overlap.
        while (!asking)
            std::this_thread::yield();
        for (int i = 0; i < 20000; ++i)
        {
            // Round 0 installs BootMode, rounds 1 and 2 Connected, round 3 BootMode again, so both
            // queries get a state they answer with true. The cast is needed because pointers to
            // two sibling classes have no common type in a conditional expression.
            fsm().changeState(i % 3 == 0 ? static_cast<QuorDeviceControllerState*>(new BootMode(&fsm()))
                                         : new Connected(&fsm()));
            fsm().resetToDetecting();
        }
        // Set after the last reset to Detecting, so both queries must answer false once the worker
        // has been joined.
        done = true;
    });
    long asked = 0;
    while (!done)
    {
        (void)fsm().isConnected();
        (void)fsm().isBootMode();
        ++asked;
        // Set only after one full round of questions. The worker cannot finish before that, so
        // asked is at least one when the loop ends.
        asking = true;
    }
    // The worker uses the flags of this stack frame by reference, so it has to end before the test
    // returns.
    worker.join();
    EXPECT_GT(asked, 0);
    EXPECT_FALSE(fsm().isConnected());
    EXPECT_FALSE(fsm().isBootMode());
}

TEST_F(QuorDeviceControllerFSMTest, CallBacksReachTheCurrentStateWithTheirArguments)
{
    std::vector<std::string> calls;
    // This state is still installed when the test ends and is freed later with the controller. Its
    // destructor does not touch the vector, which is gone by then.
    fsm().changeState(new RecordingState(&fsm(), calls));
    PortScannerEvent found(2, 13, 9600);
    fsm().OnDeviceFound(found);
    fsm().OnDeviceNotFound();
    fsm().OnFirmwareInfoFetched(identity("1.1.89"));
    fsm().OnFirmwareDataSynced();
    fsm().OnPagesSynced();
    fsm().OnTimeout();
    fsm().OnDeviceModeSelected(ECUInfo::Megatune);
    fsm().OnBaudrateChanged(57600);
    fsm().OnDeviceProtected("v1.2_x123456");
    fsm().OnDeviceNotProtected("v1.2_x654321");
    fsm().OnBootStateDetected(identity("boot"));
    // One comparison covers the order, the arguments and the number of calls: eleven calls give
    // eleven entries.
    EXPECT_EQ(calls, (std::vector<std::string>{"found 2/13/9600", "notFound", "fetched 1.1.89", "synced", "synced",
                                               "timeout", "mode 12", "rate 57600", "protected v1.2_x123456",
                                               "notProtected v1.2_x654321", "boot boot"}));
}

// What each state does with each call-back is in ConnectionStatesTest.cpp.

TEST_F(QuorDeviceControllerFSMTest, RecordOperationsWriteTheControllersDevice)
{
    fsm().setDeviceType(2);
    EXPECT_EQ(controller->getDeviceType(), 2);
    // The type is kept twice, in the record and in the firmware identity, and setDeviceType has to
    // write both.
    EXPECT_EQ(controller->getFirmwareInfo()->getDevice(), 2);
    fsm().setDeviceMode(ECUInfo::Boot);
    EXPECT_EQ(controller->getDeviceMode(), 11);
    fsm().setBaudrate(38400);
    EXPECT_EQ(controller->getDeviceInfo().serialConfig.getBaudRate(), 38400);

    FirmwareInfo info = identity("1.1.75");
    info.setSignature("kpa=2,2");
    fsm().setFirmwareInfo(info);
    EXPECT_EQ(controller->getFirmwareInfo()->getVersionString(), "1.1.75");
    EXPECT_EQ(controller->getFirmwareInfo()->getSignature(), "kpa=2,2");
    EXPECT_EQ(fsm().getDeviceInfo().firmwareInfo.getVersionString(), "1.1.75");

    fsm().setMegatuneConfigVersion(info.getVersion());
    // The text "1.1.75" set above is compared here as three numbers, 1, 1 and 75.
    EXPECT_EQ(controller->getMegatuneConfig().firmwareVersion, FirmwareVersion(1, 1, 75));

    fsm().setSerialNumber("r1.2_x000123");
    EXPECT_EQ(controller->getFirmwareInfo()->getSerialNumber(), "r1.2_x000123");
    EXPECT_EQ(controller->getFirmwareInfo()->getDevice(), 2);
    // The serial number also decides the device: with r1.2_x000123 it is 2, with v1.2_x000124 it
    // becomes 1.
    fsm().setSerialNumber("v1.2_x000124");
    EXPECT_EQ(controller->getFirmwareInfo()->getDevice(), 1);
}

TEST_F(QuorDeviceControllerFSMTest, ComparisonsWithTheLastConnectionAndTheSettings)
{
    fsm().setDeviceType(1);
    fsm().setDeviceMode(ECUInfo::Megatune);
    fsm().setBaudrate(9600);
    // Makes the current record the last connection; isSameDevice and isSameBaudrate compare with
    // this copy from now on.
    controller->save();
    EXPECT_TRUE(fsm().isSameDevice());
    EXPECT_TRUE(fsm().isSameBaudrate());
    EXPECT_TRUE(fsm().differsFromPreferredBaudRate());
    EXPECT_TRUE(fsm().isSerial());
    EXPECT_FALSE(fsm().shouldLeaveBootMode());

    // Another mode is enough to be a different device. The mode is put back before the type is
    // changed, so each difference is tested alone.
    fsm().setDeviceMode(ECUInfo::Man);
    EXPECT_FALSE(fsm().isSameDevice());
    fsm().setDeviceMode(ECUInfo::Megatune);
    fsm().setDeviceType(2);
    EXPECT_FALSE(fsm().isSameDevice());
    // The two rate queries compare with different things: 19200 is not the saved 9600, but it is
    // the preferred rate of the configuration.
    fsm().setBaudrate(19200);
    EXPECT_FALSE(fsm().isSameBaudrate());
    EXPECT_FALSE(fsm().differsFromPreferredBaudRate());

    CommunicationConfig tcp;
    tcp.mode = "serial";
    QuorDeviceController other(tcp);
    EXPECT_FALSE(other.getStateMachine()->isSerial());
}

TEST_F(QuorDeviceControllerFSMTest, StartFlagsAndFoundCount)
{
    controller->startDevice(QuorDeviceController::FLAG_LEAVE_BOOT_MODE);
    controller->stopDevice(true);
    // The start flags survive the stop; it is resetFlags below that clears them, together with the
    // found count.
    EXPECT_TRUE(fsm().shouldLeaveBootMode());
    fsm().countDeviceFound();
    fsm().countDeviceFound();
    EXPECT_EQ(controller->getFoundCount(), 2u);
    fsm().resetFlags();
    EXPECT_EQ(controller->getFoundCount(), 0u);
    EXPECT_EQ(controller->getFlags(), 0);
    EXPECT_FALSE(fsm().shouldLeaveBootMode());
    // Lets the events queued by the start be handled while the controller still exists.
    EventPump::forMs(20);
}

TEST_F(QuorDeviceControllerFSMTest, PostOperationsPostTheirCodesWithTheRecord)
{
    fsm().setDeviceType(1);
    fsm().setDeviceMode(ECUInfo::Boot);
    fsm().postDeviceFound();
    fsm().postDeviceProtected();
    fsm().postDeviceReconnected();
    fsm().postCannotLeaveBootMode();
    // Posted events wait in the queue, so the recorder is still to be filled when the post calls
    // return.
    ASSERT_TRUE(EventPump::until([&] { return recorder.all().size() >= 4; }, 1000));
    EXPECT_EQ(recorder.sequence(), "D0 D3 D13 D24");
    for (const Posted& posted : recorder.all())
    {
        // Each event carries the device record, here type 1 and mode 11, which is Boot.
        EXPECT_EQ(posted.deviceType, 1);
        EXPECT_EQ(posted.deviceMode, 11);
    }
}

TEST_F(QuorDeviceControllerFSMTest, NothingIsPostedWithoutAnEventHandler)
{
    controller->setEventHandler(nullptr);
    fsm().postDeviceFound();
    controller->postEvent(Code::QDC_EVENT_STARTED);
    // Gives a wrongly posted event time to arrive; without the pumping the recorder would be empty
    // in either case.
    EventPump::forMs(20);
    EXPECT_TRUE(recorder.all().empty());
}
