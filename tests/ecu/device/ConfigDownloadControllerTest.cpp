/*
 * Runs a real ConfigDownloadController against a simulated ECU behind a pseudo-terminal and
 * compares the exact list of events it posts. The fixture opens the terminal and the port; run()
 * then sets the ECU's mode and answers, builds a device controller that owns the link, starts the
 * download and pumps events until an end or a failure is recorded. One test does these steps
 * itself, because an event filter has to be in place before the start. The driver works on the
 * port while the test thread pumps events, so it must be stopped before the port or the client
 * goes away.
 */
#include "ecu/device/ConfigDownloadController.h"

#include "ecu/device/ConfigDownloader.h"
#include "ecu/device/QuorDeviceControllerBase.h"
#include "ecu/eculink/CommunicationController2.h"
#include "ecu/eculink/CommunicationControllerClient.h"
#include "ecu/eculink/CommunicationEvent.h"
#include "ecu/eculink/ECUInfo.h"
#include "ecu/eculink/InputEvent.h"
#include "ecu/eculink/QuorCommand.h"
#include "ecu/eculink/SerialConfig.h"
#include "ecu/eculink/SerialPortHandlerSFile.h"

#include "ecusim/ConfigTextPersona.h"
#include "ecusim/EcuSimServer.h"
#include "ecusim/EcuSimulator.h"
#include "support/EventPump.h"

#include <gtest/gtest.h>

#include <wx/utils.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Just the link of a device controller: its port, driver and device mode.
class LinkOnlyDeviceController : public QuorDeviceControllerBase
{
public:
    LinkOnlyDeviceController(CommunicationBase* port, int mode)
    {
        // The same port goes to the base class and to the driver. It stays owned by the fixture
        // and must outlive this object.
        m_commBase = port;
        m_communicationController = new CommunicationController2(this, nullptr, port);
        m_deviceInfo.deviceType = 1;
        m_deviceInfo.deviceMode = mode;
        m_baudrates.Add(19200);
        setTimeout(100);
    }
    ~LinkOnlyDeviceController() override
    {
        // The order matters: the driver may still be calling the client, so it is stopped and
        // deleted before the client is.
        m_communicationController->stop();
        delete m_communicationController;
        delete m_client;
    }

    void startDevice(int) override {}
    void stopDevice(bool) override { m_communicationController->stop(); }
    void restartDetection() override {}
    bool isConnected() const override { return true; }
    void changeBaudRate(size_t) override {}
    // The caller gives the command away, so it is deleted here although nothing is sent.
    void request(QuorCommand* command) override { delete command; }
};

// Holds the link and sends nothing: what the device's own detection does to a download's link.
class IdleClient : public CommunicationControllerClient
{
public:
    void write(uint8_t*, int& length) override { length = 0; }
    void read(uint8_t*, int length) override
    {
        // An empty read is the idle case; the short sleep keeps the driver's loop from spinning at
        // full speed for as long as this client holds the link.
        if (length == 0)
            wxMilliSleep(1);
    }
    // Never finished, so the client keeps the link until the driver is stopped.
    bool isFinished() override { return false; }
    void finish() override {}
};

// Just before the controller hears that its mode switch has ended, the link goes to another
// client, as when the device restarts its detection then. Counts the ends handled; one posted
// again and again is cut off after a few, or the event loop would never return.
class TakeOverBeforeTheSwitchEndIsHandled : public wxEventFilter
{
public:
    explicit TakeOverBeforeTheSwitchEndIsHandled(QuorDeviceControllerBase* device) : m_device(device)
    {
        wxEvtHandler::AddFilter(this);
    }
    // wxWidgets keeps only a plain pointer to the filter, so it has to be taken out before the
    // object dies.
    ~TakeOverBeforeTheSwitchEndIsHandled() override { wxEvtHandler::RemoveFilter(this); }

    // Called for each event before its handlers see it. Event_Skip lets normal handling go on, so
    // the controller still gets the end of its switch, but only after the link has changed hands.
    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() != wxEVT_COMMUNICATION_START)
            return Event_Skip;
        if (++handled == 1)
        {
            // The switch's worker leaves the driver by itself; the new client starts after it.
            CommunicationController2* driver = m_device->getCommunicationController();
            // Waits up to about ten seconds for the switch's worker to leave.
            for (int ms = 0; ms < 10000 && driver->isRunning(); ++ms)
                wxMilliSleep(1);
            idle = new IdleClient;
            // The device owns the client from here and deletes it in its destructor; idle is only
            // kept for comparing.
            m_device->setCommunicationClient(idle);
            m_device->startCommunication();
        }
        // Ends 1 to 20 go on to the controller; from the 21st on they are swallowed, which breaks
        // an endless chain of re-posting.
        return handled > 20 ? Event_Processed : Event_Skip;
    }

    int handled = 0;
    IdleClient* idle = nullptr;

private:
    QuorDeviceControllerBase* m_device;
};

// Everything the controller posts, as "L<text>" per line packet, "E" for the end packet,
// "X<type>" for other packets and "C<code>" per communication event.
class Recorder : public wxEvtHandler
{
public:
    Recorder()
    {
        // The last payload byte of a line packet is its closing 0 and is left out: 'a', '=', '1',
        // 0 has length 4 and becomes "La=1", while a lone 0 becomes "L". A type 143 packet counts
        // as the end only without payload; otherwise it is recorded as "X143".
        Bind(wxEVT_INPUT, [this](InputEvent& e) {
            const VORUPacket& p = e.getPacket();
            if (p.getType() == 140)
                posted.push_back("L" + std::string(p.getPayload(), p.getPayload() + p.getLength() - 1));
            else if (p.getType() == 143 && p.getLength() == 0)
                posted.push_back("E");
            else
                posted.push_back("X" + std::to_string(p.getType()));
        });
        Bind(wxEVT_COMMUNICATION, [this](CommunicationEvent& e) {
            posted.push_back("C" + std::to_string(e.GetId()));
            // Filled for communication events only, so objects[0] belongs to the first "C" entry
            // and not to posted[0].
            objects.push_back(e.GetEventObject());
        });
    }

    bool ended() const
    {
        // The prefixes keep line text apart from the markers: a line reading "E" is stored as "LE"
        // and does not count as the end. No entry is empty, so p[0] exists.
        for (const std::string& p : posted)
            if (p == "E" || p[0] == 'C')
                return true;
        return false;
    }

    std::vector<std::string> posted;
    std::vector<wxObject*> objects;
};

class ConfigDownloadControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_ecu.answerModeCommands("Boot12.", "ab.");
        ASSERT_TRUE(m_server.openPty()) << m_server.error();
        m_config.setPortName(m_server.ptyPath());
        m_config.setBaudRate(19200);
        m_port = std::make_unique<SerialPortHandlerSFile>(&m_config);
    }

    void TearDown() override
    {
        // Destroying the device stops the driver, which must happen while the port is still open.
        m_device.reset();
        m_port->close();
    }

    // One download against the simulator; false when neither the end nor a failure came.
    bool run(int mode, const ConfigTextPersona::Options& answers, int ms = 20000)
    {
        // The simulator starts in the mode the device controller believes it is in; anything but
        // Man is set up as Megatune.
        m_ecu.setMode(mode == ECUInfo::Man ? EcuSimulator::MODE_MAN : EcuSimulator::MODE_MEGATUNE);
        m_counters = ConfigTextPersona::install(m_ecu, answers);
        m_device = std::make_unique<LinkOnlyDeviceController>(m_port.get(), mode);
        m_controller.setDeviceController(m_device.get());
        m_controller.setEventHandler(&m_recorder);
        m_controller.start();
        // The result is fixed before the extra pumping, which only gives late events time to show
        // up in the recorder, where the exact comparisons catch them.
        const bool ended = EventPump::until([this] { return m_recorder.ended(); }, ms);
        // Nothing more may follow the end.
        EventPump::forMs(300);
        return ended;
    }

    // Declaration order counts: the server refers to the ECU and the port to the config, so each
    // is declared after what it uses and destroyed before it.
    EcuSimulator m_ecu;
    EcuSimServer m_server{m_ecu};
    SerialConfig m_config;
    std::unique_ptr<SerialPortHandlerSFile> m_port;
    std::unique_ptr<LinkOnlyDeviceController> m_device;
    std::shared_ptr<ConfigTextPersona::Counters> m_counters;
    Recorder m_recorder;
    ConfigDownloadController m_controller;
};
}

TEST_F(ConfigDownloadControllerTest, InManModeTheLinesArePostedInOrderThenOneEndPacket)
{
    // The first string answers mcd and the second mct. An empty second answer means silence after
    // mct, which still ends well; the blank third line arrives as a bare "L".
    ASSERT_TRUE(run(ECUInfo::Man, {ConfigTextPersona::linesOf({"name=k5", "rpm=7000", "", "end=1"}), ""}));
    EXPECT_EQ(m_recorder.posted, (std::vector<std::string>{"Lname=k5", "Lrpm=7000", "L", "Lend=1", "E"}));
    EXPECT_EQ(m_counters->mcd, 1);
    EXPECT_EQ(m_counters->mct, 1);
    // No mode switch: the first bytes on the wire are the command.
    const EcuSimulator::Bytes heard = m_ecu.receivedBytes();
    // Guards the iterator arithmetic in the next check, which needs three bytes.
    ASSERT_GE(heard.size(), 3u);
    EXPECT_EQ(std::string(heard.begin(), heard.begin() + 3), "mcd");
}

TEST_F(ConfigDownloadControllerTest, LinesOfBothCommandsArrive)
{
    ASSERT_TRUE(run(ECUInfo::Man, {ConfigTextPersona::linesOf({"a=1", "b=2"}), ConfigTextPersona::linesOf({"t=3"})}));
    EXPECT_EQ(m_recorder.posted, (std::vector<std::string>{"La=1", "Lb=2", "Lt=3", "E"}));
}

TEST_F(ConfigDownloadControllerTest, FewerThanTwoLinesFailWithOneTimeoutAndMctIsNeverSent)
{
    ASSERT_TRUE(run(ECUInfo::Man, {ConfigTextPersona::linesOf({"a=1"}), ""}));
    // The single line is still passed on before the failure; "C2" is the communication event with
    // id 2.
    EXPECT_EQ(m_recorder.posted, (std::vector<std::string>{"La=1", "C2"}));
    ASSERT_EQ(m_recorder.objects.size(), 1u);
    // The event names the controller as its source, not the downloader working inside it.
    EXPECT_EQ(m_recorder.objects[0], &m_controller);
    EXPECT_EQ(m_counters->mct, 0);
}

TEST_F(ConfigDownloadControllerTest, EmptyLineAfterEachCommandFailsAtTheSecond)
{
    // The blank line in the mcd answer is passed on as "L". The one after mct ends the download
    // and is not posted, so "C2" follows at once.
    ASSERT_TRUE(run(ECUInfo::Man, {ConfigTextPersona::linesOf({"a=1", ""}), "\r\n"}));
    EXPECT_EQ(m_recorder.posted, (std::vector<std::string>{"La=1", "L", "C2"}));
    EXPECT_EQ(m_counters->mct, 1);
}

TEST_F(ConfigDownloadControllerTest, EcuInMegatuneModeIsSwitchedToManFirst)
{
    ASSERT_TRUE(run(ECUInfo::Megatune, {ConfigTextPersona::linesOf({"a=1", "b=2"}), ""}));
    EXPECT_EQ(m_recorder.posted, (std::vector<std::string>{"La=1", "Lb=2", "E"}));
    EXPECT_EQ(m_ecu.mode(), EcuSimulator::MODE_MAN);
    EXPECT_EQ(m_counters->mcd, 1);
}

TEST_F(ConfigDownloadControllerTest, FailedModeSwitchPostsExactlyOneTimeoutAndNoPacket)
{
    // A device that never answers: the switch to Man cannot succeed.
    m_ecu.setBaudRate(115200);
    // The port stays at 19200, the only rate the device controller lists, so the simulator at
    // 115200 gives no answer. The limit is raised to a minute because the switch has to give up
    // first.
    ASSERT_TRUE(run(ECUInfo::Megatune, {ConfigTextPersona::linesOf({"a=1", "b=2"}), ""}, 60000));
    EventPump::forMs(500);
    EXPECT_EQ(m_recorder.posted, (std::vector<std::string>{"C2"}));
    EXPECT_EQ(m_counters->mcd, 0);
}

TEST_F(ConfigDownloadControllerTest, AModeSwitchWhoseLinkWasTakenOverIsFollowedByNothing)
{
    m_ecu.setMode(EcuSimulator::MODE_MEGATUNE);
    m_counters = ConfigTextPersona::install(m_ecu, {ConfigTextPersona::linesOf({"a=1", "b=2"}), ""});
    m_device = std::make_unique<LinkOnlyDeviceController>(m_port.get(), ECUInfo::Megatune);
    m_controller.setDeviceController(m_device.get());
    m_controller.setEventHandler(&m_recorder);
    // Has to exist before start(), or the end of the switch could pass unseen. As a local it is
    // removed before TearDown deletes the device it points to.
    TakeOverBeforeTheSwitchEndIsHandled takeOver(m_device.get());
    m_controller.start();
    ASSERT_TRUE(EventPump::until([&] { return takeOver.handled > 0; }, 20000));
    EventPump::forMs(300);
    // A controller that posted the event again while waiting for the link would push the count
    // above 1 within the 300 ms.
    EXPECT_EQ(takeOver.handled, 1) << "the switch's end is handled once, not posted again";
    ASSERT_NE(takeOver.idle, nullptr);
    EXPECT_EQ(m_device->getCommunicationClient(), takeOver.idle) << "no downloader took the link";
    EXPECT_TRUE(m_device->getCommunicationController()->isRunning());
    EXPECT_TRUE(m_recorder.posted.empty());
    EXPECT_EQ(m_counters->mcd, 0);
}

TEST(ConfigDownloadControllerClassTest, CreatableByNameWithoutPointers)
{
    // Goes through wxWidgets' run-time class table, which yields null for a class not registered
    // there.
    wxObject* made = wxCreateDynamicObject("ConfigDownloadController");
    ASSERT_NE(made, nullptr);
    auto* controller = wxDynamicCast(made, ConfigDownloadController);
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->getDeviceController(), nullptr);
    EXPECT_EQ(controller->getEventHandler(), nullptr);
    // Without its pointers start does nothing.
    controller->start();
    delete made;
}
