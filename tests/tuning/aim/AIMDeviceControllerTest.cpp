/*
 * Runs the controller that owns the dash link against a simulated dash on a pseudo-terminal.
 * Starting it builds a port, a client and a driver that joins them; packets handed to the client's
 * event handler then leave as dash frames, and frames from the dash come back to the window as
 * packets. The port opens some time after start returns, so the tests wait for isOpen before they
 * rely on it. Stopping, restarting and destroying are checked for leftover ports, and a connection
 * type other than serial for building nothing.
 */
#include "tuning/aim/AIMDeviceController.h"

#include "tuning/aim/AIMDetectorEvent.h"
#include "tuning/aim/AIMDetector.h"
#include "ecu/eculink/CommunicationBase.h"
#include "ecu/eculink/CommunicationController2.h"
#include "ecu/eculink/InputEvent.h"
#include "ecu/eculink/VORUPacket.h"

#include "ecusim/AimDashPersona.h"
#include "ecusim/EcuSimServer.h"
#include "ecusim/EcuSimulator.h"
#include "support/AimDashWindow.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <wx/log.h>

#include <dirent.h>
#include <unistd.h>

#include <mutex>
#include <string>
#include <vector>

namespace
{
using Bytes = EcuSimulator::Bytes;

using LockedDashWindow = AimDashWindow;

// A dash logger on a pseudo-terminal of its own, beside any ECU link.
struct Dash
{
    // server is built from dash, and members are made in the order of their declaration, so dash
    // has to stay declared before it.
    Dash() : server(dash)
    {
        AimDashPersona::install(dash);
        started = server.openPty();
        // The path is known only once the terminal has been opened.
        config.port = server.ptyPath();
        config.serialBaudrate = 9600;
        config.timeout = 40;
        config.interWriteDelay = 20;
    }

    EcuSimulator dash;
    EcuSimServer server;
    QuorDeviceControllerConfig config;
    bool started = false;
};

// How many of this process's descriptors have the path open (the pty server holds one itself).
int openedHere(const wxString& path)
{
    int count = 0;
    DIR* fds = opendir("/proc/self/fd");
    // -1 cannot pass for a count: the check for one more than before would then compare -1 with 0
    // and fail.
    if (!fds)
        return -1;
    while (const dirent* entry = readdir(fds))
    {
        char target[512];
        const std::string link = std::string("/proc/self/fd/") + entry->d_name;
        // readlink adds no terminator, so the string is built from the returned length. The
        // entries "." and ".." are no links; they give -1 and are passed over.
        const ssize_t length = readlink(link.c_str(), target, sizeof(target) - 1);
        if (length > 0 && std::string(target, static_cast<size_t>(length)) == path.utf8_string())
            ++count;
    }
    closedir(fds);
    return count;
}
}

TEST(AIMDeviceControllerTest, BuiltAndDestroyedWithoutStartOpensNothing)
{
    QuorDeviceControllerConfig config;
    config.port = "COM3";
    config.serialBaudrate = 9600;
    AIMDeviceController controller(config, nullptr);
    EXPECT_TRUE(controller.isStopped());
    EXPECT_EQ(nullptr, controller.getPort());
    EXPECT_EQ(nullptr, controller.getDriver());
    EXPECT_EQ(nullptr, controller.getClientEventHandler());
    // Stopping what was never started must do nothing.
    controller.stop();
    EXPECT_TRUE(controller.isStopped());
}

TEST(AIMDeviceControllerTest, StartOpensThePortAtItsRateAndLogsIt)
{
    Dash dash;
    ASSERT_TRUE(dash.started);
    LockedDashWindow window;
    LogCapture log;
    AIMDeviceController controller(dash.config, &window);
    controller.start();
    EXPECT_FALSE(controller.isStopped());
    // Asserted before the wait, because the waiting lambda uses the port pointer unchecked.
    ASSERT_NE(nullptr, controller.getPort());
    EXPECT_EQ(9600, controller.getSerialConfig().getBaudRate());
    ASSERT_TRUE(EventPump::until([&controller] { return controller.getPort()->isOpen(); }, 3000));
    EXPECT_EQ(9600, controller.getPort()->getBaudRate());
    // The rate as the dash's end of the line sees it, which shows that the setting reached the
    // terminal and not just the port object.
    EXPECT_EQ(9600, dash.server.lineBaudRate());
    wxLog::FlushActive();
    EXPECT_EQ(1u, log.countAtAnyLine("void AIMDeviceController::initCommunication() in line:# Create SerialPort! - "
                                     "port: " +
                                     wxString(dash.server.ptyPath()) + ", baudrate: 9600"));
    controller.stop();
    EXPECT_TRUE(controller.isStopped());
    EXPECT_EQ(nullptr, controller.getPort());
}

TEST(AIMDeviceControllerTest, FramesCrossBothWaysUntilTheDashFallsSilent)
{
    Dash dash;
    ASSERT_TRUE(dash.started);
    LockedDashWindow window;
    AIMDeviceController controller(dash.config, &window);
    controller.start();
    ASSERT_NE(nullptr, controller.getClientEventHandler());

    InputEvent out(0);
    const Bytes payload = {0x05, 0x12, 0x34};
    out.setPacket(VORUPacket(0, 0x91, 3, payload.data()));
    controller.getClientEventHandler()->ProcessEvent(out);
    // Five bytes are one whole frame; a shorter wait could compare half of it.
    ASSERT_TRUE(EventPump::until([&dash] { return dash.dash.receivedBytes().size() >= 5; }, 3000));
    EXPECT_EQ((Bytes{0x05, 0xA3, 0x12, 0x34, 0xEE}), dash.dash.receivedBytes());
    // Only now: opening the port drops what waited on the line before.
    dash.dash.sendBytes(AimDashPersona::frameOf(0x05, 0x1234));
    ASSERT_TRUE(EventPump::until([&window] { return window.packetCount() == 1; }, 3000));
    EXPECT_EQ(0x91, window.packets[0][2]);
    // The payload follows a four-byte header: bytes 4 to 6 are the channel and the two value
    // bytes.
    EXPECT_EQ((Bytes{0x05, 0x12, 0x34}), Bytes(window.packets[0].begin() + 4, window.packets[0].begin() + 7));

    // Silence ends the client, which says so; the controller stays started until stopped.
    ASSERT_TRUE(EventPump::until([&window] { return !window.reports.empty(); }, 20000));
    // The one entry also shows that the end is reported once.
    EXPECT_EQ(std::vector<std::string>{"TIMEOUT"}, window.reports);
    EXPECT_FALSE(controller.isStopped());
    controller.stop();
}

TEST(AIMDeviceControllerTest, StopThenStartLeavesOneDriverClientAndPort)
{
    Dash dash;
    ASSERT_TRUE(dash.started);
    LockedDashWindow window;
    AIMDeviceController controller(dash.config, &window);
    controller.start();
    ASSERT_TRUE(EventPump::until([&controller] { return controller.getPort()->isOpen(); }, 3000));
    controller.stop();
    EXPECT_NE(nullptr, controller.getDriver()) << "the driver stays until the next start";

    controller.start();
    CommunicationController2* driver = controller.getDriver();
    ASSERT_NE(nullptr, driver);
    ASSERT_NE(nullptr, controller.getClient());
    ASSERT_NE(nullptr, controller.getPort());
    // The kept driver from the first run must not be left pointing at the port that stop removed.
    EXPECT_EQ(controller.getPort(), driver->getCommunicationBase());
    EXPECT_EQ(static_cast<wxEvtHandler*>(controller.getClient()), controller.getClientEventHandler());
    ASSERT_TRUE(EventPump::until([&controller] { return controller.getPort()->isOpen(); }, 3000));

    // Restarting over a running link replaces it as well.
    QuorDeviceControllerConfig again = dash.config;
    // No stop comes first here: start itself has to take down the running link.
    controller.start(again);
    EXPECT_EQ(controller.getPort(), controller.getDriver()->getCommunicationBase());
    ASSERT_TRUE(EventPump::until([&controller] { return controller.getPort()->isOpen(); }, 3000));
}

TEST(AIMDeviceControllerTest, DestroyingAStartedControllerStopsItsDriverFirst)
{
    Dash dash;
    ASSERT_TRUE(dash.started);
    // The server's own descriptor is part of this number, so only the difference tells what the
    // controller opened.
    const int before = openedHere(dash.config.port);
    {
        // The inner scope destroys the controller while its link is open and no stop was called.
        AIMDeviceController controller(dash.config, nullptr);
        controller.start();
        ASSERT_TRUE(EventPump::until([&controller] { return controller.getPort()->isOpen(); }, 3000));
        EXPECT_EQ(openedHere(dash.config.port), before + 1);
    }
    // The worker and its port are gone with the controller; the dash side is left alone.
    dash.dash.sendBytes(AimDashPersona::frameOf(1, 2));
    // Gives anything left behind time to act before the descriptors are counted again.
    EventPump::forMs(50);
    EXPECT_EQ(openedHere(dash.config.port), before);
}

TEST(AIMDeviceControllerTest, AnotherConnectionTypeOpensNoPort)
{
    QuorDeviceControllerConfig config;
    // The other tests leave mode at its default, which is the serial one.
    config.mode = "TCP";
    AIMDeviceController controller(config, nullptr);
    controller.start();
    EXPECT_EQ(nullptr, controller.getPort());
    EXPECT_EQ(nullptr, controller.getDriver());
    EXPECT_EQ(nullptr, controller.getClient());
}
