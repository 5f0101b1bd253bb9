/*
 * Checks the life of an AIM link and the traffic through it, from its settings record over start
 * and stop to its end by silence. A simulated dash on a pseudo terminal plays the far side, while
 * an Owner records the packets, notices and port errors that reach it. The link has a worker of
 * its own, so tests pump the event loop until the port is open or an event has arrived. Stopping
 * drops the controller, and a later start builds a new one from the settings record.
 */
#include "tuning/aim/AIMCommunicationThread.h"

#include "tuning/aim/AIMDetectorEvent.h"
#include "tuning/aim/AIMDeviceController.h"
#include "ecu/eculink/CommunicationBase.h"
#include "ecu/eculink/CommunicationController2.h"
#include "ecu/eculink/CommunicationEvent.h"
#include "ecu/eculink/InputEvent.h"
#include "ecu/eculink/SerialConfig.h"
#include "ecu/eculink/VORUPacket.h"
#include "foundation/events/GeneralEvent.h"

#include "ecusim/AimDashPersona.h"
#include "ecusim/EcuSimServer.h"
#include "ecusim/EcuSimulator.h"
#include "support/EventPump.h"

#include <gtest/gtest.h>

#include <wx/thread.h>

#include <string>
#include <vector>

namespace
{
using Bytes = EcuSimulator::Bytes;

// The link's owner: what reaches it, and whether it came on the GUI thread.
class Owner : public wxEvtHandler
{
public:
    Owner()
    {
        Bind(wxEVT_INPUT, &Owner::onPacket, this);
        Bind(wxEVT_GENERAL, &Owner::onNotice, this);
        Bind(wxEVT_COMMUNICATION, &Owner::onPort, this);
        Bind(wxEVT_AIM_DETECTOR, &Owner::onReport, this);
    }
    std::vector<Bytes> payloads;
    std::vector<std::pair<int, std::string>> notices;
    std::vector<int> portCodes;
    int reports = 0;
    // Counts packets, notices and port events handled outside the GUI thread. Tests expect 0, as
    // an owner may touch its windows from these handlers.
    int offGuiThread = 0;

private:
    void note() { offGuiThread += wxThread::IsMain() ? 0 : 1; }
    void onPacket(InputEvent& event)
    {
        note();
        const VORUPacket& packet = event.getPacket();
        // Byte 3 of the packet holds the payload length and the payload starts at byte 4, so a
        // length of 3 copies bytes 4 to 6.
        payloads.emplace_back(packet.getData() + 4, packet.getData() + 4 + packet.getData()[3]);
    }
    void onNotice(GeneralEvent& event)
    {
        note();
        notices.emplace_back(event.GetId(), event.getText().ToStdString());
    }
    void onPort(CommunicationEvent& event)
    {
        note();
        portCodes.push_back(event.GetId());
    }
    // Counted to show that the client's own report does not get through to the owner.
    void onReport(AIMDetectorEvent&) { ++reports; }
};

// The port name is known only after openPty(), so the settings are filled after it. Tests assert
// started before they build a link on these settings.
struct DashLink
{
    DashLink() : server(dash)
    {
        AimDashPersona::install(dash);
        started = server.openPty();
        settings.setPortName(server.ptyPath());
        settings.setBaudRate(19200);
    }
    EcuSimulator dash;
    EcuSimServer server;
    SerialConfig settings;
    bool started = false;
};

// Fills a record and opens nothing, so a name without a device serves for tests that never start
// the link.
SerialConfig portNamed(const wxString& name)
{
    SerialConfig settings;
    settings.setPortName(name);
    settings.setBaudRate(9600);
    return settings;
}

// The worker opens the port some time after start(), so tests poll this. The controller is null
// after a stop, hence the check of every step before the next one is used.
bool portOpen(AIMCommunicationThread& link)
{
    return link.getController() && link.getController()->getPort() && link.getController()->getPort()->isOpen();
}
}

TEST(AIMCommunicationThreadTest, SettingsRecordTakesPortAndRateWithTheLinkTimings)
{
    Owner owner;
    AIMCommunicationThread link(portNamed("COM3"), &owner);
    EXPECT_EQ("COM3", link.getSettings().port);
    EXPECT_EQ(9600, link.getSettings().serialBaudrate);
    // portNamed() sets a name and a rate only; the 40, the 20 and the mode are the link's own
    // additions, and they outlast a change of the serial settings.
    EXPECT_EQ(40, link.getSettings().timeout);
    EXPECT_EQ(20, link.getSettings().interWriteDelay);
    EXPECT_EQ("SERIAL", link.getSettings().mode);
    ASSERT_NE(nullptr, link.getController()) << "ready, not started";
    EXPECT_TRUE(link.getController()->isStopped());
    EXPECT_FALSE(link.isRunning());

    link.setSerialConfig(portNamed("COM7"));
    EXPECT_EQ("COM7", link.getSettings().port);
    EXPECT_EQ(40, link.getSettings().timeout);
}

TEST(AIMCommunicationThreadTest, StartTwiceKeepsOneControllerAndOneWorker)
{
    DashLink dash;
    ASSERT_TRUE(dash.started);
    Owner owner;
    AIMCommunicationThread link(dash.settings, &owner);
    link.start();
    AIMDeviceController* controller = link.getController();
    ASSERT_NE(nullptr, controller);
    CommunicationController2* driver = controller->getDriver();
    ASSERT_NE(nullptr, driver);
    // With a controller present a second start must leave it and its driver alone; a second worker
    // would compete for the same port.
    link.start();
    EXPECT_EQ(controller, link.getController());
    EXPECT_EQ(driver, link.getController()->getDriver());
    EXPECT_TRUE(link.isRunning());
    ASSERT_TRUE(EventPump::until([&] { return portOpen(link); }, 3000));

    link.stop();
    EXPECT_EQ(nullptr, link.getController());
    EXPECT_FALSE(link.isRunning());
    link.stop();
    EXPECT_EQ(nullptr, link.getController());
    // Sending with no controller left has to be a quiet no-op.
    link.sendPacket(VORUPacket(0, 0x91, 3, Bytes{1, 2, 3}.data()));
    // A stop on request is no timeout, so the owner hears nothing.
    EXPECT_TRUE(owner.notices.empty());
}

TEST(AIMCommunicationThreadTest, StopBeforeStartThenStartBuildsANewControllerFromTheRecord)
{
    DashLink dash;
    ASSERT_TRUE(dash.started);
    Owner owner;
    AIMCommunicationThread link(portNamed("COM3"), &owner);
    // The constructor has already made a controller for COM3. Stopping removes it, so the start
    // below has to build one from the replaced record, which the port name then proves.
    link.stop();
    EXPECT_EQ(nullptr, link.getController());
    link.setSerialConfig(dash.settings);
    link.start();
    ASSERT_NE(nullptr, link.getController());
    EXPECT_TRUE(link.isRunning());
    EXPECT_EQ(wxString(dash.server.ptyPath()), link.getController()->getSerialConfig().getPortName());
    ASSERT_TRUE(EventPump::until([&] { return portOpen(link); }, 3000));

    // startNew only acts without a controller.
    AIMDeviceController* controller = link.getController();
    link.startNew();
    EXPECT_EQ(controller, link.getController());
    link.stop();
    // With the controller gone, startNew() both builds and starts one.
    link.startNew();
    EXPECT_NE(nullptr, link.getController());
    EXPECT_TRUE(link.isRunning());
}

TEST(AIMCommunicationThreadTest, FramesBothWaysThenSilenceStopsTheLinkWithATimeoutNotice)
{
    DashLink dash;
    ASSERT_TRUE(dash.started);
    Owner owner;
    AIMCommunicationThread link(dash.settings, &owner);
    link.start();
    ASSERT_TRUE(EventPump::until([&] { return portOpen(link); }, 3000));

    link.sendPacket(VORUPacket(0, 0x91, 3, Bytes{0x01, 0x0B, 0xB8}.data()));
    ASSERT_TRUE(EventPump::until([&] { return dash.dash.receivedBytes().size() >= 5; }, 3000));
    // Three payload bytes travel as five: A3 is put after the first byte, and the last one is the
    // low byte of the sum. 01 + A3 + 0B + B8 gives 167 in hex, so 67 is sent.
    EXPECT_EQ((Bytes{0x01, 0xA3, 0x0B, 0xB8, 0x67}), dash.dash.receivedBytes());

    Bytes frames = AimDashPersona::frameOf(0x05, 1000);
    const Bytes second = AimDashPersona::frameOf(0x21, 18000);
    // Both frames go out in one burst, so the receiver has to find the border between them itself.
    frames.insert(frames.end(), second.begin(), second.end());
    dash.dash.sendBytes(frames);
    ASSERT_TRUE(EventPump::until([&] { return owner.payloads.size() == 2; }, 3000));
    // The value follows the first byte with its high byte in front: 1000 is 03 E8, and 18000 below
    // is 46 50.
    EXPECT_EQ((Bytes{0x05, 0x03, 0xE8}), owner.payloads[0]);
    EXPECT_EQ((Bytes{0x21, 0x46, 0x50}), owner.payloads[1]);

    // A report in any other spelling changes nothing.
    AIMDetectorEvent lower(0);
    lower.setText("timeout");
    link.ProcessEvent(lower);
    EXPECT_TRUE(link.isRunning());
    EXPECT_NE(nullptr, link.getController());

    // Nothing more is sent from here on, so the silence itself must end the link; the 20 seconds
    // are just an upper limit for the wait.
    ASSERT_TRUE(EventPump::until([&] { return !owner.notices.empty(); }, 20000));
    EXPECT_EQ((std::vector<std::pair<int, std::string>>{{520, "timeout"}}), owner.notices);
    // By the time the owner hears the notice the link has stopped itself, so the owner need not
    // call stop().
    EXPECT_EQ(nullptr, link.getController());
    EXPECT_FALSE(link.isRunning());
    EXPECT_EQ(0, owner.reports) << "the owner hears the notice, not the client's report";
    EXPECT_EQ(0, owner.offGuiThread);
}

TEST(AIMCommunicationThreadTest, ATimeoutReportAfterStopStillNotifiesTheOwner)
{
    Owner owner;
    AIMCommunicationThread link(portNamed("COM3"), &owner);
    link.stop();
    AIMDetectorEvent report(0);
    report.setText("TIMEOUT");
    // The report is handed in directly, as one would arrive that was still queued when the link
    // stopped. The notice must go out even though there is no controller to stop.
    link.ProcessEvent(report);
    EventPump::forMs(20);
    EXPECT_EQ((std::vector<std::pair<int, std::string>>{{520, "timeout"}}), owner.notices);
}

TEST(AIMCommunicationThreadTest, APortThatCannotBeOpenedReachesTheOwner)
{
    Owner owner;
    AIMCommunicationThread link(portNamed("/dev/ttyNoSuchAimPort"), &owner);
    link.start();
    ASSERT_TRUE(EventPump::until([&] { return !owner.portCodes.empty(); }, 5000));
    EXPECT_EQ(CommunicationEvent::CANNOT_OPEN_PORT, owner.portCodes[0]);
    EXPECT_EQ(0, owner.offGuiThread);
    link.stop();
}

TEST(AIMCommunicationThreadTest, DestroyingARunningLinkStopsItsWorkerFirst)
{
    DashLink dash;
    ASSERT_TRUE(dash.started);
    Owner owner;
    {
        // The inner block destroys the link while its worker holds the open port; the owner and
        // the dash outlive it.
        AIMCommunicationThread link(dash.settings, &owner);
        link.start();
        ASSERT_TRUE(EventPump::until([&] { return portOpen(link); }, 3000));
    }
    // A frame sent now would reach the owner only if something of the link were still reading.
    dash.dash.sendBytes(AimDashPersona::frameOf(1, 2));
    EventPump::forMs(100);
    EXPECT_TRUE(owner.payloads.empty());
}
