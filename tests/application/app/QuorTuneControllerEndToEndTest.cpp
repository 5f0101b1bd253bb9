/*
 * These tests run the application controller against a simulated K5 behind a pseudo-terminal, from
 * the first connection to write-back, recording and GPS. The fixture writes settings that name the
 * simulator's port, initialises the controller and puts it on the dispatcher ahead of a counting
 * handler. A test then starts the devices and pumps the event loop until the counter has seen the
 * notice it waits for; after that it compares the working image and the ECU mirror with the pages
 * the persona holds. Counts run on through a test, so the second connection is awaited as a count
 * of two.
 */
#include "application/app/QuorTuneController.h"

#include "application/app/FilePlayCommander.h"

#include "foundation/common/DirHelper.h"
#include "foundation/config/Symbol.h"
#include "formats/description/MTConfigData.h"
#include "ecu/device/QUORLogBuffer.h"
#include "ecu/device/QuorDeviceController.h"
#include "ecu/device/QuorTuneEventDispatcher.h"
#include "ecu/device/VORU2GPSConverter.h"
#include "ecu/eculink/InputEvent.h"
#include "ecu/eculink/QuorDeviceControllerEvent.h"
#include "ecu/eculink/VORUPacket.h"
#include "ecu/eculink/Voru.h"
#include "foundation/events/GPSCommEvent.h"
#include "foundation/events/GPSEvent.h"
#include "ecudata/realtime/LogHistoryMgr.h"
#include "ecudata/staticdata/STDataMgrFacade.h"
#include "ecudata/staticdata/STDataModelSerial.h"

#include "ControllerRelease.h"
#include "ecusim/ConnectionPersona.h"
#include "ecusim/EcuSimServer.h"
#include "ecusim/EcuSimulator.h"
#include "ecusim/FirmwareIdentityPersona.h"
#include "ecusim/GpsReceiverPersona.h"
#include "ecusim/MegatunePersona.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/PlaybackTools.h"
#include "support/PtyPair.h"
#include "support/SettingsDir.h"
#include "support/SimulatedK5.h"

#include <gtest/gtest.h>

#include <wx/event.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <map>
#include <memory>
#include <string>

namespace
{
using Code = QuorDeviceControllerEvent::Code;

// The bytes of each page that its tables or its configuration block carry.
const std::map<int, int> kCovered = {{1, 32}, {2, 100}, {3, 200}};

// The application controller as the main window sets it up: first handler of the event
// dispatcher, which the device controller posts to; its settings lead to the simulated K5's
// pseudo-terminal.
class QuorTuneControllerEndToEndTest : public ::testing::Test
{
protected:
    QuorTuneControllerEndToEndTest()
    {
        // The folder for device 1 is made before a controller exists, so that the recordings of a
        // test have a place to go.
        ecuDir = DirHelper::getDir(1, true);
        wxFileName::Mkdir(ecuDir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        // Counts each device notice under its event id. Skip marks the event as not consumed, so
        // counting does not end its handling.
        counter.Bind(wxEVT_QUOR_DEVICE_CONTROLLER, [this](QuorDeviceControllerEvent& event) {
            ++seen[event.GetId()];
            event.Skip();
        });
    }
    ~QuorTuneControllerEndToEndTest() override
    {
        // The controller goes first, while the server and the global description it was set up
        // with still exist; the server stops only after that.
        releaseController(controller, dispatcher);
        server.stop();
        MTConfigData::destroyGlobal();
    }

    // gpsLines: the settings' GPS entry; GPS off by default.
    void build(const std::string& gpsLines = "[gps]\nenabled=0\n")
    {
        // ASSERT leaves the function at once, so no controller is made when the pseudo-terminal
        // cannot be opened; the server's error text goes into the failure.
        ASSERT_TRUE(server.openPty()) << server.error();
        // Written before the controller is made, because init reads the settings. The GPS section
        // comes last, so a test can replace it without touching the link entries.
        SettingsDir::writeFile(0, k5.portLines() + SimulatedK5::serialSection() + "\n" + gpsLines);
        controller = std::make_unique<QuorTuneController>(nullptr);
        controller->init();
        dispatcher.addHandler(controller.get());
        dispatcher.addHandler(&counter);
        controller->getDevice()->setEventHandler(&dispatcher);
    }

    // Pumps events until the notice has been seen at least count times since the fixture was
    // built, or the time in milliseconds runs out; false means it ran out. A notice not seen yet
    // counts as zero, as the map creates its entry on first access.
    bool waitFor(int code, int count, int ms = 30000)
    {
        return EventPump::until([&] { return seen[code] >= count; }, ms);
    }

    int realtimeRecords() const { return controller->getLogRecords()->getRecords(QUORLogBuffer::KIND_REALTIME); }

    // Compares the covered bytes of each page with the simulator's own image, for page 1 the
    // offsets 0 to 31. It reports the first difference and stops there, so one wrong page does not
    // flood the output.
    void expectImageHoldsTheEcuPages(STDataModelSerial* model, const char* which)
    {
        for (const auto& page : kCovered)
        {
            const EcuSimulator::Bytes image = persona.megatune().pageImage(page.first);
            for (int offset = 0; offset < page.second; ++offset)
                if (model->getRawData(page.first, offset) != image[offset])
                {
                    ADD_FAILURE() << which << " page " << page.first << " offset " << offset;
                    return;
                }
        }
    }

    // Members are destroyed in reverse order: the settings folder and the simulator outlive the
    // dispatcher, the counter and the controller.
    SettingsDir settings;
    SimulatedK5 k5;
    // This reference and the next one bind to members of k5, so k5 has to be declared ahead of
    // them.
    EcuSimServer& server = k5.server;
    ConnectionPersona& persona = k5.persona;
    QuorTuneEventDispatcher dispatcher;
    wxEvtHandler counter;
    std::map<int, int> seen;
    wxString ecuDir;
    std::unique_ptr<QuorTuneController> controller;
};
}

TEST_F(QuorTuneControllerEndToEndTest, StartConnectsSyncsAndFeedsThePagesToTheImage)
{
    // With no argument the GPS is off, so the records checked below come from the ECU link alone.
    build();
    controller->startDevices();
    ASSERT_TRUE(waitFor(Code::QDC_EVENT_DEVICE_CONNECTED, 1));
    EXPECT_TRUE(controller->isDeviceWorking());
    EXPECT_TRUE(controller->isConnected());
    EXPECT_TRUE(controller->isEcuConnected());
    EXPECT_FALSE(controller->isBootMode());
    EXPECT_EQ(controller->getDeviceType(), 1);
    EXPECT_EQ(controller->getFirmwareInfo().getVersionString(), FirmwareIdentityPersona::kEcuVersion);
    EXPECT_EQ(controller->getConnectionInfo().deviceType, 1);
    EXPECT_EQ(controller->getRealtimeSourceName(), "ECU");
    EXPECT_EQ(controller->getConfigSourceName(), "ECU");
    EXPECT_TRUE(controller->getSTDataMgr()->isConnected());
    EXPECT_TRUE(controller->getSTDataMgr()->isOnline());
    // Lets events still in the queue after the connection notice be handled before the images are
    // compared.
    EventPump::forMs(50);
    expectImageHoldsTheEcuPages(controller->getWorkingModel(), "working");
    expectImageHoldsTheEcuPages(controller->getEcuModel(), "mirror");
    // The pages reached the history inside one page set.
    const QUORLogBuffer* records = controller->getLogRecords();
    // Five is the least a framed transfer of the three pages can give: an opening marker, a packet
    // for each page and a closing marker.
    ASSERT_GE(records->getRecords(QUORLogBuffer::KIND_ALL), 5);
    EXPECT_EQ(records->getPacket(0)->getType(), Voru::PAGE_TRANSFER_STATE);
    // A marker with payload 2 opens a page set; the one that closes it carries 3.
    EXPECT_EQ(records->getPacket(0)->getPayload()[0], 2);

    // A connection leaves polling off, so live records come only after this request. Three of them
    // show that polling goes on and was not a single answer.
    controller->enableRealtime();
    EXPECT_TRUE(EventPump::until([&] { return realtimeRecords() >= 3; }, 10000)) << realtimeRecords();
}

TEST_F(QuorTuneControllerEndToEndTest, StopAndRestartDriveTheDeviceController)
{
    build();
    controller->startDevices();
    ASSERT_TRUE(waitFor(Code::QDC_EVENT_DEVICE_CONNECTED, 1));
    controller->stopDevices();
    ASSERT_TRUE(waitFor(Code::QDC_EVENT_STOPPED, 1, 5000));
    EXPECT_FALSE(controller->isDeviceWorking());
    EXPECT_FALSE(controller->isConnected());
    EXPECT_FALSE(controller->getSTDataMgr()->isConnected());

    // A restart takes the input back from log playback: its tools go off.
    FilePlayCommander* player = controller->getFilePlayCommander();
    PlaybackToolBar tools;
    tools.handTo(player);
    // Stop is enabled whatever the history holds.
    player->enableTools(true);
    // Checked as on first; otherwise the loop after the restart would pass with tools that had
    // never been enabled.
    ASSERT_TRUE(tools.enabled("Stop"));
    controller->restartDevices();
    for (const char* key : {"Play", "Stop", "PlaySpeed", "Repeat"})
        EXPECT_FALSE(tools.enabled(key)) << key;
    EXPECT_FALSE(player->isPlaying());
    // Read straight after the restart, before the connection is complete: the restart counts as a
    // new detection. That is why the next notice is a second CONNECTED and the RECONNECTED count
    // stays at zero.
    EXPECT_EQ(controller->getDevice()->getFlags(), QuorDeviceController::FLAG_NOT_RECONNECTED);
    ASSERT_TRUE(waitFor(Code::QDC_EVENT_DEVICE_CONNECTED, 2));
    EXPECT_EQ(seen[Code::QDC_EVENT_DEVICE_RECONNECTED], 0);
    EXPECT_TRUE(controller->isConnected());
    EXPECT_TRUE(controller->getSTDataMgr()->isOnline());
}

TEST_F(QuorTuneControllerEndToEndTest, TheDevicesToolsSwitchStopsLoudlyAndStartsAFreshDetection)
{
    build();
    // isDeviceRunning is false before the start, true after it and false again once the stop
    // notice has come, which is the state the switch in the tools shows.
    EXPECT_FALSE(controller->isDeviceRunning());
    controller->startDevices();
    ASSERT_TRUE(waitFor(Code::QDC_EVENT_DEVICE_CONNECTED, 1));
    EXPECT_TRUE(controller->isDeviceRunning());
    controller->disconnectDevice();
    ASSERT_TRUE(waitFor(Code::QDC_EVENT_STOPPED, 1, 5000)) << "a stop the tools are told of";
    EXPECT_FALSE(controller->isDeviceRunning());

    FilePlayCommander* player = controller->getFilePlayCommander();
    PlaybackToolBar tools;
    tools.handTo(player);
    player->enableTools(true);
    ASSERT_TRUE(tools.enabled("Stop"));
    // Unlike the connection itself, the running state, the tools and the flags change within this
    // call, so they are checked without pumping events.
    controller->connectDevice();
    EXPECT_TRUE(controller->isDeviceRunning());
    for (const char* key : {"Play", "Stop", "PlaySpeed", "Repeat"})
        EXPECT_FALSE(tools.enabled(key)) << key;
    EXPECT_EQ(controller->getDevice()->getFlags(), QuorDeviceController::FLAG_NOT_RECONNECTED);
    ASSERT_TRUE(waitFor(Code::QDC_EVENT_DEVICE_CONNECTED, 2));
    EXPECT_EQ(seen[Code::QDC_EVENT_DEVICE_RECONNECTED], 0);
}

TEST_F(QuorTuneControllerEndToEndTest, AReconnectionKeepsTheUserEditsAndSplitsTheRecording)
{
    build();
    controller->startDevices();
    ASSERT_TRUE(waitFor(Code::QDC_EVENT_DEVICE_CONNECTED, 1));
    controller->enableRealtime();
    controller->toggleLogging(true);
    // The name is kept now because the reconnection below gives the recording a new one.
    const wxString first = controller->getRecordFileName();
    ASSERT_TRUE(EventPump::until([&] { return realtimeRecords() >= 2; }, 10000));

    // An edit the ECU has not been sent.
    const uint8_t ecuByte = persona.megatune().pageImage(2)[5];
    // The cast wraps, so an ECU byte of 255 gives 0; the edit differs from the ECU's value in
    // every case.
    const uint8_t edited = static_cast<uint8_t>(ecuByte + 1);
    // Changes page 2, offset 5 of the working image. The mirror must keep the ECU's byte, which is
    // how the two are told apart after the reconnection.
    controller->getWorkingModel()->setByte(edited, 2, 5, STDataModelBase::USER);

    // With its polls unanswered the device controller takes the ECU for gone, although the port
    // stays open. Recording has to outlast this pause.
    persona.megatune().silencePolls(MegatunePersona::kAlways);
    ASSERT_TRUE(waitFor(Code::QDC_EVENT_DEVICE_DISCONNECTED, 1, 20000));
    EXPECT_FALSE(controller->getSTDataMgr()->isConnected());
    EXPECT_FALSE(controller->getSTDataMgr()->isOnline());
    EXPECT_TRUE(controller->isLogging());
    persona.megatune().silencePolls(0);
    // A link that comes back by itself is announced as RECONNECTED, not as a second CONNECTED.
    ASSERT_TRUE(waitFor(Code::QDC_EVENT_DEVICE_RECONNECTED, 1));
    EventPump::forMs(50);

    EXPECT_TRUE(controller->getSTDataMgr()->isConnected());
    EXPECT_TRUE(controller->getSTDataMgr()->isOnline());
    EXPECT_EQ(controller->getWorkingModel()->getRawData(2, 5), edited);
    EXPECT_EQ(controller->getEcuModel()->getRawData(2, 5), ecuByte);
    EXPECT_EQ(controller->getFirmwareInfo().getVersionString(), FirmwareIdentityPersona::kEcuVersion);

    const wxString second = controller->getRecordFileName();
    EXPECT_NE(second, first);
    // Recording is still on here, so the new file must appear through the packets that follow the
    // reconnection and not through the closing of the log.
    ASSERT_TRUE(EventPump::until([&] { return wxFileExists(second); }, 10000));
    controller->toggleLogging(false);
    EXPECT_TRUE(wxFileExists(first));
    // A closed recording ends on a block boundary: 1024 or 1536 bytes pass, 1500 would not.
    EXPECT_EQ(wxFileName::GetSize(second).GetValue() % 512, 0u);
}

TEST_F(QuorTuneControllerEndToEndTest, OfflineEditsOfTheSameFirmwareSurviveTheNextConnectionAndAreWrittenBack)
{
    build();
    controller->startDevices();
    ASSERT_TRUE(waitFor(Code::QDC_EVENT_DEVICE_CONNECTED, 1));
    controller->enableRealtime();
    persona.megatune().silencePolls(MegatunePersona::kAlways);
    ASSERT_TRUE(waitFor(Code::QDC_EVENT_DEVICE_DISCONNECTED, 1, 20000));

    // Edited while the link is down: an offline edit of the image.
    const std::unique_ptr<Symbol> cell(Symbol::newConstant("cell", 2, 5));
    const uint8_t ecuByte = persona.megatune().pageImage(2)[5];
    const uint8_t edited = static_cast<uint8_t>(ecuByte + 3);
    controller->getSTDataMgr()->setRawValue(*cell, 0, 0, edited);
    // The edit has to be on the offline list before the link returns; without it the test would
    // prove nothing about survival.
    ASSERT_FALSE(controller->getSTDataMgr()->getOfflineEdits().empty());

    persona.megatune().silencePolls(0);
    // An explicit restart gives a second CONNECTED, where the pages are read anew and compared
    // with the identity seen before.
    controller->restartDevices();
    ASSERT_TRUE(waitFor(Code::QDC_EVENT_DEVICE_CONNECTED, 2));
    EventPump::forMs(50);
    EXPECT_TRUE(controller->isSameFirmware());
    EXPECT_EQ(controller->getWorkingModel()->getRawData(2, 5), edited);
    EXPECT_EQ(controller->getEcuModel()->getRawData(2, 5), ecuByte);
    ASSERT_FALSE(controller->hasNoConfigDifferences());
    // Differences are kept as a set of offsets for each page, here page 2 with offset 5.
    EXPECT_EQ(controller->getConfigDifferences().at(2).count(5), 1u);

    LogCapture log;
    controller->writeConfigDifferences();
    EXPECT_GE(log.countContaining("pageNo: 2, pageOffset: 5, value: " + std::to_string(edited)), 1u);
    // The mirror takes the written value at once, while the simulator's page follows when the
    // bytes have crossed the line; hence the wait below.
    EXPECT_EQ(controller->getEcuModel()->getRawData(2, 5), edited);
    EXPECT_TRUE(EventPump::until([&] { return persona.megatune().pageImage(2)[5] == edited; }, 10000));
}

TEST_F(QuorTuneControllerEndToEndTest, AConnectionToAnotherFirmwareReplacesOfflineEditsAndSaysSo)
{
    build();
    // Edited before any ECU was seen: the identity that follows is another one.
    const std::unique_ptr<Symbol> cell(Symbol::newConstant("cell", 2, 5));
    const uint8_t ecuByte = persona.megatune().pageImage(2)[5];
    // No device has been started, so this edit belongs to no known firmware when the pages arrive.
    controller->getSTDataMgr()->setRawValue(*cell, 0, 0, static_cast<uint8_t>(ecuByte + 3));
    LogCapture log;
    controller->startDevices();
    ASSERT_TRUE(waitFor(Code::QDC_EVENT_DEVICE_CONNECTED, 1));
    EventPump::forMs(50);
    EXPECT_FALSE(controller->isSameFirmware());
    EXPECT_EQ(controller->getWorkingModel()->getRawData(2, 5), ecuByte);
    // Both images now hold the ECU's bytes, so nothing is left to write back and the edit cannot
    // reach this other firmware by mistake.
    EXPECT_TRUE(controller->hasNoConfigDifferences());
    EXPECT_TRUE(controller->getSTDataMgr()->getOfflineEdits().empty());
    EXPECT_EQ(log.countContaining("offline edits replaced by the pages of firmware 1.2.34"), 1u);
}

TEST_F(QuorTuneControllerEndToEndTest, GpsPositionsTravelWithTheEcuPacketsAndTheDataStateReachesTheListeners)
{
    PtyPair gpsLine;
    ASSERT_TRUE(gpsLine.ok());
    // The persona sends its sentences through the first callback and reads the line's baud rate
    // through the second, so the rate from the settings takes part in the test.
    GpsReceiverPersona receiver([&](const GpsReceiverPersona::Bytes& b) { return gpsLine.send(b); },
                                [&] { return gpsLine.lineBaudRate(); }, 9600);
    build("[gps]\nport=" + gpsLine.path() + "\nbaudrate=9600\nenabled=1\n");
    std::vector<int> running;
    std::vector<int> dataStates;
    std::vector<VORUPacket> posted;
    wxEvtHandler tool;
    controller->Bind(wxEVT_GPS_COMM, [&](GPSCommEvent& event) {
        running.push_back(event.getState());
        event.Skip();
    });
    controller->Bind(wxEVT_GPS, [&](GPSEvent& event) {
        dataStates.push_back(event.getState());
        event.Skip();
    });
    // Keeps a copy of the packets that carry positions, real-time ones with page index 32, as an
    // independent source for the track. Skip lets the controller handle them as well.
    controller->Bind(wxEVT_INPUT, [&](InputEvent& event) {
        if (event.getPacket().getType() == Voru::REALTIME && event.getPacket().getPageIndex() == 32)
            posted.push_back(event.getPacket());
        event.Skip();
    });
    controller->startDevices();
    ASSERT_TRUE(waitFor(Code::QDC_EVENT_DEVICE_CONNECTED, 1));
    EXPECT_TRUE(controller->isGPSRunning());
    const QUORLogBuffer* records = controller->getLogRecords();
    ASSERT_TRUE(EventPump::until([&] { return records->getRecords(QUORLogBuffer::KIND_GPS) >= 4; }, 10000));
    // One running notice in all this time: the arriving data is reported through the other event
    // and does not repeat it.
    EXPECT_EQ(running, std::vector<int>{1});
    ASSERT_FALSE(dataStates.empty());
    EXPECT_EQ(dataStates[0], 1);
    EXPECT_EQ(controller->getGpsState(), 1);

    // The history's track is what the last posted packets give (it starts afresh when the
    // ECU connects).
    receiver.stop();
    EventPump::forMs(100);
    LogRecordMaps points;
    controller->getLogHistory()->getGPSPoints(points);
    ASSERT_GE(points.size(), 4u);
    ASSERT_GE(posted.size(), points.size());
    VORU2GPSConverter converter;
    // Takes as many packets from the end as the history has points. With 7 posted and 4 points the
    // loop runs from 3 to 6 and leaves out those from before the connection.
    for (size_t i = posted.size() - points.size(); i < posted.size(); ++i)
        converter.processPacket(&posted[i]);
    const GPSPoints direct = converter.getPoints();
    ASSERT_EQ(points.size(), direct.size());
    for (size_t i = 0; i < points.size(); ++i)
    {
        EXPECT_DOUBLE_EQ((*points[i])["latitudeDec"], direct[i].latitude) << i;
        EXPECT_DOUBLE_EQ((*points[i])["longitudeDec"], direct[i].longitude) << i;
        EXPECT_DOUBLE_EQ((*points[i])["gpsSpeed"], direct[i].speed) << i;
    }
    // 47.476208333 degrees are 47 degrees and 28.5725 minutes, since 0.476208333 times 60 is
    // 28.5725. This ties the track to a fixed position and not just to the converter's own result.
    EXPECT_NEAR(direct.back().latitude, 47.476208333, 1e-8);

    controller->enableGPS(false);
    ASSERT_TRUE(EventPump::until([&] { return running.size() >= 2; }, 3000));
    EXPECT_EQ(running.back(), 0);
    EXPECT_FALSE(controller->isGPSRunning());
}
