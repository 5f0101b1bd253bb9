#include "foundation/config/CommunicationConfig.h"
#include "foundation/config/FirmwareInfo.h"
#include "ecu/device/BootMode.h"
#include "ecu/device/CheckingPassword.h"
#include "ecu/device/Connected.h"
#include "ecu/device/Detecting.h"
#include "ecu/device/FetchingFirmwareInfo.h"
#include "ecu/device/QuorDeviceController.h"
#include "ecu/device/QuorDeviceControllerFSM.h"
#include "ecu/device/QuorDeviceControllerState.h"
#include "ecu/device/Resuming.h"
#include "ecu/device/Syncing.h"
#include "ecu/ecuclients/BaudRateSelector.h"
#include "ecu/ecuclients/BootStateDetector.h"
#include "ecu/ecuclients/DeviceModeSelector.h"
#include "ecu/ecuclients/K5FirmwareInfoFetcher.h"
#include "ecu/ecuclients/Megatune.h"
#include "ecu/ecuclients/MegatuneSyncer.h"
#include "ecu/ecuclients/OrbelFirmwareInfoFetcher.h"
#include "ecu/ecuclients/PasswordChecker.h"
#include "ecu/eculink/CommunicationBase.h"
#include "ecu/eculink/InputEvent.h"
#include "ecu/ecuclients/PortScanner.h"
#include "ecu/ecuclients/PortScannerEvent.h"
#include "ecu/eculink/QuorDeviceControllerEvent.h"

#include "DeviceControllerTestSupport.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/SettingsDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace DeviceControllerTestSupport;

namespace
{
// The call-backs a state can be handed, with fixed arguments unless a row gives its own.
enum Call
{
    FOUND,
    NOT_FOUND,
    FETCHED,
    SYNCED,
    PAGES_SYNCED,
    TIMEOUT,
    MODE_SELECTED,
    BAUD_CHANGED,
    PROTECTED,
    NOT_PROTECTED,
    PAGE_READ,
    BOOT_STATE
};

const char* callName(Call call)
{
    static const char* names[] = {"OnDeviceFound", "OnDeviceNotFound", "OnFirmwareInfoFetched",
                                  "OnFirmwareDataSynced", "OnPagesSynced", "OnTimeout", "OnDeviceModeSelected",
                                  "OnBaudrateChanged", "OnDeviceProtected", "OnDeviceNotProtected",
                                  "OnPageReadFinished", "OnBootStateDetected"};
    return names[call];
}

const char* kSerial = "v1.2_x123456";

FirmwareInfo k5Firmware(const char* version = "1.1.89")
{
    FirmwareInfo info;
    info.setDevice(1);
    info.setVersionString(version);
    info.setFirmwareCompileOptions("00000001");
    return info;
}

std::string clientName(CommunicationControllerClient* client)
{
    if (!client)
        return "none";
    if (dynamic_cast<PortScanner*>(client))
        return "PortScanner";
    if (dynamic_cast<BootStateDetector*>(client))
        return "BootStateDetector";
    if (dynamic_cast<DeviceModeSelector*>(client))
        return "DeviceModeSelector";
    if (dynamic_cast<BaudRateSelector*>(client))
        return "BaudRateSelector";
    if (dynamic_cast<PasswordChecker*>(client))
        return "PasswordChecker";
    if (dynamic_cast<K5FirmwareInfoFetcher*>(client))
        return "K5FirmwareInfoFetcher";
    if (dynamic_cast<OrbelFirmwareInfoFetcher*>(client))
        return "OrbelFirmwareInfoFetcher";
    if (dynamic_cast<MegatuneSyncer*>(client))
        return "MegatuneSyncer";
    if (auto* megatune = dynamic_cast<Megatune*>(client))
        return megatune->isRealtimeEnabled() ? "Megatune+rt" : "Megatune";
    return "other";
}

std::string stateName(QuorDeviceControllerState* state)
{
    if (dynamic_cast<Detecting*>(state))
        return "Detecting";
    if (dynamic_cast<BootMode*>(state))
        return "BootMode";
    if (dynamic_cast<CheckingPassword*>(state))
        return "CheckingPassword";
    if (dynamic_cast<FetchingFirmwareInfo*>(state))
        return "FetchingFirmwareInfo";
    if (dynamic_cast<Syncing*>(state))
        return "Syncing";
    if (dynamic_cast<Connected*>(state))
        return "Connected";
    if (dynamic_cast<Resuming*>(state))
        return static_cast<Resuming*>(state)->rereadPages ? "Resuming(reread)" : "Resuming";
    return "other";
}

QuorDeviceControllerState* makeState(const std::string& name, QuorDeviceControllerFSM* fsm)
{
    if (name == "Detecting")
        return new Detecting(fsm);
    if (name == "BootMode")
        return new BootMode(fsm);
    if (name == "CheckingPassword")
        return new CheckingPassword(fsm);
    if (name == "FetchingFirmwareInfo")
        return new FetchingFirmwareInfo(fsm);
    if (name == "Syncing")
        return new Syncing(fsm);
    if (name == "Connected")
        return new Connected(fsm);
    if (name == "Resuming(reread)")
        return new Resuming(fsm, true);
    return new Resuming(fsm, false);
}

// The device the controller knows when a row starts.
struct Device
{
    int type = 1;
    int mode = 12;
    int rate = 19200;
};

struct Row
{
    const char* name;
    std::string state;
    Call call;
    // The call-back's device type, mode, or rate where it takes one.
    Device argument;
    std::string client;
    std::string events;
    std::string next;
    // Only for "stay": the very state object is kept.
    bool stays;
    int flags = 0;
    bool tcp = false;
    // The record of the last completed connection; type -1 for none.
    Device previous = {-1, -1, 19200};
    // Calls made before the row's own, to put Detecting in the step it times out of.
    std::vector<Call> before = {};
    // The description of the firmware fetched is installed.
    bool described = true;
};

void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.name;
}

class ConnectionStatesTest : public ::testing::TestWithParam<Row>
{
protected:
    ~ConnectionStatesTest() override
    {
        if (controller)
        {
            controller->stopDevice(true);
            EventPump::forMs(5);
        }
    }

    // A controller with its port built but stopped: nothing it registers ever runs.
    void prepare(const Row& row)
    {
        if (row.described)
            installDescription("1.1.89");
        CommunicationConfig config = row.tcp ? tcpSettings("127.0.0.1:1") : serialSettings(kPort, 19200);
        config.preferredBaudrate = 19200;
        controller = std::make_unique<QuorDeviceController>(config);
        controller->setEventHandler(&recorder);
        controller->startDevice(row.flags);
        controller->stopDevice(true);
        EventPump::forMs(10);
        QuorDeviceControllerFSM& machine = fsm();
        if (row.previous.type != -1)
        {
            machine.setDeviceType(row.previous.type);
            machine.setDeviceMode(static_cast<ECUInfo::EcuMode>(row.previous.mode));
            machine.setBaudrate(static_cast<size_t>(row.previous.rate));
            machine.setFirmwareInfo(k5Firmware());
            controller->save();
        }
        machine.setDeviceType(1);
        machine.setDeviceMode(ECUInfo::Megatune);
        machine.setBaudrate(19200);
        // As after a connection: the run-time settings are known.
        controller->editMegatuneConfig().realtimeLength = 100;
        machine.changeState(makeState(row.state, &machine));
        for (Call call : row.before)
            invoke(call, row.argument);
        // The clients those calls registered are dropped unstarted.
        EventPump::forMs(10);
        recorder.clear();
    }

    void invoke(Call call, const Device& argument)
    {
        QuorDeviceControllerFSM& machine = fsm();
        switch (call)
        {
        case FOUND:
        {
            // The scanner leaves the port at the rate the device answered at.
            controller->getCommunicationBase()->setBaudRate(argument.rate);
            PortScannerEvent event(argument.type, argument.mode, argument.rate);
            machine.OnDeviceFound(event);
            break;
        }
        case NOT_FOUND:
            machine.OnDeviceNotFound();
            break;
        case FETCHED:
            machine.OnFirmwareInfoFetched(k5Firmware());
            break;
        case SYNCED:
            machine.OnFirmwareDataSynced();
            break;
        case PAGES_SYNCED:
            machine.OnPagesSynced();
            break;
        case TIMEOUT:
            machine.OnTimeout();
            break;
        case MODE_SELECTED:
            machine.OnDeviceModeSelected(static_cast<ECUInfo::EcuMode>(argument.mode));
            break;
        case BAUD_CHANGED:
            controller->getCommunicationBase()->setBaudRate(argument.rate);
            machine.OnBaudrateChanged(static_cast<size_t>(argument.rate));
            break;
        case PROTECTED:
            machine.OnDeviceProtected(kSerial);
            break;
        case NOT_PROTECTED:
            machine.OnDeviceNotProtected(kSerial);
            break;
        case PAGE_READ:
        {
            InputEvent event;
            machine.getState()->OnPageReadFinished(event);
            break;
        }
        case BOOT_STATE:
        {
            FirmwareInfo boot;
            boot.setSerialNumber("v1.0_b000001");
            machine.OnBootStateDetected(boot);
            break;
        }
        }
    }

    QuorDeviceControllerFSM& fsm() { return *controller->getStateMachine(); }

    static constexpr const char* kPort = "/nonexistent-tunebench/ttyStates0";
    SettingsDir settings;
    Recorder recorder;
    std::unique_ptr<QuorDeviceController> controller;
};

const Device k5Megatune{1, 12, 19200};

// Every row of the transition table. Events are the device events posted, in order.
const std::vector<Row> kRows = {
    // Detecting
    {"DetectingK5AtThePreferredRateChecksThePassword", "Detecting", FOUND, k5Megatune, "PasswordChecker", "D2",
     "CheckingPassword", false},
    {"DetectingOrbelFetchesItsIdentity", "Detecting", FOUND, {2, 12, 19200}, "OrbelFirmwareInfoFetcher", "D5",
     "FetchingFirmwareInfo", false},
    {"DetectingOtherRateOnSerialChangesTheRateFirst", "Detecting", FOUND, {1, 12, 9600}, "BaudRateSelector", "",
     "Detecting", true},
    {"DetectingOtherRateOverTcpChangesNothing", "Detecting", FOUND, {1, 12, 9600}, "PasswordChecker", "D2",
     "CheckingPassword", false, 0, true},
    {"DetectingBootLoaderProbesTheBootState", "Detecting", FOUND, {1, 11, 19200}, "BootStateDetector", "", "Detecting",
     true},
    {"DetectingManModeSelectsMegatune", "Detecting", FOUND, {1, 13, 19200}, "DeviceModeSelector", "", "Detecting",
     true},
    {"DetectingMode17SelectsMegatune", "Detecting", FOUND, {1, 17, 19200}, "DeviceModeSelector", "", "Detecting",
     true},
    {"DetectingUnhandledModeStartsNoClient", "Detecting", FOUND, {1, 14, 19200}, "none", "", "Detecting", true},
    {"DetectingNotFoundIsToldOnce", "Detecting", NOT_FOUND, k5Megatune, "none", "D1", "Detecting", true},
    {"DetectingScanTimeoutIsALostConnection", "Detecting", TIMEOUT, k5Megatune, "none", "D12", "Detecting", false},
    {"DetectingBootStateTimeoutIsALostConnection", "Detecting", TIMEOUT, {1, 11, 19200}, "none", "D12", "Detecting", false,
     0, false, {-1, -1, 19200}, {FOUND}},
    {"DetectingBaudRateTimeoutIsALostConnection", "Detecting", TIMEOUT, {1, 12, 9600}, "none", "D12", "Detecting",
     false, 0, false, {-1, -1, 19200}, {FOUND}},
    {"DetectingManSelectorTimeoutIsALostConnection", "Detecting", TIMEOUT, {1, 13, 19200}, "none", "D12", "Detecting",
     false, 0, false, {-1, -1, 19200}, {FOUND}},
    {"DetectingBootSelectorTimeoutCannotLeaveBootMode", "Detecting", TIMEOUT, {1, 11, 19200}, "none", "D24",
     "Detecting", true, 2, false, {-1, -1, 19200}, {FOUND, BOOT_STATE}},
    {"DetectingModeSelectedContinues", "Detecting", MODE_SELECTED, k5Megatune, "PasswordChecker", "D2",
     "CheckingPassword", false},
    {"DetectingBaudChangedContinues", "Detecting", BAUD_CHANGED, k5Megatune, "PasswordChecker", "D2",
     "CheckingPassword", false},
    {"DetectingBootStatePostsFoundAndWaitsInBootMode", "Detecting", BOOT_STATE, k5Megatune, "none", "D0", "BootMode",
     false},
    {"DetectingBootStateWithFlag2LeavesBootMode", "Detecting", BOOT_STATE, k5Megatune, "DeviceModeSelector", "",
     "Detecting", true, 2},
    {"DetectingBootStateWithFlags2And4LeavesBootMode", "Detecting", BOOT_STATE, k5Megatune, "DeviceModeSelector", "",
     "Detecting", true, 6},
    // BootMode
    {"BootModeModeSelectedFetchesTheIdentity", "BootMode", MODE_SELECTED, k5Megatune, "K5FirmwareInfoFetcher", "D5",
     "FetchingFirmwareInfo", false},
    {"BootModeTimeoutCannotLeaveBootMode", "BootMode", TIMEOUT, k5Megatune, "none", "D24", "BootMode", true},
    // CheckingPassword
    {"CheckingPasswordProtectedStays", "CheckingPassword", PROTECTED, k5Megatune, "none", "D3", "CheckingPassword",
     true},
    {"CheckingPasswordNotProtectedFetchesTheIdentity", "CheckingPassword", NOT_PROTECTED, k5Megatune,
     "K5FirmwareInfoFetcher", "D5", "FetchingFirmwareInfo", false},
    // FetchingFirmwareInfo
    {"FetchingNewFirmwareSynchronises", "FetchingFirmwareInfo", FETCHED, k5Megatune, "MegatuneSyncer", "D7 D8",
     "Syncing", false},
    {"FetchingSameFirmwareRereadsThePages", "FetchingFirmwareInfo", FETCHED, k5Megatune, "Megatune", "",
     "FetchingFirmwareInfo", true, 0, false, k5Megatune},
    {"FetchingSameFirmwareWithFlag4Synchronises", "FetchingFirmwareInfo", FETCHED, k5Megatune, "MegatuneSyncer",
     "D7 D8", "Syncing", false, 4, false, k5Megatune},
    // Nothing of a firmware the program cannot describe is read: it is named, and detected anew.
    {"FetchingFirmwareWithoutADescriptionIsNamedAndDetectedAgain", "FetchingFirmwareInfo", FETCHED, k5Megatune, "none",
     "D25", "Detecting", false, 0, false, {-1, -1, 19200}, {}, false},
    {"FetchingPageReadFinishedIsReconnected", "FetchingFirmwareInfo", PAGE_READ, k5Megatune, "none", "D13",
     "Connected", false},
    {"FetchingTimeoutIsALostConnection", "FetchingFirmwareInfo", TIMEOUT, k5Megatune, "none", "D12", "Detecting",
     false},
    // Syncing
    {"SyncingSyncedConnects", "Syncing", SYNCED, k5Megatune, "Megatune", "D11", "Connected", false},
    {"SyncingPagesSyncedConnects", "Syncing", PAGES_SYNCED, k5Megatune, "Megatune", "D11", "Connected", false},
    {"SyncingTimeoutIsALostConnection", "Syncing", TIMEOUT, k5Megatune, "none", "D12", "Detecting", false},
    // Connected
    {"ConnectedTimeoutIsALostConnection", "Connected", TIMEOUT, k5Megatune, "none", "D12", "Detecting", false},
    {"ConnectedMegatuneAtThePreferredRateChecksThePassword", "Connected", MODE_SELECTED, k5Megatune,
     "PasswordChecker", "D2", "CheckingPassword", false},
    {"ConnectedOtherModeIsALostConnection", "Connected", MODE_SELECTED, {1, 13, 19200}, "none", "D12", "Detecting",
     false},
    {"ConnectedBaudChangedPostsIt", "Connected", BAUD_CHANGED, {1, 12, 38400}, "none", "D18", "Connected", true},
    // Resuming
    {"ResumingOtherDeviceSelectsMegatune", "Resuming", FOUND, {1, 13, 19200}, "DeviceModeSelector", "", "Resuming",
     true, 0, false, k5Megatune},
    {"ResumingOtherRateRestoresTheLastRate", "Resuming", FOUND, k5Megatune, "BaudRateSelector", "", "Resuming", true,
     0, false, {1, 12, 38400}},
    {"ResumingRereadReadsThePages", "Resuming(reread)", FOUND, k5Megatune, "Megatune", "", "Resuming(reread)", true, 0,
     false, k5Megatune},
    {"ResumingTakesTheDeviceBack", "Resuming", FOUND, k5Megatune, "Megatune+rt", "D21", "Connected", false, 0, false,
     k5Megatune},
    {"ResumingModeSelectedOtherRateRestoresIt", "Resuming", MODE_SELECTED, k5Megatune, "BaudRateSelector", "",
     "Resuming", true, 0, false, {1, 12, 38400}},
    {"ResumingModeSelectedRereadReadsThePages", "Resuming(reread)", MODE_SELECTED, k5Megatune, "Megatune", "",
     "Resuming(reread)", true, 0, false, k5Megatune},
    {"ResumingModeSelectedTakesTheDeviceBack", "Resuming", MODE_SELECTED, k5Megatune, "Megatune+rt", "D21",
     "Connected", false, 0, false, k5Megatune},
    {"ResumingBaudChangedRereadReadsThePages", "Resuming(reread)", BAUD_CHANGED, k5Megatune, "Megatune", "",
     "Resuming(reread)", true, 0, false, k5Megatune},
    {"ResumingBaudChangedTakesTheDeviceBack", "Resuming", BAUD_CHANGED, k5Megatune, "Megatune+rt", "D21", "Connected",
     false, 0, false, k5Megatune},
    {"ResumingPageReadFinishedConnects", "Resuming(reread)", PAGE_READ, k5Megatune, "none", "D21", "Connected", false},
    {"ResumingNotFoundIsALostConnection", "Resuming", NOT_FOUND, k5Megatune, "none", "D12", "Detecting", false},
    {"ResumingTimeoutIsALostConnection", "Resuming", TIMEOUT, k5Megatune, "none", "D12", "Detecting", false},
};
}

TEST_P(ConnectionStatesTest, TransitionTableRow)
{
    const Row& row = GetParam();
    LogCapture log;
    prepare(row);
    QuorDeviceControllerState* before = fsm().getState();
    invoke(row.call, row.argument);
    EXPECT_EQ(clientName(controller->getCommunicationClient()), row.client);
    EXPECT_EQ(stateName(fsm().getState()), row.next);
    if (row.stays)
    {
        EXPECT_EQ(fsm().getState(), before);
    }
    EventPump::forMs(20);
    EXPECT_EQ(recorder.sequence(), row.events);
    // A page re-read binds its filter; nothing else does.
    EXPECT_EQ(controller->isPageReadFilterBound(), row.client == "Megatune" && row.events.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, ConnectionStatesTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

namespace
{
class ConnectionStateEffectsTest : public ConnectionStatesTest
{
};
}

TEST_F(ConnectionStateEffectsTest, FoundDeviceIsWrittenToTheRecordAndCounted)
{
    Row row = kRows[0];
    prepare(row);
    PortScannerEvent event(2, 12, 19200);
    fsm().OnDeviceFound(event);
    const DeviceInfo info = controller->getDeviceInfo();
    EXPECT_EQ(info.deviceType, 2);
    EXPECT_EQ(info.firmwareInfo.getDevice(), 2);
    EXPECT_EQ(info.deviceMode, 12);
    EXPECT_EQ(info.serialConfig.getBaudRate(), 19200);
    EXPECT_EQ(controller->getFoundCount(), 1u);
}

TEST_F(ConnectionStateEffectsTest, UnhandledModeIsLoggedAndScannedAgainAfterTheTimer)
{
    LogCapture log;
    prepare(kRows[0]);
    PortScannerEvent event(1, 14, 19200);
    fsm().OnDeviceFound(event);
    EXPECT_TRUE(log.countContaining("UNHANDLED DEVICE_MODE: M168BLS") > 0);
    ASSERT_TRUE(EventPump::until([&] { return controller->isDetectionTimerRunning(); }, 2000));
}

TEST_F(ConnectionStateEffectsTest, ProtectedDeviceTakesTheSerialNumber)
{
    prepare(kRows[0]);
    fsm().changeState(new CheckingPassword(&fsm()));
    fsm().OnDeviceProtected("r1.2_x654321");
    EXPECT_EQ(controller->getDeviceInfo().firmwareInfo.getSerialNumber(), "r1.2_x654321");
    EXPECT_EQ(controller->getDeviceInfo().firmwareInfo.getDevice(), 2);
}

TEST_F(ConnectionStateEffectsTest, ConnectedKeepsTheReportedModeAndTheReportedRate)
{
    prepare(kRows[0]);
    fsm().changeState(new Connected(&fsm()));
    controller->getCommunicationBase()->setBaudRate(38400);
    fsm().OnBaudrateChanged(38400);
    EXPECT_EQ(controller->getDeviceInfo().serialConfig.getBaudRate(), 38400);
    fsm().OnDeviceModeSelected(ECUInfo::Megatune);
    // 38400 is not the preferred rate: the rate changes before the password check.
    EXPECT_EQ(clientName(controller->getCommunicationClient()), "BaudRateSelector");
    EXPECT_EQ(controller->getDeviceInfo().deviceMode, 12);
}

TEST_F(ConnectionStateEffectsTest, FetchedIdentityGoesToTheRecordAndTheRuntimeSettings)
{
    installDescription("1.1.80");
    prepare(kRows[0]);
    fsm().changeState(new FetchingFirmwareInfo(&fsm()));
    fsm().OnFirmwareInfoFetched(k5Firmware("1.1.80"));
    EXPECT_EQ(controller->getDeviceInfo().firmwareInfo.getVersionString(), "1.1.80");
    // startSync derived the settings from the version the state stored.
    const MegatuneConfig& config = controller->getMegatuneConfig();
    EXPECT_EQ(config.firmwareVersion, FirmwareVersion(1, 1, 80));
    EXPECT_EQ(config.realtimeCheckType, MegatuneConfig::CRC);
    EXPECT_EQ(config.pageCheckType, MegatuneConfig::LENGTH);
}

// The firmware found again and again at each detection: named once, never given up for the
// finds that did not get through, and named again when another firmware without a description
// answers.
TEST_F(ConnectionStateEffectsTest, AFirmwareWithoutADescriptionIsNamedOnceAndNeverGivenUp)
{
    Row row = kRows[0];
    row.described = false;
    prepare(row);
    // The run-time settings of the last connection: an older K5's fallback poll.
    controller->editMegatuneConfig().realtimeCommand = "A";
    const auto fetched = [&](const char* version) {
        fsm().countDeviceFound();
        fsm().changeState(new FetchingFirmwareInfo(&fsm()));
        fsm().OnFirmwareInfoFetched(k5Firmware(version));
        EXPECT_EQ(stateName(fsm().getState()), "Detecting") << version;
    };
    for (int find = 0; find < 5; ++find)
        fetched("1.1.89");
    EventPump::forMs(20);
    EXPECT_EQ(recorder.count('D', QuorDeviceControllerEvent::QDC_EVENT_FIRMWARE_NOT_DESCRIBED), 1);
    EXPECT_EQ(controller->getFoundCount(), 0u);
    EXPECT_TRUE(controller->isDetectionTimerRunning());
    // A time-out of a later step is a loss like any other, not the third find that gives up.
    fsm().OnTimeout();
    fetched("1.1.88");
    EventPump::forMs(20);
    EXPECT_EQ(recorder.count('D', QuorDeviceControllerEvent::QDC_EVENT_CANNOT_CONNECT), 0);
    EXPECT_EQ(recorder.count('D', QuorDeviceControllerEvent::QDC_EVENT_FIRMWARE_NOT_DESCRIBED), 2);
    // The settings of the last connection are left alone for the unit that comes back.
    EXPECT_EQ(controller->getMegatuneConfig().realtimeCommand, "A");
}

// A page of another size that the synchronisation noted is told as it gives up: once for the
// same page and sizes, again when they change, and again after a connection completed.
TEST_F(ConnectionStateEffectsTest, APageOfAnotherSizeIsToldOnceForEachPageAndSizes)
{
    prepare(kRows[0]);
    std::vector<std::string> told;
    recorder.Bind(wxEVT_QUOR_DEVICE_CONTROLLER, [&](QuorDeviceControllerEvent& event) {
        if (event.GetId() == QuorDeviceControllerEvent::QDC_EVENT_PAGE_SIZE_MISMATCH)
            told.push_back(std::to_string(event.getPageNumber()) + ":" + std::to_string(event.getExpectedSize()) +
                           ":" + std::to_string(event.getReceivedSize()));
        event.Skip();
    });
    const auto givenUp = [&](int page, int expected, int received) {
        if (page >= 0)
            controller->getRealtimeStatistics()->notePageOfAnotherSize({page, expected, received});
        fsm().changeState(new Syncing(&fsm()));
        fsm().OnTimeout();
    };
    givenUp(3, 254, 228);
    givenUp(3, 254, 228);
    givenUp(-1, 0, 0);
    givenUp(3, 254, 279);
    givenUp(5, 24, 26);
    fsm().startConnected();
    givenUp(5, 24, 26);
    EventPump::forMs(20);
    EXPECT_EQ(told, (std::vector<std::string>{"3:254:228", "3:254:279", "5:24:26", "5:24:26"}));
    EXPECT_EQ(recorder.count('D', QuorDeviceControllerEvent::QDC_EVENT_CANNOT_CONNECT), 0);
}

// The cells the table leaves empty: the state, the record, the client and the events stay.
TEST_F(ConnectionStateEffectsTest, UnnamedCellsAreIgnored)
{
    const std::vector<Call> all = {FOUND,   NOT_FOUND,     FETCHED,      SYNCED,    PAGES_SYNCED,  TIMEOUT,
                                   MODE_SELECTED, BAUD_CHANGED, PROTECTED, NOT_PROTECTED, PAGE_READ, BOOT_STATE};
    struct Handled
    {
        std::string state;
        std::vector<Call> calls;
    };
    const std::vector<Handled> handled = {
        {"Detecting", {FOUND, NOT_FOUND, TIMEOUT, MODE_SELECTED, BAUD_CHANGED, BOOT_STATE}},
        {"BootMode", {TIMEOUT, MODE_SELECTED}},
        {"CheckingPassword", {PROTECTED, NOT_PROTECTED}},
        {"FetchingFirmwareInfo", {FETCHED, TIMEOUT, PAGE_READ}},
        {"Syncing", {SYNCED, PAGES_SYNCED, TIMEOUT}},
        {"Connected", {TIMEOUT, MODE_SELECTED, BAUD_CHANGED}},
        {"Resuming", {FOUND, NOT_FOUND, TIMEOUT, MODE_SELECTED, BAUD_CHANGED, PAGE_READ}},
    };
    for (const Handled& state : handled)
    {
        for (Call call : all)
        {
            bool named = false;
            for (Call own : state.calls)
                named = named || own == call;
            if (named)
                continue;
            Row row = kRows[0];
            row.state = state.state;
            controller.reset();
            prepare(row);
            QuorDeviceControllerState* before = fsm().getState();
            invoke(call, Device{2, 13, 4800});
            EventPump::forMs(5);
            const DeviceInfo info = controller->getDeviceInfo();
            EXPECT_EQ(fsm().getState(), before) << state.state << " " << callName(call);
            EXPECT_EQ(info.deviceType, 1) << state.state << " " << callName(call);
            EXPECT_EQ(info.deviceMode, 12) << state.state << " " << callName(call);
            EXPECT_EQ(info.serialConfig.getBaudRate(), 19200) << state.state << " " << callName(call);
            EXPECT_TRUE(info.firmwareInfo.getVersionString().empty()) << state.state << " " << callName(call);
            EXPECT_EQ(controller->getCommunicationClient(), nullptr) << state.state << " " << callName(call);
            EXPECT_EQ(recorder.sequence(), "") << state.state << " " << callName(call);
        }
    }
}
