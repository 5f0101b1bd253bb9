/*
 * These tests drive the application controller without an ECU: packets and device notices are
 * handed to it as events, and its managers, history, files and log lines are checked. The fixture
 * switches communication and GPS off in the settings and creates the global description; build
 * then makes and initialises the controller, so a test adds symbols, pages or other settings
 * before calling it. Events passed straight to ProcessEvent are handled on return, while posted
 * ones need the event pump. The controller is released before the preferences and the global
 * description that it works with.
 */
#include "application/app/QuorTuneController.h"

#include "application/app/FilePlayCommander.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/QuorContext.h"
#include "foundation/config/QTPreferencesIni.h"
#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolMgr.h"
#include "formats/description/MTConfigData.h"
#include "formats/description/VORUDescriptor.h"
#include "tools/filebrowser/FileAnalyzeSQL.h"
#include "ecu/device/QUORLogBuffer.h"
#include "ecu/device/QuorDeviceController.h"
#include "ecu/device/VORUFileLogger.h"
#include "ecu/ecuclients/Megatune.h"
#include "ecu/eculink/InputEvent.h"
#include "ecu/eculink/QuorDeviceControllerEvent.h"
#include "ecu/eculink/VORUPacket.h"
#include "foundation/events/ECULogEvent.h"
#include "foundation/events/GPSCommEvent.h"
#include "foundation/events/SelectInputEvent.h"
#include "formats/filereaders/ConfigParserMSQ.h"
#include "formats/filereaders/FirmwareConfigData.h"
#include "ecudata/realtime/LogHistoryMgr.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "ecudata/realtime/RTDataViewerBase.h"
#include "ecudata/staticdata/STDataMgrFacade.h"
#include "ecudata/staticdata/STDataModelSerial.h"
#include "viewers/widgets/GaugeDescManager.h"

#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/PlaybackTools.h"
#include "support/PtyPair.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/wxsqlite3.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
using Code = QuorDeviceControllerEvent::Code;

// The log lines carry the full signature of the function they come from, so a changed signature of
// startDevice changes these texts too.
const char* const kDisabled = "void QuorTuneController::startDevice(bool) communication is disabled";
const char* const kNoController = "void QuorTuneController::startDevice(bool) no device controller to start";

// A real-time frame of the given size.
VORUPacket liveFrame(uint8_t fill, uint8_t length = 100)
{
    // All payload bytes have the same value, which tells frames apart in a file. The second packet
    // argument, 7, is the type that the history counts as real-time.
    std::vector<uint8_t> payload(length, fill);
    return VORUPacket(1, 7, length, payload.data());
}

wxULongLong sizeOf(const wxString& path)
{
    return wxFileName::GetSize(path);
}

// A controller after init, with communication switched off so nothing is started, and the
// ECU's folder present.
class QuorTuneControllerFixture : public ::testing::Test
{
protected:
    QuorTuneControllerFixture()
    {
        // No GPS either: nothing is opened unless a test asks for it.
        SettingsDir::writeFile(0, "comm_enabled=0\n[gps]\nenabled=0\n");
        // Created here and not in build, so that a test can add symbols and pages to the
        // description before init uses it.
        MTConfigData::createGlobal();
        ecuDir = DirHelper::getDir(1, true);
        wxFileName::Mkdir(ecuDir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    }
    ~QuorTuneControllerFixture() override
    {
        // The order matters: the controller's gauge store refers to the global description, so the
        // controller has to be gone before that is destroyed.
        controller.reset();
        QTPreferencesBase::setGlobal(nullptr);
        MTConfigData::destroyGlobal();
    }

    // The recorders are bound after init, so inputCodes and logEvents hold just what the test
    // itself causes. Neither handler calls Skip, so such an event ends here.
    void build()
    {
        controller = std::make_unique<QuorTuneController>(nullptr);
        controller->init();
        controller->Bind(wxEVT_SELECT_INPUT, [this](SelectInputEvent& event) { inputCodes.push_back(event.getInputCode()); });
        controller->Bind(wxEVT_ECU_LOG, [this](ECULogEvent& event) {
            logEvents.emplace_back(event.getState(), event.isAdvanced());
        });
    }

    // Hands the packet over in the same call, as if the device controller had posted it. When this
    // returns the history, the managers and a running recording have had it, so tests count
    // records without pumping. Index -1 goes with a fresh packet that is not yet a stored record.
    void receive(const VORUPacket& packet)
    {
        InputEvent event;
        event.setPacket(packet);
        event.setIndex(-1);
        controller->ProcessEvent(event);
    }

    // Plays the device controller's part with the bare notice. The device itself stays idle, so
    // identity and pages must be set on it beforehand if the notice is to deliver them.
    void deviceEvent(int code)
    {
        QuorDeviceControllerEvent event(code);
        controller->ProcessEvent(event);
    }

    // The device controller's own identity, as a detection would have set it.
    void deviceIdentity(int device, const wxString& serial, const wxString& version = "1.2.34")
    {
        // This is the device controller's copy, separate from the controller's own, which takes it
        // over when a device is found or connected. The serial number is set first because it sets
        // a device too, which the next call then replaces.
        FirmwareInfo* info = controller->getDevice()->getFirmwareInfo();
        info->setSerialNumber(serial);
        info->setDevice(device);
        info->setVersionString(version);
    }

    // The serial number sets a device of its own; the device given wins.
    void identity(int device, const wxString& serial)
    {
        controller->getFirmwareInfo().setSerialNumber(serial);
        controller->getFirmwareInfo().setDevice(device);
        controller->getFirmwareInfo().setVersionString("1.2.34");
    }

    // Records the packets into a new file and returns its path.
    wxString record(int packets)
    {
        // The packets have payloads filled with 0, 1, 2 and so on. The name is still that of the
        // finished file after the stop, and the packets also stay in the live history.
        controller->toggleLogging(true);
        for (int i = 0; i < packets; ++i)
            receive(liveFrame(static_cast<uint8_t>(i)));
        controller->toggleLogging(false);
        return controller->getRecordFileName();
    }

    // Loads the file into a buffer of its own, so the controller's history is not touched. An
    // unreadable file gives -1 and so differs from a readable one without records, which gives 0.
    static int recordsIn(const wxString& path)
    {
        QUORLogBuffer buffer;
        wxStringToStringHashMap header;
        int version = 0;
        if (!buffer.loadLogFromFile(path, header, version))
            return -1;
        return buffer.getRecords(QUORLogBuffer::KIND_ALL);
    }

    // Declared first and so destroyed last: the settings folder is there for the whole life of the
    // controller.
    SettingsDir settings;
    TempDir files;
    wxString ecuDir;
    std::unique_ptr<QuorTuneController> controller;
    std::vector<int> inputCodes;
    std::vector<std::pair<int, bool>> logEvents;
};
}

TEST(QuorTuneControllerTest, StartReadsTheSettingsAgainAndStartsOnlyWhenCommunicationIsEnabled)
{
    // The third file has no comm_enabled entry and still expects 1: communication is on unless the
    // settings turn it off.
    const struct
    {
        const char* file;
        int enabled;
        const char* port;
        const char* logged;
    } cases[] = {
        {"port=/dev/ttyUSB3\ncomm_enabled=0\n", 0, "/dev/ttyUSB3", kDisabled},
        {"port=/dev/ttyS1\ncomm_enabled=1\n", 1, "/dev/ttyS1", kNoController},
        {"port=/dev/ttyS2\n", 1, "/dev/ttyS2", kNoController},
    };
    for (const auto& c : cases)
    {
        SettingsDir settings;
        SettingsDir::writeFile(0, c.file);
        // Without init there is no device controller. An enabled start therefore gets as far as
        // the second message, which tells it from a disabled one without opening a port.
        QuorTuneController controller(nullptr);
        LogCapture log;
        controller.startDevice(true);
        EXPECT_EQ(controller.getCommunicationConfig().commEnabled, c.enabled) << c.file;
        EXPECT_EQ(controller.getCommunicationConfig().port, c.port);
        EXPECT_TRUE(log.contains(c.logged)) << c.file;
        // Exactly one line: the two refusals exclude each other.
        EXPECT_EQ(log.lines().size(), 1u);
    }
    MTConfigData::destroyGlobal();
}

TEST(QuorTuneControllerTest, StopWithoutARunningDeviceControllerDoesNothing)
{
    SettingsDir settings;
    SettingsDir::writeFile(0, "port=/dev/ttyS4\ncomm_enabled=0\n[gps]\nenabled=0\n");
    {
        // No device controller yet: the stop reads no settings and makes none.
        QuorTuneController controller(nullptr);
        LogCapture log;
        controller.startDevice(false);
        EXPECT_TRUE(log.lines().empty());
        EXPECT_EQ(controller.getDevice(), nullptr);
        // The port is still the one of a default configuration, not /dev/ttyS4, which shows that
        // the stop left the settings file unread.
        EXPECT_EQ(controller.getCommunicationConfig().port, CommunicationConfig().port);
    }
    {
        // An idle device controller is not stopped again: no stop notice goes out and the
        // settings read at init stay, though the file changed since.
        QuorTuneController controller(nullptr);
        controller.init();
        ASSERT_NE(controller.getDevice(), nullptr);
        ASSERT_FALSE(controller.isDeviceWorking());
        std::vector<int> notices;
        wxEvtHandler recorder;
        recorder.Bind(wxEVT_QUOR_DEVICE_CONTROLLER,
                      [&](QuorDeviceControllerEvent& event) { notices.push_back(event.GetId()); });
        controller.getDevice()->setEventHandler(&recorder);
        // The changed file is the probe: if the stop read the settings again, the port would turn
        // into /dev/ttyS5.
        SettingsDir::writeFile(0, "port=/dev/ttyS5\ncomm_enabled=0\n[gps]\nenabled=0\n");
        LogCapture log;
        controller.startDevice(false);
        // Gives a posted notice the time to arrive, since an empty list right after the call would
        // prove nothing.
        EventPump::forMs(20);
        EXPECT_TRUE(notices.empty());
        EXPECT_TRUE(log.lines().empty());
        EXPECT_FALSE(controller.isDeviceWorking());
        EXPECT_EQ(controller.getCommunicationConfig().port, "/dev/ttyS4");
        // The recorder is declared after the controller and is destroyed before it, so the device
        // must let go of it first.
        controller.getDevice()->setEventHandler(nullptr);
    }
    QTPreferencesBase::setGlobal(nullptr);
    MTConfigData::destroyGlobal();
}

TEST(QuorTuneControllerTest, ConnectionInfoKnowsNoDeviceBeforeAConnection)
{
    SettingsDir settings;
    QuorTuneController controller(nullptr);
    // Asked through the interface, as other parts of the application see the controller; without
    // init the answer is that of a default DeviceInfo.
    const QuorTuneControllerIF& asInterface = controller;
    EXPECT_EQ(asInterface.getConnectionInfo().deviceType, DeviceInfo().deviceType);
    MTConfigData::destroyGlobal();
}

// ---- Construction and start-up -------------------------------------------------------------

TEST_F(QuorTuneControllerFixture, InitLogsItsStepsAndRegistersTheSharedObjects)
{
    // The capture starts before build, because the lines in question are written while init runs.
    LogCapture log;
    build();
    ASSERT_GE(log.lines().size(), 4u);
    EXPECT_TRUE(log.contains("QuorTuneController::init() - START"));
    EXPECT_TRUE(log.contains("QuorTuneController::initSTModule()"));
    EXPECT_TRUE(log.contains("QuorTuneController::initGPSModule()"));
    EXPECT_TRUE(log.contains("QuorTuneController::init() - LogHistory created"));
    EXPECT_TRUE(log.contains("QuorTuneController::init() - END"));

    QuorContext* context = QuorContext::getInstance();
    // The shared objects are found by name in one context. Comparing addresses shows that the
    // entries are this controller's own objects and not those left by an earlier one.
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->getObject("RTDataMgrBase"), controller->getRTDataMgrFacade());
    EXPECT_EQ(context->getObject("STDataMgrBase"), controller->getSTDataMgr());
    EXPECT_EQ(context->getObject("STDataModelBase"), controller->getWorkingModel());
    EXPECT_EQ(context->getObject("FirmwareInfo"), &controller->getFirmwareInfo());
    // The managers are wired: the working model and the mirror are two models, the page I/O
    // goes to the device controller, the ECU's live input is the current one.
    EXPECT_EQ(controller->getSTDataMgr()->getWorkingModel(), controller->getWorkingModel());
    EXPECT_EQ(controller->getSTDataMgr()->getEcuModel(), controller->getEcuModel());
    // The two must be separate objects: differences between user edits and the ECU's content are
    // found by comparing them.
    EXPECT_NE(controller->getWorkingModel(), controller->getEcuModel());
    EXPECT_NE(controller->getSTDataMgr()->getIO(), nullptr);
    EXPECT_NE(controller->getDevice(), nullptr);
    // 12 is the input id of the live ECU; a log file as input gives 7.
    EXPECT_EQ(controller->getRTDataMgrFacade()->getCurrentInputId(), 12);
    EXPECT_NE(controller->getLogHistory(), nullptr);
}

TEST_F(QuorTuneControllerFixture, ItsRegistryEntriesGoWithTheController)
{
    build();
    // After the reset the lookups must give null. An entry left behind would be a pointer to a
    // destroyed object, handed to whoever asks for the name next.
    controller.reset();
    QuorContext* context = QuorContext::getInstance();
    for (const char* name : {"RTDataMgrBase", "STDataMgrBase", "STDataModelBase", "FirmwareInfo", "FilePlayCommander",
                             "GaugeDescManager", "LogHistoryBase"})
        EXPECT_EQ(context->getObject(name), nullptr) << name;
}

TEST_F(QuorTuneControllerFixture, ASecondInitCreatesNothingNew)
{
    build();
    // The pointers are kept to show identity: a second init must leave the same history and device
    // in place, since other objects refer to them.
    LogHistoryMgr* history = controller->getLogHistory();
    QuorDeviceController* device = controller->getDevice();
    LogCapture log;
    controller->init();
    EXPECT_EQ(controller->getLogHistory(), history);
    EXPECT_EQ(controller->getDevice(), device);
    EXPECT_EQ(log.countContaining("LogHistory created"), 0u);
}

TEST_F(QuorTuneControllerFixture, TheMinimumRefreshIntervalComesFromTheSettings)
{
    const struct
    {
        const char* file;
        int interval;
    } cases[] = {{"comm_enabled=0\n", 0}, {"comm_enabled=0\nrtMinRefreshInterval=250\n", 250}};
    for (const auto& c : cases)
    {
        // Each case has its own settings folder and a new controller, because the interval is
        // taken over at init. A file without the entry gives 0.
        SettingsDir own;
        SettingsDir::writeFile(0, c.file);
        build();
        EXPECT_EQ(controller->getRTDataMgrFacade()->getMinRefreshInterval(), c.interval) << c.file;
        // Released while this case's settings folder still exists.
        controller.reset();
    }
}

TEST_F(QuorTuneControllerFixture, AFreshControllerIsOnTheEcuInputAndRecordsNothing)
{
    build();
    EXPECT_EQ(controller->getOfflineState(), 0);
    EXPECT_EQ(controller->getRealtimeInputId(), 12);
    EXPECT_FALSE(controller->isBufferTapOn());
    EXPECT_FALSE(controller->isLogging());
    EXPECT_FALSE(controller->isDeviceWorking());
    // Shows that history and recording are separate: the frame is stored in memory although no
    // recording runs and no file appears in the ECU's folder.
    receive(liveFrame(1));
    // The packet reached the history, and no file was opened for it.
    EXPECT_EQ(controller->getLogRecords()->getRecords(QUORLogBuffer::KIND_ALL), 1);
    EXPECT_FALSE(controller->getRawLogWriter()->isFileOpen());
    wxArrayString written;
    EXPECT_EQ(wxDir::GetAllFiles(ecuDir, &written), 0u);
}

TEST_F(QuorTuneControllerFixture, WithCommunicationOffStartDevicesStartsNoDevice)
{
    build();
    LogCapture log;
    // Both ways to start are tried: the general start for all devices and the direct one for the
    // ECU link. Each has to respect the setting.
    controller->startDevices();
    controller->startDevice(true);
    EXPECT_FALSE(controller->isDeviceWorking());
    EXPECT_TRUE(log.contains(kDisabled));
}

TEST_F(QuorTuneControllerFixture, EventsBeforeInitAreIgnored)
{
    // Made directly and not with build, as init must not have run: there is no history and no
    // manager yet, and each handler has to cope with that.
    controller = std::make_unique<QuorTuneController>(nullptr);
    for (const int code : {Code::QDC_EVENT_DEVICE_FOUND, Code::QDC_EVENT_DEVICE_CONNECTED,
                           Code::QDC_EVENT_DEVICE_DISCONNECTED, Code::QDC_EVENT_DEVICE_RECONNECTED,
                           Code::QDC_EVENT_STOPPED, Code::QDC_EVENT_RESUMED})
        deviceEvent(code);
    receive(liveFrame(2));
    EXPECT_EQ(controller->getOfflineState(), 0);
    EXPECT_EQ(controller->getLogHistory(), nullptr);
}

TEST_F(QuorTuneControllerFixture, APacketQueuedForADestroyedControllerIsNeverHandled)
{
    build();
    InputEvent event;
    event.setPacket(liveFrame(3));
    // One packet waits at the controller and one at the device controller it owns, so the reset
    // has to clear both queues.
    controller->AddPendingEvent(event);
    controller->getDevice()->AddPendingEvent(event);
    ASSERT_TRUE(wxTheApp->HasPendingEvents());
    controller.reset();
    // The queued packets went with their handlers: none is left for the loop to deliver.
    EXPECT_FALSE(wxTheApp->HasPendingEvents());
    // Runs the loop once more, so that a packet still delivered to a destroyed handler would show
    // up here.
    EventPump::forMs(20);
}

// ---- Input selection -----------------------------------------------------------------------

TEST_F(QuorTuneControllerFixture, InputSelectionFollowsTheStateTable)
{
    // The rows share one controller and depend on their order. Offline state 0 is the ECU, 1 a log
    // file and 2 a configuration file. A missing log leaves state and input as the row before set
    // them, so it gives 1 and 7 after a log but 0 and 12 after the ECU, and announces code 1 both
    // times.
    build();
    identity(1, "v2.1_u4711");
    const wxString log = record(3);
    const wxString config = files.file("tune.quorcfg");
    TempDir::writeText(config, "# Version: 1.2.34\n");
    const wxString missing = files.file("missing.quorlog");

    struct Row
    {
        const char* step;
        std::function<void()> select;
        int offline;
        int input;
        bool fromDevice;
        std::vector<int> codes;
    };
    const std::vector<Row> rows = {
        {"log file", [&] { controller->selectInputFile(log); }, 1, 7, true, {7}},
        {"missing log", [&] { controller->selectInputFile(missing); }, 1, 7, true, {1}},
        {"configuration file", [&] { controller->selectInputQuorCfg(config); }, 2, 7, false, {}},
        {"ECU", [&] { controller->selectInputECU(); }, 0, 12, true, {12}},
        {"missing log after the ECU", [&] { controller->selectInputFile(missing); }, 0, 12, true, {1}},
    };
    for (const Row& row : rows)
    {
        inputCodes.clear();
        row.select();
        // The selection notices may be queued, so the loop runs before the codes are compared.
        EventPump::forMs(10);
        EXPECT_EQ(controller->getOfflineState(), row.offline) << row.step;
        EXPECT_EQ(controller->getRealtimeInputId(), row.input) << row.step;
        EXPECT_EQ(controller->isConfigFromDevice(), row.fromDevice) << row.step;
        EXPECT_EQ(inputCodes, row.codes) << row.step;
    }
    // The name asked for last is kept even though the file could not be loaded and the state did
    // not change.
    EXPECT_EQ(controller->getLogFileName(), missing);
}

TEST_F(QuorTuneControllerFixture, ALogFileInputTakesItsRecordsAndTheIdentityOfItsHeader)
{
    build();
    identity(1, "v2.1_u4711");
    const wxString log = record(4);
    // The identity is wiped after the recording, so the serial number checked below can come only
    // from the header of the file.
    controller->getFirmwareInfo() = FirmwareInfo();
    controller->selectInputFile(log);
    EXPECT_EQ(controller->getFirmwareInfo().getSerialNumber(), "v2.1_u4711");
    EXPECT_EQ(controller->getLogVersion(), 2);
    // Four and not eight: the loaded records replace those that the recording had left in the
    // history.
    EXPECT_EQ(controller->getLogRecords()->getRecords(QUORLogBuffer::KIND_ALL), 4);
}

TEST_F(QuorTuneControllerFixture, AMissingLogFileKeepsTheEarlierIdentityAndState)
{
    build();
    identity(2, "r1_9");
    // A failed load must not leave half of a new state: serial number and offline state stay, and
    // the history is empty.
    controller->selectInputFile(files.file("nothing-here.quorlog"));
    EXPECT_EQ(controller->getFirmwareInfo().getSerialNumber(), "r1_9");
    EXPECT_EQ(controller->getOfflineState(), 0);
    EXPECT_EQ(controller->getLogRecords()->getRecords(QUORLogBuffer::KIND_ALL), 0);
}

TEST_F(QuorTuneControllerFixture, SourceNamesFollowTheInputAndTheDevice)
{
    build();
    const wxString config = files.file("tune.quorcfg");
    TempDir::writeText(config, "# Version: 1.2.34\n");
    // Each log is recorded under a different identity, as the header stores the one in force at
    // that time.
    identity(2, "r1_1");
    const wxString orbelLog = record(1);
    identity(1, "v2.1_u1");
    const wxString k5Log = record(1);

    struct Row
    {
        const char* input;
        std::function<void()> select;
        int device;
        const wxString realtime;
        const wxString configSource;
    };
    const std::vector<Row> rows = {
        {"ECU input, an Orbel display", [&] { controller->selectInputECU(); }, 2, "None", "None"},
        {"ECU input, a K5 identity", [&] { controller->selectInputECU(); }, 1, "ECU", "ECU"},
        {"log of an Orbel, version 2", [&] { controller->selectInputFile(orbelLog); }, 2, orbelLog, orbelLog},
        {"log of a K5", [&] { controller->selectInputFile(k5Log); }, 1, k5Log, "ECU"},
        {"configuration file", [&] { controller->selectInputQuorCfg(config); }, 1, "", config},
    };
    for (const Row& row : rows)
    {
        row.select();
        // Set after the selection, because reading a file replaces the identity with that of its
        // header. With the ECU as input, device 2 has no source at all, while device 1 gives the
        // ECU for both.
        controller->getFirmwareInfo().setDevice(row.device);
        // The two names can differ: for a K5 log the live values come from the file, yet the
        // configuration is still named after the ECU.
        EXPECT_EQ(controller->getRealtimeSourceName(), row.realtime) << row.input;
        EXPECT_EQ(controller->getConfigSourceName(), row.configSource) << row.input;
    }
}

TEST_F(QuorTuneControllerFixture, TheFirmwareTextIsTheVersionOfTheInput)
{
    build();
    identity(1, "v2.1_u4711");
    // The text is also logged, with the function's signature and the value, and one call must give
    // one such line.
    LogCapture log;
    EXPECT_EQ(controller->getFirmwareInfoStr(), "1.2.34");
    EXPECT_EQ(log.countContaining("wxString QuorTuneController::getFirmwareInfoStr() const in line:"), 1u);
    EXPECT_EQ(log.countContaining(" 1.2.34"), 1u);
}

TEST_F(QuorTuneControllerFixture, SymbolViewersKeepEveryConfigurationValueCurrent)
{
    SymbolMgr& symbols = MTConfigData::getGlobal()->getSymbolMgr();
    // Added before build and before the viewers are created, as the viewers are made from the
    // symbols known at that time. reqFuel lies on page 1 at offset 4, the 2 by 2 table at offset 8
    // of the same page.
    symbols.addSymbol(Symbol::newConstant("reqFuel", 1, 4));
    symbols.addSymbol(Symbol::newArray("veTable", 2, 2, 1, 8));
    build();
    controller->createSymbolViewers();
    const size_t first = controller->getSymbolViewerCount();
    EXPECT_GE(first, 2u);
    // A second description parsed: a second set, the first one stays.
    controller->createSymbolViewers();
    // Viewers are added and not replaced: if the first call made 2, the second brings the total to
    // 4.
    EXPECT_EQ(controller->getSymbolViewerCount(), 2 * first);
    // Writes straight into the page memory, which tells nobody; the value map follows only after
    // refreshViewers. The byte 42 comes out as 42.0 because this symbol has no scaling.
    controller->getWorkingModel()->getPage(1)[4] = 42;
    controller->getSTDataMgr()->refreshViewers();
    EventPump::forMs(20);
    ASSERT_EQ(controller->getConfigValues().count("reqFuel"), 1u);
    EXPECT_DOUBLE_EQ(controller->getConfigValues()["reqFuel"], 42.0);
}

// The map the live decoder shares: a configuration refresh (pages read at a connection, a
// download) writes the settings, and leaves a channel that frames carry as its last frame gave
// it, though the channel's offset lies on a settings page as the description files channels.
TEST_F(QuorTuneControllerFixture, ARefreshOfTheSettingsLeavesTheLiveChannelsAsTheirFramesGaveThem)
{
    // The setting and both channels are placed on the same byte, page 1 offset 4. A refresh that
    // did not tell them apart would overwrite the live values with 42.
    SymbolMgr& symbols = MTConfigData::getGlobal()->getSymbolMgr();
    symbols.addSymbol(Symbol::newConstant("reqFuel", 1, 4));
    const struct
    {
        const char* name;
        int record;
    } channels[] = {{"gpsLatitude", 32}, {"rpm", 1}};
    for (const auto& channel : channels)
    {
        auto* symbol = new Symbol;
        symbol->setDefinition(channel.name, wxString(), false, 1, 4);
        // The record id marks the symbol as a channel carried by frames; it is what separates it
        // from a setting at the same place.
        symbol->m_recordId = channel.record;
        symbols.addSymbol(symbol);
    }
    build();
    controller->createSymbolViewers();
    DoubleHash& values = controller->getConfigValues();
    // Stands for the values of the last frames. The reference is to the shared map itself, so the
    // checks below see what the refresh does to it.
    values["gpsLatitude"] = 47.2988;
    values["rpm"] = 3190.0;
    controller->getWorkingModel()->getPage(1)[4] = 42;
    controller->getSTDataMgr()->refreshViewers();
    EventPump::forMs(20);
    EXPECT_DOUBLE_EQ(values["reqFuel"], 42.0);
    EXPECT_DOUBLE_EQ(values["gpsLatitude"], 47.2988);
    EXPECT_DOUBLE_EQ(values["rpm"], 3190.0);
}

TEST_F(QuorTuneControllerFixture, TheMsqExportReadsBackToTheSameFuelTable)
{
    MTConfigData* description = MTConfigData::getGlobal();
    // The layout of page 1 in this test: 64 table bytes from 0, 8 engine speed bins from 64 and 8
    // pressure bins from 72, so the three areas join without overlapping.
    description->getSymbolMgr().addSymbol(Symbol::newArray("veTable", 8, 8, 1, 0));
    description->getSymbolMgr().addSymbol(Symbol::newArray("rpmBinsVE", 8, 1, 1, 64));
    description->getSymbolMgr().addSymbol(Symbol::newArray("mapBinsVE", 8, 1, 1, 72));
    // The page has to be described before build; the test needs its memory from getPage below.
    description->m_voruDescriptor.addPage(1, "r1", "w", "VORU_GET_TABLEDATA");
    build();
    // A file without an extension in a folder with a dot in its name.
    const wxString folder = files.file("my.tunes");
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    // Replacing everything after the last dot of the whole path would give my.msq beside the
    // folder; the extension has to be added to the file name alone.
    const wxString config = folder + "/base";
    TempDir::writeText(config, "# Version: 1.2.34\n");
    // Selected before the page is filled, so that loading the file does not overwrite the test
    // values.
    controller->selectInputQuorCfg(config);
    uint8_t* page = controller->getWorkingModel()->getPage(1);
    ASSERT_NE(page, nullptr);
    // The table gets 10 to 73, a different value for each cell, so swapped rows and columns cannot
    // go unnoticed.
    for (int i = 0; i < 64; ++i)
        page[i] = static_cast<uint8_t>(i + 10);
    for (int i = 0; i < 8; ++i)
    {
        // The speed bins rise from 5 to 40 in steps of 5, the pressure bins from 30 to 100 in
        // steps of 10.
        page[64 + i] = static_cast<uint8_t>(5 * (i + 1));
        page[72 + i] = static_cast<uint8_t>(30 + 10 * i);
    }
    wxString path;
    ASSERT_TRUE(controller->exportMsq(path));
    EXPECT_EQ(path, folder + "/base.msq");

    FirmwareConfigData parsed;
    ConfigParserMSQ parser(parsed, false);
    // Zero is the parser's success value. The fuel table is then found under the key j and not
    // under its symbol name.
    ASSERT_EQ(parser.parseFile(path, true), 0);
    const FirmwareConfigData::ByteTable* fuel = parsed.getTable("j");
    ASSERT_NE(fuel, nullptr);
    ASSERT_EQ(fuel->getRows(), 8u);
    ASSERT_EQ(fuel->getColumns(), 8u);
    // Row r, column c must read r * 8 + c + 10: row 1, column 2 is byte 10 of the page and holds
    // 20.
    for (unsigned r = 0; r < 8; ++r)
        for (unsigned c = 0; c < 8; ++c)
            EXPECT_EQ(fuel->getValue(r, c), r * 8 + c + 10);
}

TEST_F(QuorTuneControllerFixture, TheMsqExportNeedsASourceFileOrAK5)
{
    build();
    // Device 2 on the ECU input has no configuration source, so there is no name to build a path
    // from: the export returns false and writes nothing.
    identity(2, "r1_2");
    wxString path;
    EXPECT_FALSE(controller->exportMsq(path));
    wxArrayString written;
    EXPECT_EQ(wxDir::GetAllFiles(ecuDir, &written), 0u);
    identity(1, "v2.1_u4711");
    ASSERT_TRUE(controller->exportMsq(path));
    // Without a source file the name is built from the ECU's folder and the serial number, as for
    // a recording.
    EXPECT_TRUE(path.StartsWith(ecuDir + "v2.1_u4711-")) << path;
    EXPECT_TRUE(path.EndsWith(".msq")) << path;
}

// ---- Device events -------------------------------------------------------------------------

TEST_F(QuorTuneControllerFixture, TheManagerFlagsFollowTheDevice)
{
    // The steps build on each other. A lost link clears both flags, whereas a deliberate stop
    // clears connected but leaves online set. The last two notices report a failed search or port
    // and change neither flag, so they show the state left by the resume.
    build();
    deviceIdentity(1, "v2.1_u4711");
    STDataMgrFacade* image = controller->getSTDataMgr();
    const struct
    {
        int code;
        bool connected;
        bool online;
    } steps[] = {
        {Code::QDC_EVENT_DEVICE_CONNECTED, true, true},    {Code::QDC_EVENT_DEVICE_DISCONNECTED, false, false},
        {Code::QDC_EVENT_DEVICE_RECONNECTED, true, true},  {Code::QDC_EVENT_STOPPED, false, true},
        {Code::QDC_EVENT_RESUMED, true, true},             {Code::QDC_EVENT_DEVICE_NOT_FOUND, true, true},
        {Code::QDC_EVENT_CANNOT_OPEN_PORT, true, true},
    };
    for (const auto& step : steps)
    {
        deviceEvent(step.code);
        EXPECT_EQ(image->isConnected(), step.connected) << QuorDeviceControllerEvent::getTypeName(step.code);
        EXPECT_EQ(image->isOnline(), step.online) << QuorDeviceControllerEvent::getTypeName(step.code);
    }
    // The identity outlasts every one of these notices, the disconnection and the stop included.
    EXPECT_EQ(controller->getFirmwareInfo().getSerialNumber(), "v2.1_u4711");
}

TEST_F(QuorTuneControllerFixture, AConnectionFramesTheDevicePagesWithMarkers)
{
    build();
    deviceIdentity(1, "v2.1_u4711");
    // Without pages, no markers.
    deviceEvent(Code::QDC_EVENT_DEVICE_CONNECTED);
    EXPECT_EQ(controller->getLogRecords()->getRecords(QUORLogBuffer::KIND_ALL), 0);

    // The pages are placed in the device's configuration, where a page synchronisation would have
    // left them; the notice alone carries no data.
    uint8_t bytes[4] = {1, 2, 3, 4};
    VORUPacketList& pages = controller->getDevice()->editMegatuneConfig().pages;
    pages.Append(new VORUPacket(0, 5, 2, 4, bytes));
    pages.Append(new VORUPacket(0, 5, 3, 4, bytes));
    deviceEvent(Code::QDC_EVENT_DEVICE_CONNECTED);
    QUORLogBuffer* records = controller->getLogRecords();
    // Opening marker, two pages, closing marker. Type 146 is the marker; its first payload byte is
    // 2 at the start and 3 at the end.
    ASSERT_EQ(records->getRecords(QUORLogBuffer::KIND_ALL), 4);
    EXPECT_EQ(records->getPacket(0)->getType(), 146);
    EXPECT_EQ(records->getPacket(0)->getPayload()[0], 2);
    EXPECT_EQ(records->getPacket(1)->getType(), 5);
    EXPECT_EQ(records->getPacket(3)->getType(), 146);
    EXPECT_EQ(records->getPacket(3)->getPayload()[0], 3);
    EXPECT_EQ(controller->getOfflineState(), 0);

    // Reconnected and resumed: the pages without markers. The same unit's session goes on
    // through the pause; another unit's starts anew.
    deviceEvent(Code::QDC_EVENT_DEVICE_RECONNECTED);
    // The counts add up from here: 4 and two bare pages make 6, and the resume adds two more for
    // 8.
    EXPECT_EQ(records->getRecords(QUORLogBuffer::KIND_ALL), 6);
    LogCapture log;
    deviceEvent(Code::QDC_EVENT_RESUMED);
    EXPECT_EQ(records->getRecords(QUORLogBuffer::KIND_ALL), 8);
    EXPECT_EQ(log.countContaining("void QuorTuneController::OnDeviceResumed() in line:"), 2u);
    EXPECT_EQ(log.countContaining("pages.GetCount(): 2"), 1u);
    deviceIdentity(1, "v2.1_u4712");
    deviceEvent(Code::QDC_EVENT_RESUMED);
    // The other serial number starts a new session: the 8 records are dropped and the two pages
    // are all that is left. The connection below then adds markers and pages, 4 records, for 6.
    EXPECT_EQ(records->getRecords(QUORLogBuffer::KIND_ALL), 2);
    // Connected anew, the same unit again: the records go on too.
    deviceEvent(Code::QDC_EVENT_DEVICE_CONNECTED);
    EXPECT_EQ(records->getRecords(QUORLogBuffer::KIND_ALL), 6);
}

TEST_F(QuorTuneControllerFixture, TheFirmwareIdentitiesFollowTheConnections)
{
    build();
    deviceIdentity(1, "v2.1_u4711", "1.2.34");
    deviceEvent(Code::QDC_EVENT_DEVICE_FOUND);
    // The identity is taken over as soon as the device is found, before the connection is
    // complete.
    EXPECT_EQ(controller->getFirmwareInfo().getSerialNumber(), "v2.1_u4711");
    deviceEvent(Code::QDC_EVENT_DEVICE_CONNECTED);
    EXPECT_TRUE(controller->isSameFirmware());

    const struct
    {
        const char* serial;
        const char* version;
        bool same;
    } cases[] = {{"v2.1_u4711", "1.2.34", true}, {"v2.1_u4711", "1.2.35", false}, {"v2.1_u4712", "1.2.35", false}};
    for (const auto& c : cases)
    {
        // This first connection sets the identity to compare with, the one the case before left on
        // the device. So the second case differs from it in the version alone, and the third in
        // the serial number alone, as both have 1.2.35.
        deviceEvent(Code::QDC_EVENT_DEVICE_CONNECTED);
        deviceIdentity(1, c.serial, c.version);
        deviceEvent(Code::QDC_EVENT_DEVICE_CONNECTED);
        EXPECT_EQ(controller->isSameFirmware(), c.same) << c.serial << " " << c.version;
    }
}

TEST_F(QuorTuneControllerFixture, WritingNoDifferencesSendsOnlyTheBurn)
{
    build();
    // No connection has delivered pages, so working image and mirror agree. The write then logs
    // its own line but no line with a page number.
    EXPECT_TRUE(controller->hasNoConfigDifferences());
    LogCapture log;
    controller->writeConfigDifferences();
    EXPECT_EQ(log.countContaining("void QuorTuneController::writeConfigDifferences() in line:"), 1u);
    EXPECT_EQ(log.countContaining("pageNo:"), 0u);
}

TEST_F(QuorTuneControllerFixture, RealtimeIsRaisedThroughTheDeviceController)
{
    build();
    // Without a client there is nothing to raise, and nothing breaks.
    controller->enableRealtime();
    EXPECT_EQ(controller->getDevice()->getCommunicationClient(), nullptr);

    // The run-time client as the connection leaves it after the page synchronisation:
    // polling off until the application asks for live data.
    QuorDeviceController* device = controller->getDevice();
    // The client is started with the length of a real-time frame already known, as it would be
    // after a detection.
    device->editMegatuneConfig().realtimeLength = 100;
    device->startConnected();
    auto* client = dynamic_cast<Megatune*>(device->getCommunicationClient());
    ASSERT_NE(client, nullptr);
    // Polling has to be off here, otherwise the call below could not be seen to switch it on.
    ASSERT_FALSE(client->isRealtimeEnabled());
    LogCapture log;
    controller->enableRealtime();
    EXPECT_TRUE(client->isRealtimeEnabled());
    EXPECT_EQ(log.countContaining("void QuorTuneController::enableRealtime() in line:"), 1u);
    // Stopped inside the test, and the loop then runs for a moment, so that notices from the stop
    // are handled while the controller still exists.
    device->stopDevice(true);
    EventPump::forMs(20);
}

// ---- Recording -----------------------------------------------------------------------------

TEST_F(QuorTuneControllerFixture, RecordingNamesAreDatedInTheEcuFolder)
{
    // Devices 1 and 2 are named after their serial number. The other codes give a fixed word
    // followed by two hyphens, so the serial x must not show up in their names.
    build();
    const struct
    {
        int device;
        const char* serial;
        const char* stem;
    } cases[] = {{1, "v2.1_u4711", "v2.1_u4711-"}, {2, "r1_3", "r1_3-"},  {-1, "x", "ECU--"},
                 {3, "x", "Brane--"},  {-2, "x", "Init--"},     {9, "x", "UNKNOWN--"}};
    for (const auto& c : cases)
    {
        identity(c.device, c.serial);
        LogCapture log;
        const wxString name = controller->fillLogHeader(false);
        EXPECT_TRUE(name.StartsWith(ecuDir + c.stem)) << name;
        EXPECT_TRUE(name.EndsWith(".quorlog")) << name;
        EXPECT_TRUE(log.contains("QuorTuneController::fillLogHeader() fileName: " + name));
    }
    identity(1, "v2.1_u4711");
    // The argument true marks a log fetched from the card: the same stem with SDCard between
    // serial number and date.
    EXPECT_TRUE(controller->fillLogHeader(true).StartsWith(ecuDir + "v2.1_u4711-SDCard-"));
}

TEST_F(QuorTuneControllerFixture, ARecordingStartsWithItsHeaderAndEveryWholeBlockIsOnDisk)
{
    build();
    identity(1, "v2.1_u4711");
    controller->toggleLogging(true);
    const wxString path = controller->getRecordFileName();
    EXPECT_TRUE(controller->isLogging());
    // Twelve payloads of 100 bytes make at least 1200 bytes, enough for two blocks of 512, which
    // is 1024. The rest waits in memory for the next full block or the stop.
    for (int i = 0; i < 12; ++i)
        receive(liveFrame(static_cast<uint8_t>(i)));
    // Still recording: the header and every full block are in the file already, a crash
    // would lose only the block under way.
    const wxULongLong whileRecording = sizeOf(path);
    EXPECT_EQ(whileRecording.GetValue() % 512, 0u);
    EXPECT_GE(whileRecording.GetValue(), 512u + 2 * 512u);
    const std::string text = TempDir::readText(path);
    // The header takes exactly the first block, so the records begin at offset 512.
    const std::string header = text.substr(0, 512);
    EXPECT_NE(header.find("LogVersion=2"), std::string::npos) << header;
    EXPECT_NE(header.find("SerialNumber=v2.1_u4711"), std::string::npos) << header;
    controller->toggleLogging(false);
    // The stop writes out the block that was under way, so the file grows, and all 12 records can
    // be read back.
    EXPECT_GT(sizeOf(path), whileRecording);
    EXPECT_EQ(recordsIn(path), 12);
}

TEST_F(QuorTuneControllerFixture, AConnectionDuringARecordingSplitsTheFile)
{
    build();
    // The controller and its device get the same serial number, so the connections below are those
    // of the same unit and the files differ in name for the split alone.
    identity(1, "v2.1_u4711");
    deviceIdentity(1, "v2.1_u4711");
    controller->toggleLogging(true);
    const wxString first = controller->getRecordFileName();
    receive(liveFrame(1));
    receive(liveFrame(2));
    for (const int code : {Code::QDC_EVENT_DEVICE_CONNECTED, Code::QDC_EVENT_DEVICE_RECONNECTED,
                           Code::QDC_EVENT_RESUMED})
    {
        // Read again in each round, because the new file must differ from the one just before and
        // not merely from the first.
        const wxString before = controller->getRecordFileName();
        deviceEvent(code);
        EXPECT_NE(controller->getRecordFileName(), before) << code;
        EXPECT_TRUE(controller->isLogging());
        receive(liveFrame(3));
    }
    // A disconnection keeps the file, a stop ends the recording.
    const wxString last = controller->getRecordFileName();
    deviceEvent(Code::QDC_EVENT_DEVICE_DISCONNECTED);
    EXPECT_EQ(controller->getRecordFileName(), last);
    EXPECT_TRUE(controller->isLogging());
    deviceEvent(Code::QDC_EVENT_STOPPED);
    EXPECT_FALSE(controller->isLogging());
    // The first file has the two frames from before the connection; the last has the single frame
    // sent after the resume. The device holds no pages here, so the notices add no records of
    // their own.
    EXPECT_EQ(recordsIn(first), 2);
    EXPECT_EQ(recordsIn(last), 1);
    wxArrayString written;
    // Four files: the first one and a new one for each of the three notices. The disconnection and
    // the stop add none.
    EXPECT_EQ(wxDir::GetAllFiles(ecuDir, &written, "*.quorlog"), 4u);
}

TEST_F(QuorTuneControllerFixture, RecordingStartsAndStopsAreAnnounced)
{
    build();
    identity(1, "v2.1_u4711");
    controller->toggleLogging(true);
    controller->toggleLogging(false);
    // A buffer recording announces its start with the advanced flag set, but its end without it,
    // whichever command ends it. Hence each stop is expected as 0 and false.
    controller->toggleAdvancedLogging(true);
    // The fresh-file command and a device stop end a buffer recording this way: no analyzer.
    controller->toggleLogging(false);
    controller->toggleAdvancedLogging(true);
    controller->toggleAdvancedLogging(false);
    EventPump::forMs(20);
    const std::vector<std::pair<int, bool>> expected = {{1, false}, {0, false}, {1, true},
                                                        {0, false}, {1, true},  {0, false}};
    EXPECT_EQ(logEvents, expected);
    EXPECT_EQ(controller->getAnalyzer(), nullptr);
}

TEST_F(QuorTuneControllerFixture, BothRunningFlagsAreTheOneWriterWhicheverRecordingStartedIt)
{
    build();
    identity(1, "v2.1_u4711");
    // The flags are read through the interface, since the tools ask there; both reflect the same
    // writer, so they must be equal after each step.
    QuorTuneControllerIF* tools = controller.get();
    const struct
    {
        // A pointer to the member function lets one table mix the two commands, so a recording can
        // be started by one and stopped by the other.
        void (QuorTuneController::*toggle)(bool);
        bool start;
        bool running;
    } steps[] = {
        {&QuorTuneController::toggleLogging, true, true},          {&QuorTuneController::toggleLogging, false, false},
        {&QuorTuneController::toggleAdvancedLogging, true, true},  {&QuorTuneController::toggleLogging, false, false},
        {&QuorTuneController::toggleAdvancedLogging, true, true},  {&QuorTuneController::toggleAdvancedLogging, false, false},
    };
    int index = 0;
    for (const auto& step : steps)
    {
        SCOPED_TRACE(index++);
        (controller.get()->*step.toggle)(step.start);
        EXPECT_EQ(tools->isLogging(), step.running);
        EXPECT_EQ(tools->isAdvancedLogging(), step.running);
    }
}

TEST_F(QuorTuneControllerFixture, ANormalRecordingHasAnAnalyzerOnlyWhileItRuns)
{
    build();
    identity(1, "v2.1_u4711");
    controller->toggleLogging(true);
    // The analyzer and the tap that feeds packets to the writer exist from the start of the
    // recording; the analyzer must be gone after the stop.
    EXPECT_NE(controller->getAnalyzer(), nullptr);
    EXPECT_TRUE(controller->isBufferTapOn());
    receive(liveFrame(1));
    receive(liveFrame(2));
    controller->toggleLogging(false);
    EXPECT_EQ(controller->getAnalyzer(), nullptr);
    // An index into the history that counts from zero, so two saved records give 1.
    EXPECT_EQ(controller->getLastSavedRecord(), 1);
}

TEST_F(QuorTuneControllerFixture, TheLastSavedRecordIsFoundWhereItLiesAfterTheLiveHistoryDroppedItsOldest)
{
    build();
    identity(1, "v2.1_u4711");
    LogHistoryMgr* history = controller->getLogHistory();
    ASSERT_NE(history, nullptr);
    // Half the bound in frames of 240 bytes, each with its number in it, then a recording.
    const auto frame = [](int number) {
        std::vector<uint8_t> payload(240, 0);
        payload[2] = 1;
        payload[5] = static_cast<uint8_t>(number);
        payload[6] = static_cast<uint8_t>(number >> 8);
        payload[7] = static_cast<uint8_t>(number >> 16);
        return VORUPacket(1, 7, static_cast<uint8_t>(payload.size()), payload.data());
    };
    // The history's bound counts bytes. A frame takes its 240 payload bytes and 6 more, so this is
    // half of the frames that fit.
    const int half = static_cast<int>(LogHistoryMgr::kLiveBytes / (240 + 6) / 2);
    int number = 0;
    for (; number < half; ++number)
        history->addPacket(frame(number), -1);
    controller->toggleLogging(true);
    receive(frame(number++));
    controller->toggleLogging(false);
    const int saved = controller->getLastSavedRecord();
    // The one recorded frame is the newest in the history, so its index is the count less one.
    ASSERT_EQ(saved, history->getRecordCount(LogHistoryBase::LHK_ALL) - 1);
    // A copy of the bytes is needed, because the packet may move or its storage may change when
    // the history drops records.
    const std::vector<uint8_t> savedBytes(history->getPacket(saved)->getData(),
                                          history->getPacket(saved)->getData() + history->getPacket(saved)->getSize());

    // Adds frames until the first drop and stops there. The saved record lies in the middle of the
    // history, so the oldest ones go and it remains.
    for (int i = 0; i < 2 * half && history->getDroppedRecords() == 0; ++i)
        history->addPacket(frame(number++), -1);
    ASSERT_GT(history->getDroppedRecords(), 0);
    // Dropping records moves the later ones down: with a saved index of 500 and 20 dropped records
    // it is found at 480.
    EXPECT_EQ(controller->getLastSavedRecord(), saved - history->getDroppedRecords());
    const VORUPacket* found = history->getPacket(controller->getLastSavedRecord());
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(found->getData(), found->getData() + found->getSize()), savedBytes);
}

TEST_F(QuorTuneControllerFixture, BufferRecordingWritesWhatThePreferenceAsks)
{
    build();
    identity(1, "v2.1_u4711");
    // Three frames are in the history before the first start, two come during it and two during
    // the second. Preference 0 writes what arrives while recording, 2 and 2. Preference 1 writes
    // the whole history each time, 5 and 7. Preference 2 writes what was not yet saved, 5 and then
    // 2. With 7 nothing is written.
    const struct
    {
        long preference;
        int firstFile;
        int secondFile;
        bool tapAfterStart;
    } cases[] = {{0, 2, 2, true}, {1, 5, 7, true}, {2, 5, 2, true}, {7, 0, 0, false}};
    for (const auto& c : cases)
    {
        const wxString prefs = files.file("prefs-" + std::to_string(c.preference) + ".ini");
        QTPreferencesIni store(prefs);
        store.setLong("quorlogpreferences", c.preference);
        // The preference must be in force before the recording starts. The store is a local
        // object, so the global pointer is cleared again at the end of the round.
        QTPreferencesBase::setGlobal(&store);
        // Empties the history between the cases; otherwise the frames of the case before would be
        // counted in the files of preferences 1 and 2.
        controller->getLogRecords()->clearbuffer();
        controller->toggleLogging(false);

        for (int i = 0; i < 3; ++i)
            receive(liveFrame(static_cast<uint8_t>(i)));
        controller->toggleAdvancedLogging(true);
        EXPECT_EQ(controller->isBufferTapOn(), c.tapAfterStart) << c.preference;
        receive(liveFrame(9));
        receive(liveFrame(9));
        controller->toggleAdvancedLogging(false);
        const wxString first = controller->getRecordFileName();
        controller->toggleAdvancedLogging(true);
        receive(liveFrame(8));
        receive(liveFrame(8));
        controller->toggleAdvancedLogging(false);
        const wxString second = controller->getRecordFileName();
        // Where no file is expected it is not opened, as recordsIn would give -1 for it; its
        // absence is checked below.
        EXPECT_EQ(c.firstFile == 0 ? 0 : recordsIn(first), c.firstFile) << c.preference;
        EXPECT_EQ(c.secondFile == 0 ? 0 : recordsIn(second), c.secondFile) << c.preference;
        if (c.firstFile == 0)
        {
            EXPECT_FALSE(wxFileExists(first)) << c.preference;
        }
        QTPreferencesBase::setGlobal(nullptr);
    }
}

TEST_F(QuorTuneControllerFixture, TheQueueModeEmptiesAndHoldsBackPagePackets)
{
    build();
    controller->setRawLogQueueMode(true);
    EXPECT_TRUE(controller->getRawLogWriter()->isQueueing());
    EXPECT_EQ(controller->getRawLogWriter()->getQueueSize(), 0u);
    uint8_t bytes[2] = {1, 2};
    // Handed straight to the writer, without a recording: in queue mode the page packet waits in
    // memory.
    controller->getRawLogWriter()->addPacket(VORUPacket(0, 5, 2, 2, bytes));
    EXPECT_EQ(controller->getRawLogWriter()->getQueueSize(), 1u);
    // Switching the mode on again while it is on starts with an empty queue, so old pages do not
    // get into the next set.
    controller->setRawLogQueueMode(true);
    EXPECT_EQ(controller->getRawLogWriter()->getQueueSize(), 0u);
    controller->setRawLogQueueMode(false);
    EXPECT_FALSE(controller->getRawLogWriter()->isQueueing());
}

TEST_F(QuorTuneControllerFixture, AnotherProjectSignatureIsReported)
{
    build();
    // The expected signature comes from the global description, the other from the connected
    // firmware; a difference gives false and a warning with both texts.
    MTConfigData::getGlobal()->m_signature = "K5 2.1";
    controller->getFirmwareInfo().setSignature("K5 2.1");
    EXPECT_TRUE(controller->checkProjectSignature());
    controller->getFirmwareInfo().setSignature("K5 2.2");
    LogCapture log;
    EXPECT_FALSE(controller->checkProjectSignature());
    EXPECT_TRUE(log.contains("Project signature warning!\n\nExpected: K5 2.1\nECU uses: K5 2.2\n\n"
                             "Please Check Preferences/ini file config!"));
}

// ---- Registry, start-up order, log history, playback, GPS ----------------------------------

namespace
{
// Counts the pushes of the live-data manager.
class CountingViewer : public RTDataViewerBase
{
public:
    void reserved() override {}
    void refresh(DoubleHash* /*values*/) override { ++refreshes; }
    void registerSymbols() override {}
    void unregisterSymbols() override {}
    void SetValueIdx(int /*index*/) override {}
    int refreshes = 0;
};

// The configuration block of page 1 from offset 0.
VORUPacket pagePacket(std::vector<uint8_t> bytes)
{
    return VORUPacket(0, 13, static_cast<uint8_t>(bytes.size()), bytes.data());
}

// Describes page 1 with a configuration block of 32 bytes from offset 0. It must run before build,
// and without it a packet from pagePacket would have no described place in the image.
void describeConfigPage()
{
    VORUDescriptor& pages = MTConfigData::getGlobal()->m_voruDescriptor;
    pages.addPage(1, "r1", "w", "VORU_GET_CONFIG_1");
    pages.setVORUConfigInfo("VORU_GET_CONFIG_1", 0, 32, "");
}

// Reads through getRawData, so the result is the model's content at this moment and does not
// change with it later.
std::vector<uint8_t> firstBytes(STDataModelSerial* model, int page, int count)
{
    std::vector<uint8_t> bytes;
    for (int offset = 0; offset < count; ++offset)
        bytes.push_back(model->getRawData(page, offset));
    return bytes;
}

// Gives the index of the first line that contains the text, or the number of lines if none does.
// Callers must compare with that number before they use the result.
size_t lineIndex(const LogCapture& log, const wxString& part)
{
    const auto& lines = log.lines();
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].text.Contains(part))
            return i;
    return lines.size();
}
}

TEST_F(QuorTuneControllerFixture, InitRegistersEachSharedObjectUnderItsName)
{
    build();
    QuorContext* context = QuorContext::getInstance();
    const struct
    {
        const char* name;
        const wxObject* object;
    } entries[] = {
        {"FirmwareInfo", &controller->getFirmwareInfo()},
        {"FilePlayCommander", controller->getFilePlayCommander()},
        {"GaugeDescManager", controller->getGaugeDescManager()},
        {"RTDataMgrBase", controller->getRTDataMgrFacade()},
        {"STDataModelBase", controller->getWorkingModel()},
        {"STDataMgrBase", controller->getSTDataMgr()},
        {"LogHistoryBase", controller->getLogHistory()},
    };
    for (const auto& entry : entries)
    {
        ASSERT_NE(entry.object, nullptr) << entry.name;
        EXPECT_EQ(context->getObject(entry.name), entry.object) << entry.name;
    }
    // The static accessors and the named entries have to lead to the same objects, as code may
    // reach them either way.
    EXPECT_EQ(LogHistoryMgr::getInstance(), controller->getLogHistory());
    EXPECT_EQ(GaugeDescManager::getInstance(), controller->getGaugeDescManager());
    EXPECT_EQ(controller->getGaugeDescManager()->getConfigData(), MTConfigData::getGlobal());
    EXPECT_EQ(controller->getLogHistoryObservable(), controller->getLogHistory());
    // The history feeds the controller's own managers.
    EXPECT_EQ(controller->getLogRecords(), controller->getLogHistory()->getRecordBuffer());
}

TEST_F(QuorTuneControllerFixture, TheModulesStartInTheirOrder)
{
    LogCapture log;
    build();
    // The gauge store reads its themes first (none here), then the device controller reads
    // the link settings, then the managers and the GPS module, the history last.
    const std::vector<wxString> order = {
        "QuorTuneController::init() - START",
        "ThemesHelper::loadThemes() cannot read the theme file",
        "QuorTuneController::initSTModule()",
        "QuorTuneController::initGPSModule()",
        "QuorTuneController::init() - LogHistory created",
        "QuorTuneController::init() - END",
    };
    // Each step must be found no earlier than the one before it. Just the order is fixed: other
    // lines may stand in between.
    size_t previous = 0;
    for (const wxString& step : order)
    {
        const size_t at = lineIndex(log, step);
        ASSERT_LT(at, log.lines().size()) << step;
        EXPECT_GE(at, previous) << step;
        previous = at;
    }
    EXPECT_NE(controller->getGPSController(), nullptr);
    EXPECT_FALSE(controller->isGPSRunning());
}

TEST_F(QuorTuneControllerFixture, TheHistoryHoldsEveryRecordReceivedAndFeedsBothManagers)
{
    describeConfigPage();
    build();
    CountingViewer viewer;
    controller->getRTDataMgrFacade()->registerViewer(&viewer);
    const int frames = 25;
    receive(pagePacket({7, 8, 9}));
    for (int i = 0; i < frames; ++i)
        receive(liveFrame(1));
    LogHistoryMgr* history = controller->getLogHistory();
    // 25 frames and one page packet give 26 records. The page packet goes to the image and causes
    // no push to the live viewers, so refreshes equals the number of frames.
    EXPECT_EQ(history->getRecordCount(LogHistoryMgr::LHK_ALL), frames + 1);
    EXPECT_EQ(history->getRecordCount(QUORLogBuffer::KIND_REALTIME), frames);
    EXPECT_EQ(viewer.refreshes, frames);
    EXPECT_EQ(firstBytes(controller->getWorkingModel(), 1, 3), (std::vector<uint8_t>{7, 8, 9}));
    // The viewer is a local object that ends before the controller, so it has to be taken off the
    // list here.
    controller->getRTDataMgrFacade()->unregisterViewer(&viewer);
}

TEST_F(QuorTuneControllerFixture, GoingToARecordBringsBackThePagesInForceWhenItCame)
{
    describeConfigPage();
    build();
    // Stored packets 0 to 3 are page, frame, page, frame. The real-time records 0 and 1 are
    // therefore the packets 1 and 3.
    receive(pagePacket({1, 2, 3, 4}));
    receive(liveFrame(1));
    receive(pagePacket({9, 9, 9, 9}));
    receive(liveFrame(2));
    STDataModelSerial* image = controller->getWorkingModel();
    ASSERT_EQ(firstBytes(image, 1, 4), (std::vector<uint8_t>{9, 9, 9, 9}));
    LogHistoryMgr* history = controller->getLogHistory();
    CountingViewer viewer;
    controller->getRTDataMgrFacade()->registerViewer(&viewer);

    // Records by their place among the real-time records: 0 came after the first pages, 1
    // after the second.
    const struct
    {
        int index;
        bool found;
        std::vector<uint8_t> page;
        int current;
    } steps[] = {
        {0, true, {1, 2, 3, 4}, 0},
        {1, true, {9, 9, 9, 9}, 1},
        {0, true, {1, 2, 3, 4}, 0},
        {2, false, {1, 2, 3, 4}, 0},
        {-1, false, {1, 2, 3, 4}, 0},
    };
    // Counts the pushes expected so far. An index outside the records, 2 or -1, adds none and
    // leaves cursor and page as the step before set them.
    int pushes = 0;
    for (const auto& step : steps)
    {
        // Moving back to record 0 has to restore the older page bytes, although a later packet had
        // overwritten them in the image.
        history->setCursor(step.index, true);
        EXPECT_EQ(firstBytes(image, 1, 4), step.page) << step.index;
        EXPECT_EQ(history->getCursor(), step.current) << step.index;
        pushes += step.found ? 1 : 0;
        EXPECT_EQ(viewer.refreshes, pushes) << step.index;
    }
    // The second real-time record is stored packet 3; showing records stores nothing new.
    EXPECT_EQ(history->getPacketIndex(1), 3);
    EXPECT_EQ(history->getRecordCount(LogHistoryMgr::LHK_ALL), 4);
    controller->getRTDataMgrFacade()->unregisterViewer(&viewer);
}

TEST_F(QuorTuneControllerFixture, DeviceEventsQueuedForADestroyedControllerAreNeverHandled)
{
    build();
    for (const int code : {Code::QDC_EVENT_DEVICE_FOUND, Code::QDC_EVENT_DEVICE_CONNECTED,
                           Code::QDC_EVENT_DEVICE_DISCONNECTED, Code::QDC_EVENT_DEVICE_RECONNECTED,
                           Code::QDC_EVENT_STOPPED, Code::QDC_EVENT_RESUMED})
        controller->AddPendingEvent(QuorDeviceControllerEvent(code));
    ASSERT_TRUE(wxTheApp->HasPendingEvents());
    controller.reset();
    // The queued events went with the controller: none is left for the loop to deliver.
    EXPECT_FALSE(wxTheApp->HasPendingEvents());
    EventPump::forMs(20);
}

TEST_F(QuorTuneControllerFixture, PlaybackReplaysTheLoadedLogWithoutStoringItAgain)
{
    build();
    identity(1, "v2.1_u4711");
    const wxString log = record(5);
    FilePlayCommander* player = controller->getFilePlayCommander();
    PlaybackToolBar tools;
    tools.handTo(player);
    // The recording left its frames in the history; the failed load empties it, which the first
    // check needs.
    controller->selectInputFile(files.file("missing.quorlog"));
    player->enableTools(true);
    EXPECT_FALSE(tools.enabled("Play")) << "an empty history has nothing to play";

    controller->selectInputFile(log);
    LogHistoryMgr* history = controller->getLogHistory();
    ASSERT_EQ(history->getRecordCount(LogHistoryMgr::LHK_ALL), 5);
    EXPECT_EQ(history->getFileName(), log);
    // The player has to be set up anew over the loaded records before its tools are enabled.
    player->resetPlayer();
    player->enableTools(true);
    for (const char* key : {"Play", "Stop", "PlaySpeed", "Repeat"})
        EXPECT_TRUE(tools.enabled(key)) << key;

    // The replayed records come back to the controller, which routes them to the managers.
    DoubleHash& values = *controller->getRTDataMgrFacade()->getValueMap();
    // The history never gives -1 as an index, so a later value of 2 can come only from the replay.
    values["rtidx"] = -1;
    tools.tool("Play").click();
    EXPECT_EQ(tools.help("Play"), "Pause");
    // The help text follows the state: Pause while it plays and Play again once it has ended by
    // itself.
    ASSERT_TRUE(EventPump::until([&] { return tools.help("Play") == "Play"; }, 10000));
    // Pages 1 to 3 of the five are the log's real-time records.
    EXPECT_TRUE(EventPump::until([&] { return values["rtidx"] == 2; }, 2000));
    // Still five: replayed records pass through the controller like live ones but must not be
    // stored a second time.
    EXPECT_EQ(history->getRecordCount(LogHistoryMgr::LHK_ALL), 5);

    player->enableTools(false);
    EXPECT_FALSE(tools.enabled("Play"));
}

TEST_F(QuorTuneControllerFixture, TheGpsFollowsStartEnableAndTheInput)
{
    PtyPair gps;
    ASSERT_TRUE(gps.ok());
    // Replaces the fixture's settings, which have the GPS off, before build reads them.
    SettingsDir own;
    SettingsDir::writeFile(0, "comm_enabled=0\n[gps]\nport=" + gps.path() + "\nbaudrate=4800\nenabled=1\n");
    build();
    std::vector<int> states;
    controller->Bind(wxEVT_GPS_COMM, [&](GPSCommEvent& event) { states.push_back(event.getState()); });

    struct Row
    {
        const char* step;
        std::function<void()> act;
        bool running;
        int state;
    };
    // Recorded before the table runs, as the last row needs a log that exists.
    const wxString log = record(1);
    const std::vector<Row> rows = {
        {"start with the link off", [&] { controller->startDevices(); }, true, 1},
        {"disable", [&] { controller->enableGPS(false); }, false, 0},
        {"enable", [&] { controller->enableGPS(true); }, true, 1},
        {"a log file as input", [&] { controller->selectInputFile(log); }, false, 0},
    };
    for (const Row& row : rows)
    {
        // Cleared before each step, so the wait below cannot be met by a notice of the step
        // before.
        states.clear();
        row.act();
        EXPECT_EQ(controller->isGPSRunning(), row.running) << row.step;
        EXPECT_FALSE(controller->isDeviceWorking()) << row.step;
        ASSERT_TRUE(EventPump::until([&] { return !states.empty(); }, 2000)) << row.step;
        EXPECT_EQ(states.back(), row.state) << row.step;
    }
    controller->enableGPS(true);
    // Running and having data are two different things: the state stays 0 until a valid sentence
    // has come over the line.
    EXPECT_EQ(controller->getGpsState(), 0);
    ASSERT_TRUE(gps.send("$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n"));
    EXPECT_TRUE(EventPump::until([&] { return controller->getGpsState() == 1; }, 3000));
}

TEST_F(QuorTuneControllerFixture, TheEndOfARecordingStoresItsAnalysisBesideTheLog)
{
    build();
    identity(1, "v2.1_u4711");
    const wxString log = record(3);
    ASSERT_TRUE(wxFileExists(log));
    EXPECT_TRUE(FileAnalyzeSQL::isAnalyzed(log));
    // The analysis store is closed before the test opens the same database itself.
    FileAnalyzeSQL::close();

    wxSQLite3Database db;
    db.Open(ecuDir + wxFileName::GetPathSeparator() + "quordetails.db");
    wxSQLite3Statement query = db.PrepareStatement(
        "SELECT ftype, fw_major, fw_minor, fw_build, rpmmax, mapmax, trigerr, hasGPS, fsize FROM files WHERE fname = ?");
    query.Bind(1, wxFileName(log).GetFullName());
    wxSQLite3ResultSet row = query.ExecuteQuery();
    ASSERT_TRUE(row.NextRow());
    EXPECT_EQ(row.GetString(0), "QUORLOG file");
    // The firmware version 1.2.34 from the header is split into major 1, minor 2 and build 34.
    EXPECT_EQ(row.GetInt(1), 1);
    EXPECT_EQ(row.GetInt(2), 2);
    EXPECT_EQ(row.GetInt(3), 34);
    // Frames without engine values: no speed or pressure seen, no trigger error, no GPS.
    const int figures[] = {-1, -1, 0, 0};
    for (int column = 4; column <= 7; ++column)
        EXPECT_EQ(row.GetInt(column), figures[column - 4]) << column;
    // The size is the one of the finished file, so the entry has to be made after the recording
    // was closed.
    EXPECT_EQ(static_cast<wxULongLong>(row.GetInt(8)), wxFileName::GetSize(log));
    // One row for one log: a second would mean that the analysis was stored twice.
    EXPECT_FALSE(row.NextRow());
}

TEST_F(QuorTuneControllerFixture, EveryOtherInputStopsPlaybackAndTurnsItsToolsOff)
{
    build();
    identity(1, "v2.1_u4711");
    // Forty records keep the playback going long enough to be still running when the other input
    // is selected.
    const wxString log = record(40);
    const wxString config = files.file("tune.quorcfg");
    TempDir::writeText(config, "# Version: 1.2.34\n");
    FilePlayCommander* player = controller->getFilePlayCommander();
    PlaybackToolBar tools;
    tools.handTo(player);

    struct Row
    {
        const char* input;
        std::function<void()> select;
    };
    const std::vector<Row> rows = {
        {"ECU", [&] { controller->selectInputECU(); }},
        {"configuration file", [&] { controller->selectInputQuorCfg(config); }},
        // The tools follow a log file once the main window has parsed it: a new player over
        // the empty history turns them off.
        {"another log file",
         [&] {
             controller->selectInputFile(files.file("missing.quorlog"));
             player->resetPlayer();
         }},
    };
    for (const Row& row : rows)
    {
        // Each row needs the log loaded again, since the selection of the row before emptied the
        // history.
        controller->selectInputFile(log);
        player->resetPlayer();
        player->enableTools(true);
        ASSERT_TRUE(tools.enabled("Play")) << row.input;
        tools.tool("Play").click();
        ASSERT_TRUE(player->isPlaying()) << row.input;
        row.select();
        EXPECT_FALSE(player->isPlaying()) << row.input;
        // Play as the help text shows that the button has left its Pause state together with the
        // player.
        EXPECT_EQ(tools.help("Play"), "Play") << row.input;
        player->enableTools(true);
        EXPECT_FALSE(tools.enabled("Play")) << row.input << ": the history is empty";
    }
}

// Before any ECU or file gave the controller an identity (no device yet), a K5 file is taken
// for its own firmware at the first try; a file that is gone is refused before anything
// changes.
TEST_F(QuorTuneControllerFixture, AConfigurationFileIsTakenForItsOwnFirmwareAndAMissingOneChangesNothing)
{
    build();
    // A default identity has device -1, the state of a controller that has seen neither an ECU nor
    // a file.
    controller->getFirmwareInfo() = FirmwareInfo();
    ASSERT_EQ(controller->getFirmwareInfo().getDevice(), -1);
    const wxString config = files.file("k5.quorcfg");
    TempDir::writeText(config, "# Version: 1.2.34\n# SerialNumber: v2.1_u4711\nrpmMax=1F\n");
    LogCapture log;
    EXPECT_TRUE(controller->selectInputQuorCfg(config));
    EXPECT_EQ(log.countContaining("cannot read"), 0u);
    EXPECT_TRUE(controller->getSTDataMgr()->hasConfiguration());
    // The identity comes from the comment lines of the file; its serial number also brings device
    // 1.
    EXPECT_EQ(controller->getFirmwareInfo().getSerialNumber(), "v2.1_u4711");
    EXPECT_EQ(controller->getFirmwareInfo().getDevice(), 1);
    EXPECT_EQ(controller->getOfflineState(), 2);

    const wxString missing = files.file("gone.quorcfg");
    // The refusal logs one line and returns false. Source name, configuration and offline state 2
    // remain those of the file loaded before.
    EXPECT_FALSE(controller->selectInputQuorCfg(missing));
    EXPECT_EQ(log.countContaining("cannot read " + missing), 1u);
    EXPECT_EQ(controller->getConfigSourceName(), config);
    EXPECT_TRUE(controller->getSTDataMgr()->hasConfiguration());
    EXPECT_EQ(controller->getOfflineState(), 2);
}
