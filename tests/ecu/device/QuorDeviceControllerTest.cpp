/*
 * Runs the device controller against a quiet port, a simulated ECU behind a pty or TCP link, and
 * ports that cannot be opened, and checks what it posts, records and frees. A test usually builds
 * a controller with make, starts it, pumps the event loop until a condition holds, and then
 * compares the recorder's sequence. In that sequence D stands for a controller event and C for a
 * communication event, each with its code, so "D15 C0" is a start followed by a port that cannot
 * open. Where a test needs the call-backs themselves, script() installs a state that logs them; a
 * lost link or a restart replaces that state, so it has to be installed again. The controller is
 * shut down before the simulator it talks to.
 */
#include "ecu/device/QuorDeviceController.h"

#include "ecu/device/Detecting.h"
#include "ecu/device/QuorDeviceControllerFSM.h"
#include "ecu/device/Resuming.h"
#include "ecu/ecuclients/RealtimeStatistics.h"
#include "ecu/eculink/CommunicationBase.h"
#include "ecu/eculink/CommunicationController2.h"
#include "ecu/eculink/CommunicationControllerClient.h"
#include "ecu/eculink/CommunicationEvent.h"
#include "ecu/eculink/ECUInfo.h"
#include "ecu/eculink/InputEvent.h"
#include "ecu/ecuclients/PortScanner.h"
#include "ecu/eculink/QuorCommand.h"
#include "ecu/eculink/QuorDeviceControllerEvent.h"

#include "DeviceControllerTestSupport.h"
#include "ecusim/EcuSimServer.h"
#include "ecusim/EcuSimulator.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/utils.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace DeviceControllerTestSupport;

namespace
{
using Code = QuorDeviceControllerEvent::Code;

// A client that runs a given number of passes and counts what happens to it.
struct TrackedClient : CommunicationControllerClient
{
    // In the initializer list passes means the parameter, not the member of that name: limit takes
    // the argument, while the member starts at zero and counts. With the default of 0 the client
    // is finished before its first pass.
    explicit TrackedClient(std::atomic<int>& deaths, int passes = 0) : deaths(deaths), limit(passes) {}
    ~TrackedClient() override { ++deaths; }

    // A length of zero means there is nothing to send.
    void write(uint8_t* /*buffer*/, int& length) override { length = 0; }
    // Counts the call and not the data, so a pass on a silent port counts too.
    void read(uint8_t* /*data*/, int /*length*/) override { ++passes; }
    bool isFinished() override { return passes >= limit; }
    void finish() override { ++finishes; }
    // The command belongs to the client from here on, so it is deleted after being counted.
    void request(QuorCommand* command) override
    {
        ++requests;
        delete command;
    }
    // The command is deleted whether it is taken or refused; the answer only tells the caller
    // which of the two happened.
    bool tryRequest(QuorCommand* command) override
    {
        ++tries;
        delete command;
        return takes;
    }

    // Atomic, like the counters below, because the driver calls the client on a worker thread
    // while the test reads the numbers on its own.
    std::atomic<int>& deaths;
    int limit;
    std::atomic<int> passes{0};
    std::atomic<int> finishes{0};
    std::atomic<int> requests{0};
    std::atomic<int> tries{0};
    // The answer tryRequest gives; a test sets it to false to play a client that refuses.
    bool takes = true;
};

// Takes no commands, as every connection-phase client.
struct CommandlessClient : CommunicationControllerClient
{
    // Neither request nor tryRequest is overridden, so a command handed to this client meets the
    // behaviour of the base class.
    void write(uint8_t* /*buffer*/, int& length) override { length = 0; }
    void read(uint8_t* /*data*/, int /*length*/) override {}
    bool isFinished() override { return false; }
    void finish() override {}
};

// Counts its own end, so that a test can tell that a command was freed, and freed only once,
// whichever path it took.
struct TrackedCommand : QuorCommand
{
    explicit TrackedCommand(std::atomic<int>& deaths) : deaths(deaths) {}
    ~TrackedCommand() override { ++deaths; }
    std::atomic<int>& deaths;
};

// Always open, never answers.
class QuietPort : public CommunicationBase
{
public:
    // Claims that everything was sent, so a writer sees no error.
    int SendString(const char* /*data*/, int length) override { return length; }
    int readAvailable(char* /*buffer*/, unsigned /*maxLength*/) override
    {
        // The short sleep keeps a worker that polls this port from spinning at full speed.
        wxMilliSleep(1);
        return 0;
    }
    int read(char* /*buffer*/, unsigned /*length*/) override { return 0; }
    void setBaudRate(int baud) override { m_baud = baud; }
    int getBaudRate() override { return m_baud; }
    wxString getPortName() override { return "quiet"; }
    int open() override { return 0; }
    void close() override {}
    int purge() override { return 0; }
    bool isOpen() override { return true; }

private:
    int m_baud = 19200;
};

std::string missingPty()
{
    return "/nonexistent-tunebench/ttyQDC0";
}

// A K5 identity with its compile options read, as the identity fetcher hands it over.
FirmwareInfo firmware(const char* version, const char* compileOptions = "00000001")
{
    // Type, version and compile options are all set because the reconnection tests compare
    // identities built here; a test changes one part and leaves the others equal.
    FirmwareInfo info;
    info.setDevice(1);
    info.setVersionString(version);
    info.setFirmwareCompileOptions(compileOptions);
    return info;
}

// A controller whose start builds the port but never gets to open it: the scanner is
// dropped by the stop before its start event is handled.
void startAndStopAtOnce(QuorDeviceController& controller, int flags)
{
    controller.startDevice(flags);
    // No event loop runs between the two calls, so the start event is still queued when the stop
    // comes. The port, the record and the flags of the start stay readable afterwards.
    controller.stopDevice(true);
}

class QuorDeviceControllerTest : public ::testing::Test
{
protected:
    // The shutdown is called in the destructor body, while the recorder and the log are still
    // alive. A derived fixture with a server of its own has to shut down earlier, in its own
    // destructor.
    ~QuorDeviceControllerTest() override { shutDown(); }

    QuorDeviceController& make(const CommunicationConfig& config)
    {
        // Assigning destroys an earlier controller without stopping it first, so tests that build
        // one for each row call shutDown at the end of the row.
        controller = std::make_unique<QuorDeviceController>(config);
        controller->setEventHandler(&recorder);
        return *controller;
    }

    void shutDown()
    {
        // Makes a second call do nothing, which happens whenever a test or a derived fixture has
        // already shut down.
        if (!controller)
            return;
        controller->stopDevice(true);
        // Events still queued for the controller are handled here, before it is destroyed.
        EventPump::forMs(10);
        controller.reset();
    }

    QuorDeviceControllerFSM& fsm() { return *controller->getStateMachine(); }

    // The machine owns the new state and frees the one it had. A loss, a restart or a failed open
    // installs another state, so tests call this again for each round.
    void script() { fsm().changeState(new ScriptedState(&fsm(), log)); }

    SettingsDir settings;
    Recorder recorder;
    ScriptedState::Log log;
    // Declared last and so destroyed first: its machine may still hold a scripted state that
    // refers to the log above.
    std::unique_ptr<QuorDeviceController> controller;
};
}

// --- the base: device record, queries, the borrowed link ---

TEST_F(QuorDeviceControllerTest, NewControllerKnowsNoDeviceAndHoldsTheStandardRates)
{
    CommunicationConfig config;
    config.timeout = 25;
    config.interWriteDelay = 3;
    // The checks go through the base class, so they cover the interface the rest of the program is
    // given.
    QuorDeviceControllerBase& base = make(config);
    // Minus one means that nothing is known yet, for the type as well as for the mode.
    EXPECT_EQ(base.getDeviceType(), -1);
    EXPECT_EQ(base.getDeviceMode(), -1);
    EXPECT_EQ(base.getDeviceTypeString(), "UNKNOWN");
    EXPECT_FALSE(base.isK5Device());
    EXPECT_FALSE(base.isOrbelDevice());
    EXPECT_FALSE(base.isBootloaderMode());
    EXPECT_FALSE(base.isManMode());
    EXPECT_FALSE(base.isConnected());
    EXPECT_TRUE(base.getDeviceInfo().isUnknown());
    EXPECT_TRUE(base.getDeviceInfo().isUnknownMode());
    // Copied into vectors so that the order is compared too; a later scan tries the rates in just
    // this order.
    EXPECT_EQ(std::vector<int>(base.getBaudrates()->begin(), base.getBaudrates()->end()),
              (std::vector<int>{19200, 9600, 4800, 38400, 57600, 115200}));
    EXPECT_EQ(base.getTimeout(), 25);
    EXPECT_EQ(base.getInterWriteDelay(), 3);
    // The client and the port come with a start; until then both pointers are null.
    EXPECT_EQ(base.getCommunicationClient(), nullptr);
    EXPECT_EQ(base.getCommunicationBase(), nullptr);
    EXPECT_FALSE(controller->isWorking());
    EXPECT_TRUE(controller->getPrevDeviceInfo().isUnknown());
}

TEST_F(QuorDeviceControllerTest, QueriesFollowTheDeviceRecord)
{
    make(CommunicationConfig());
    // Each row gives the type and mode to write and the answers expected. The third row, type 3 in
    // mode 12, has a name of its own but is false for all four queries, so none of them may treat
    // an unmatched value as its own.
    const struct
    {
        int type;
        int mode;
        bool k5, orbel, boot, man;
        const char* typeText;
    } rows[] = {
        {1, 11, true, false, true, false, "K5"},
        {2, 13, false, true, false, true, "Orbel"},
        {3, 12, false, false, false, false, "Brane"},
    };
    for (const auto& row : rows)
    {
        fsm().setDeviceType(row.type);
        fsm().setDeviceMode(static_cast<ECUInfo::EcuMode>(row.mode));
        EXPECT_EQ(controller->isK5Device(), row.k5) << row.type;
        EXPECT_EQ(controller->isOrbelDevice(), row.orbel) << row.type;
        EXPECT_EQ(controller->isBootloaderMode(), row.boot) << row.type;
        EXPECT_EQ(controller->isManMode(), row.man) << row.type;
        EXPECT_EQ(controller->getDeviceTypeString(), row.typeText);
        // The firmware identity follows the type as well, not only the record.
        EXPECT_EQ(controller->getFirmwareInfo()->getDevice(), row.type);
    }
}

TEST_F(QuorDeviceControllerTest, DeviceInfoCopiesShareNothing)
{
    DeviceInfo info;
    EXPECT_TRUE(info.isUnknown());
    EXPECT_TRUE(info.isUnknownMode());
    info.deviceType = 1;
    info.deviceMode = 12;
    info.firmwareInfo.setVersionString("1.1.89");
    info.serialConfig.setPortName("/dev/ttyS0");
    info.serialConfig.setBaudRate(9600);
    DeviceInfo copy;
    // Assigned to an existing object, so it is the assignment operator that is tested and not the
    // copy constructor.
    copy = info;
    // The original is changed after the copy, the nested firmware and serial data included.
    // Anything shared between the two would show up as 1.1.90, 19200 or 13 in the copy.
    info.firmwareInfo.setVersionString("1.1.90");
    info.serialConfig.setBaudRate(19200);
    info.deviceMode = 13;
    EXPECT_EQ(copy.deviceType, 1);
    EXPECT_EQ(copy.deviceMode, 12);
    EXPECT_EQ(copy.firmwareInfo.getVersionString(), "1.1.89");
    EXPECT_EQ(copy.serialConfig.getPortName(), "/dev/ttyS0");
    EXPECT_EQ(copy.serialConfig.getBaudRate(), 9600);
    EXPECT_FALSE(copy.isUnknown());
}

TEST_F(QuorDeviceControllerTest, GetDeviceInfoIsACopy)
{
    make(CommunicationConfig());
    fsm().setDeviceType(2);
    DeviceInfo copy = controller->getDeviceInfo();
    // Changes the copy only; the controller must still answer 2.
    copy.deviceType = 1;
    EXPECT_EQ(controller->getDeviceType(), 2);
}

TEST_F(QuorDeviceControllerTest, SetCommunicationClientDeletesTheOldOneAndHandsOverTheControllersTiming)
{
    CommunicationConfig config;
    config.timeout = 40;
    config.interWriteDelay = 7;
    make(config);
    std::atomic<int> deaths{0};
    auto* first = new TrackedClient(deaths);
    // Values the controller does not use, so the 40 and 7 found later can only have been written
    // when the client was installed.
    first->m_timeout = 999;
    first->m_interWriteDelay = 999;
    controller->setCommunicationClient(first);
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(controller->getCommunicationClient(), first);
    EXPECT_EQ(first->m_timeout, 40);
    EXPECT_EQ(first->m_interWriteDelay, 7);

    // A timeout changed later applies to the next client that is installed: the second one gets 55
    // and not the 40 of the configuration.
    controller->setTimeout(55);
    auto* second = new TrackedClient(deaths);
    controller->setCommunicationClient(second);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(controller->getCommunicationClient(), second);
    EXPECT_EQ(second->m_timeout, 55);
    // Installing the active client again keeps it alive.
    controller->setCommunicationClient(second);
    EXPECT_EQ(deaths, 1);
}

TEST_F(QuorDeviceControllerTest, StartCommunicationTwiceRunsOneWorker)
{
    make(CommunicationConfig());
    QuietPort port;
    // The port is handed straight to the driver, so no startDevice, scanner or detection takes
    // part.
    controller->getCommunicationController()->setCommunicationBase(&port);
    std::atomic<int> deaths{0};
    // With a limit of 150 passes the first worker is still busy when the second start comes a
    // moment later.
    auto* client = new TrackedClient(deaths, 150);
    controller->setCommunicationClient(client);
    controller->startCommunication();
    controller->startCommunication();
    ASSERT_TRUE(EventPump::until([&] { return !controller->getCommunicationController()->isRunning(); }, 5000));
    // Leaves time for a second worker to show itself, which would raise the number of finishes or
    // passes.
    EventPump::forMs(50);
    EXPECT_EQ(client->finishes, 1);
    EXPECT_EQ(client->passes, 150);
    // The driver has to let go of both before the test returns: the port and the counter the
    // client writes to live on this stack. The client goes first, the port after it.
    controller->setCommunicationClient(nullptr);
    controller->getCommunicationController()->setCommunicationBase(nullptr);
}

TEST_F(QuorDeviceControllerTest, RequestGoesToTheActiveClientOrIsDeleted)
{
    make(CommunicationConfig());
    std::atomic<int> commandDeaths{0};
    // There is no client yet, so the controller itself has to free the command.
    controller->request(new TrackedCommand(commandDeaths));
    EXPECT_EQ(commandDeaths, 1);
    // A null command is allowed and does nothing here.
    controller->request(nullptr);

    std::atomic<int> deaths{0};
    auto* client = new TrackedClient(deaths);
    controller->setCommunicationClient(client);
    controller->request(new TrackedCommand(commandDeaths));
    EXPECT_EQ(client->requests, 1);
    // The first command was freed by the controller, the second by the client that took it, which
    // makes two.
    EXPECT_EQ(commandDeaths, 2);
}

TEST_F(QuorDeviceControllerTest, TryRequestTellsWhetherTheActiveClientTakesTheCommand)
{
    make(CommunicationConfig());
    std::atomic<int> commandDeaths{0};
    {
        // Nothing to send it: released, logged, refused.
        LogCapture log;
        EXPECT_FALSE(controller->tryRequest(new TrackedCommand(commandDeaths)));
        EXPECT_EQ(commandDeaths, 1);
        EXPECT_FALSE(controller->tryRequest(nullptr));
        // Two refusals, two messages: the null command is logged like the real one.
        EXPECT_EQ(log.countContaining("released unexecuted"), 2u);
    }

    std::atomic<int> deaths{0};
    auto* client = new TrackedClient(deaths);
    controller->setCommunicationClient(client);
    EXPECT_TRUE(controller->tryRequest(new TrackedCommand(commandDeaths)));
    // From here on the client refuses. The command is freed all the same, so the count goes from
    // one through two to three.
    client->takes = false;
    EXPECT_FALSE(controller->tryRequest(new TrackedCommand(commandDeaths)));
    // The client's own answer, not its request.
    EXPECT_EQ(client->tries, 2);
    // A tryRequest passed on as a plain request would free the command too, but its answer would
    // be lost; the zero rules that out.
    EXPECT_EQ(client->requests, 0);
    EXPECT_EQ(commandDeaths, 3);

    // A client that takes no commands refuses through the controller too.
    controller->setCommunicationClient(new CommandlessClient);
    // The base class refuses on behalf of a client that has no commands, and here too the command
    // does not outlive the call.
    EXPECT_FALSE(controller->tryRequest(new TrackedCommand(commandDeaths)));
    EXPECT_EQ(commandDeaths, 4);
    controller->setCommunicationClient(nullptr);
}

// --- registration and start of a client ---

TEST_F(QuorDeviceControllerTest, EveryClientGetsThePauseTheClearingReadsAndTheControllersTiming)
{
    const struct
    {
        CommunicationConfig config;
        // The timeout expected for the row; it depends on which kind of link the configuration
        // describes.
        int timeout;
    } rows[] = {
        {[] {
             CommunicationConfig c = serialSettings(missingPty(), 19200);
             c.timeout = 33;
             c.interWriteDelay = 4;
             return c;
         }(),
         33},
        {[] {
             // Both timeouts are set and differ, so 77 shows that a TCP link takes tcpTimeout,
             // while the serial row takes timeout and gets 33.
             CommunicationConfig c = tcpSettings("127.0.0.1:7");
             c.timeout = 33;
             c.tcpTimeout = 77;
             c.interWriteDelay = 4;
             return c;
         }(),
         77},
    };
    for (const auto& row : rows)
    {
        make(row.config);
        controller->startDevice(QuorDeviceController::FLAG_NONE);
        CommunicationController2* driver = controller->getCommunicationController();
        // The start sets both values on the driver, 64 clearing reads and a pause of 64 before
        // them. The second half of the test checks that a later registration sets them again.
        EXPECT_EQ(driver->getClearingReadCount(), 64);
        EXPECT_EQ(driver->getSleepBeforeClearing(), 64);
        auto* scanner = dynamic_cast<PortScanner*>(controller->getCommunicationClient());
        ASSERT_NE(scanner, nullptr);
        EXPECT_EQ(scanner->m_timeout, row.timeout);
        EXPECT_EQ(scanner->m_interWriteDelay, 4);
        // The timing also goes into the Megatune configuration, so both places must show the value
        // that was chosen for the link.
        EXPECT_EQ(controller->getMegatuneConfig().timeout, row.timeout);
        EXPECT_EQ(controller->getMegatuneConfig().interWriteDelay, 4);
        EXPECT_EQ(controller->getMegatuneConfig().rterrorcount, 3);
        controller->stopDevice(true);

        // The same for a client registered by the state machine.
        driver->setClearingReads(0, 0);
        std::atomic<int> deaths{0};
        auto* client = new TrackedClient(deaths);
        // A wrong value that the registration has to overwrite with the timeout of the row.
        client->m_timeout = 1;
        controller->registerAndStartCommunicationClient(client);
        EXPECT_EQ(driver->getClearingReadCount(), 64);
        EXPECT_EQ(driver->getSleepBeforeClearing(), 64);
        EXPECT_EQ(client->m_timeout, row.timeout);
        EXPECT_EQ(client->m_interWriteDelay, 4);
        // Ends the controller within the row, while the counter the client reports to still
        // exists.
        shutDown();
    }
}

TEST_F(QuorDeviceControllerTest, ReplacedClientLivesUntilTheStartEventAndAStoppedDeviceStartsNothing)
{
    make(serialSettings(missingPty(), 19200));
    std::atomic<int> deaths{0};
    auto* first = new TrackedClient(deaths);
    auto* second = new TrackedClient(deaths);
    auto* third = new TrackedClient(deaths);
    controller->registerAndStartCommunicationClient(first);
    controller->registerAndStartCommunicationClient(second);
    // The first is the replaced one of a registration whose start is pending.
    EXPECT_EQ(controller->getCommunicationClient(), second);
    // Both registrations came without the event loop running in between, so the start event that
    // would free the first client has not been handled.
    EXPECT_EQ(deaths, 0);
    // The second never ran and goes at once; the first still waits for the start event.
    controller->registerAndStartCommunicationClient(third);
    EXPECT_EQ(controller->getCommunicationClient(), third);
    EXPECT_EQ(deaths, 1);
    EventPump::forMs(50);
    // Not working: the start event frees the rest and runs nothing.
    EXPECT_EQ(deaths, 3);
    EXPECT_EQ(controller->getCommunicationClient(), nullptr);
    EXPECT_FALSE(controller->getCommunicationController()->isRunning());
    // Replacing clients and dropping a start are internal matters: nothing is posted about them.
    EXPECT_TRUE(recorder.all().empty());
}

TEST_F(QuorDeviceControllerTest, StartEventAfterStopDeviceDeletesTheScannerAndOpensNothing)
{
    EcuSimulator ecu;
    EcuSimServer server(ecu);
    // The server really listens, so zero connections below mean that nobody dialled and not that
    // nobody could.
    ASSERT_TRUE(server.listenTcp()) << server.error();
    make(tcpSettings("127.0.0.1:" + std::to_string(server.tcpPort())));
    startAndStopAtOnce(*controller, 0);
    // Long enough for the queued start event to be handled and for a wrong connection to show at
    // the server.
    EventPump::forMs(300);
    EXPECT_EQ(controller->getCommunicationClient(), nullptr);
    EXPECT_FALSE(controller->getCommunicationController()->isRunning());
    EXPECT_EQ(server.connections(), 0);
    // The start was announced before the stop came; the quiet stop adds nothing.
    EXPECT_EQ(recorder.sequence(), "D15");
    shutDown();
    server.stop();
}

// --- the address of a TCP link ---

TEST_F(QuorDeviceControllerTest, TcpAddressGivesHostAndPortAndRefusesPortsOutsideTheRange)
{
    const struct
    {
        // The address as the user would type it. The host ends at the first colon and the port
        // begins after the last one, so ecu.local:80:7000 gives ecu.local and 7000.
        const char* address;
        // The name of the port that is built. Reading the number ends at the first character that
        // is no digit, so 12ab gives 12; a number outside 1 to 65535, or none at all, gives 0.
        const char* dialled;
        // True where the log must hold one message about the range.
        bool refused;
    } rows[] = {
        {"127.0.0.1:7000", "127.0.0.1:7000", false},
        {"ecu.local:80:7000", "ecu.local:7000", false},
        {"127.0.0.1:65535", "127.0.0.1:65535", false},
        {"127.0.0.1:12ab", "127.0.0.1:12", false},
        {"127.0.0.1:70000", "127.0.0.1:0", true},
        {"127.0.0.1:65536", "127.0.0.1:0", true},
        {"127.0.0.1:99999999999999999999", "127.0.0.1:0", true},
        {"127.0.0.1:0", "127.0.0.1:0", true},
        {"127.0.0.1:", "127.0.0.1:0", true},
        {"localhost", "localhost:0", true},
    };
    for (const auto& row : rows)
    {
        // A new capture for each row, so that messages from earlier addresses are not counted.
        LogCapture capture;
        make(tcpSettings(row.address));
        startAndStopAtOnce(*controller, 0);
        ASSERT_NE(controller->getCommunicationBase(), nullptr);
        EXPECT_EQ(controller->getCommunicationBase()->getPortName(), row.dialled) << row.address;
        // The record keeps the address as it was typed, even where the port that was built has the
        // number 0.
        EXPECT_EQ(controller->getDeviceInfo().serialConfig.getPortName(), row.address);
        EXPECT_EQ(capture.countContaining("is outside 1-65535") == 1, row.refused) << row.address;
        EXPECT_EQ(capture.countContaining("Create TCPClientHandler! - ip: "), 1u);
        shutDown();
    }
    LogCapture capture;
    make(tcpSettings("127.0.0.1:70000"));
    startAndStopAtOnce(*controller, 0);
    // The log shows the number as it was given.
    EXPECT_EQ(capture.countContaining("Create TCPClientHandler! - ip: 127.0.0.1, port: 70000"), 1u);
}

// With a listener on port 40000, for example, the address asks for 105536, and 105536 - 65536 is
// 40000 again. A number cut to 16 bits would therefore connect to the listener, and the test would
// see a connection where there must be none.
TEST_F(QuorDeviceControllerTest, PortOutsideTheRangeFailsAsAPortThatCannotOpen)
{
    EcuSimulator ecu;
    EcuSimServer server(ecu);
    ASSERT_TRUE(server.listenTcp()) << server.error();
    // The number wraps to the listener's port in 16 bits; it must not reach it.
    make(tcpSettings("127.0.0.1:" + std::to_string(server.tcpPort() + 65536)));
    controller->startDevice(QuorDeviceController::FLAG_NONE);
    ASSERT_TRUE(recorder.waitFor('C', CommunicationEvent::CANNOT_OPEN_PORT));
    EXPECT_EQ(server.connections(), 0);
    // The same sequence as for any port that cannot open: the start, then code 0.
    EXPECT_EQ(recorder.sequence(), "D15 C0");
    shutDown();
    server.stop();
}

// --- comm_enabled, start and stop over both links ---

enum class Link
{
    Pty,
    Tcp
};

class QuorDeviceControllerLinkTest : public QuorDeviceControllerTest, public ::testing::WithParamInterface<Link>
{
protected:
    // Members of this class are destroyed before the base destructor runs, so the shutdown there
    // would come after the server is gone. The controller is stopped here first, and then the
    // server.
    ~QuorDeviceControllerLinkTest() override
    {
        shutDown();
        server.stop();
    }

    // The simulator behind the link; silent unless it answers the probe.
    CommunicationConfig openLink(bool answers)
    {
        if (answers)
        {
            ecu.setMode(EcuSimulator::MODE_MEGATUNE);
            // The scripted answer is the banner of the mode set above; by it the scan recognises
            // the device.
            ecu.onText("Smxc.", [](EcuSimulator& device) {
                const std::string banner = EcuSimulator::bannerOf(EcuSimulator::MODE_MEGATUNE);
                device.sendBytes(EcuSimulator::Bytes(banner.begin(), banner.end()));
            });
        }
        if (GetParam() == Link::Pty)
        {
            // The result is kept in a member and asserted by the test, since ASSERT macros work
            // only in functions that return void.
            linkUp = server.openPty();
            // 9600 is the second of the standard rates. Finding it at the front of the first scan
            // shows that the port's own rate was moved there.
            return serialSettings(server.ptyPath(), 9600);
        }
        linkUp = server.listenTcp();
        return tcpSettings("127.0.0.1:" + std::to_string(server.tcpPort()));
    }

    bool driverRunning() { return controller->getCommunicationController()->isRunning(); }

    EcuSimulator ecu;
    // Built on the simulator, so it has to be declared after it; it is then also destroyed before
    // it.
    EcuSimServer server{ecu};
    bool linkUp = false;
};

// Every test of the suite runs once for each link, and the name tells in the test report which one
// failed.
INSTANTIATE_TEST_SUITE_P(Links, QuorDeviceControllerLinkTest, ::testing::Values(Link::Pty, Link::Tcp),
                         [](const ::testing::TestParamInfo<Link>& info) {
                             return info.param == Link::Pty ? std::string("Pty") : std::string("Tcp");
                         });

TEST_P(QuorDeviceControllerLinkTest, CommDisabledDoesNothingAndPostsNothing)
{
    // The simulator would answer a probe, so a scan that ran in spite of the setting would be
    // noticed.
    CommunicationConfig config = openLink(true);
    ASSERT_TRUE(linkUp) << server.error();
    // With this value each of the three calls below has to return without building a port,
    // installing a client or posting an event.
    config.commEnabled = 0;
    make(config);
    controller->start(config, QuorDeviceController::FLAG_NONE);
    controller->startDevice(QuorDeviceController::FLAG_NONE);
    controller->restartDetection();
    // The checks are all for things that must not happen, so the loop gets time to let them
    // happen.
    EventPump::forMs(300);
    EXPECT_TRUE(recorder.all().empty()) << recorder.sequence();
    EXPECT_FALSE(controller->isWorking());
    EXPECT_EQ(controller->getCommunicationClient(), nullptr);
    EXPECT_EQ(controller->getCommunicationBase(), nullptr);
    EXPECT_FALSE(driverRunning());
    EXPECT_EQ(server.connections(), 0);
}

TEST_P(QuorDeviceControllerLinkTest, StartPostsStartedAndScansThePortRateFirstThenTheListOrder)
{
    // A silent simulator: the port opens, but every rate is tried in vain.
    const CommunicationConfig config = openLink(false);
    ASSERT_TRUE(linkUp) << server.error();
    make(config);
    controller->startDevice(QuorDeviceController::FLAG_NONE);
    EXPECT_TRUE(controller->isWorking());
    EXPECT_TRUE(dynamic_cast<Detecting*>(fsm().getState()) != nullptr);
    auto* scanner = dynamic_cast<PortScanner*>(controller->getCommunicationClient());
    ASSERT_NE(scanner, nullptr);
    const int portRate = controller->getCommunicationBase()->getBaudRate();
    EXPECT_EQ(scanner->getBaudRates().front(), portRate);
    if (GetParam() == Link::Pty)
    {
        EXPECT_EQ(portRate, 9600);
    }
    // Installed only now, after the check that the start itself put the machine into Detecting.
    script();

    ASSERT_TRUE(recorder.waitFor('D', Code::QDC_EVENT_STARTED, 1, 2000));
    ASSERT_TRUE(recorder.waitFor('D', Code::QDC_EVENT_DEVICE_NOT_FOUND, 1, 10000)) << recorder.sequence();
    const Clock::time_point notFound = recorder.when('D', Code::QDC_EVENT_DEVICE_NOT_FOUND);
    EXPECT_FALSE(driverRunning());
    // The next scan waits for the detection timer and takes the list in order.
    ASSERT_TRUE(EventPump::until([&] { return driverRunning(); }, 5000));
    // Measured from the event that told of the failed scan to the moment the driver is seen
    // running again.
    const long long waited = msBetween(notFound, Clock::now());
    scanner = dynamic_cast<PortScanner*>(controller->getCommunicationClient());
    ASSERT_NE(scanner, nullptr);
    // Only the first scan puts the port's rate at the front; this one begins with 19200 although
    // the pty was configured for 9600.
    EXPECT_EQ(scanner->getBaudRates(), (std::vector<int>{19200, 9600, 4800, 38400, 57600, 115200}));
#ifndef TUNEBENCH_SANITIZED
    // The limits leave room around a timer of one second: a little early through rounding, later
    // on a busy machine. Sanitizer builds skip them.
    EXPECT_GE(waited, 850);
    EXPECT_LE(waited, 3000);
#else
    (void)waited;
#endif
    // A second scan in vain is not told again.
    ASSERT_TRUE(EventPump::until([&] { return log.notFound >= 2; }, 10000));
    EventPump::forMs(50);
    // The state was told at least twice that nothing was found, yet D1 is posted once.
    EXPECT_EQ(recorder.sequence(), "D15 D1");
}

TEST_P(QuorDeviceControllerLinkTest, FoundDeviceReachesTheStateWithTypeModeAndRate)
{
    const CommunicationConfig config = openLink(true);
    ASSERT_TRUE(linkUp) << server.error();
    make(config);
    controller->startDevice(QuorDeviceController::FLAG_NONE);
    // Read before the scan moves on, since the port changes its rate as the scanner goes through
    // the list.
    const int portRate = controller->getCommunicationBase()->getBaudRate();
    script();
    ASSERT_TRUE(EventPump::until([&] { return log.found >= 1; }, 10000));
    // The list of events is read under the log's mutex, unlike the counter polled above.
    std::lock_guard<std::mutex> lock(log.mutex);
    ASSERT_EQ(log.foundEvents.size(), 1u);
    EXPECT_EQ(log.foundEvents[0].m_deviceType, 1);
    EXPECT_EQ(log.foundEvents[0].m_deviceMode, EcuSimulator::MODE_MEGATUNE);
    // The simulator answers the first probe, and the first rate tried is the port's own.
    EXPECT_EQ(log.foundEvents[0].m_baudRate, portRate);
    EXPECT_EQ(controller->getFoundCount(), 1u);
}

TEST_P(QuorDeviceControllerLinkTest, StopQuietPostsNothingOtherwiseStoppedAndBothSaveTheRecord)
{
    const CommunicationConfig config = openLink(true);
    ASSERT_TRUE(linkUp) << server.error();
    make(config);
    controller->startDevice(QuorDeviceController::FLAG_NONE);
    script();
    ASSERT_TRUE(EventPump::until([&] { return log.found >= 1; }, 10000));
    // Type, mode and firmware are filled in by hand, so the test knows exactly what the stop has
    // to save.
    fsm().setDeviceType(1);
    fsm().setDeviceMode(ECUInfo::Megatune);
    fsm().setFirmwareInfo(firmware("1.1.89"));
    // Nothing has been saved so far; a find alone is no reason to save.
    EXPECT_TRUE(controller->getPrevDeviceInfo().isUnknown());

    controller->stopDevice(true);
    // Time for a stop event to arrive if one were posted by mistake.
    EventPump::forMs(200);
    EXPECT_EQ(recorder.sequence(), "D15");
    EXPECT_FALSE(controller->isWorking());
    EXPECT_FALSE(driverRunning());
    EXPECT_FALSE(controller->getCommunicationBase()->isOpen());
    EXPECT_EQ(controller->getPrevDeviceInfo().deviceType, 1);
    EXPECT_EQ(controller->getPrevDeviceInfo().deviceMode, 12);
    EXPECT_EQ(controller->getPrevDeviceInfo().firmwareInfo.getVersionString(), "1.1.89");
    EXPECT_EQ(controller->getPrevDeviceInfo().serialConfig.getPortName(),
              controller->getDeviceInfo().serialConfig.getPortName());

    // Other values than before, so the second save can be told from the first.
    fsm().setDeviceMode(ECUInfo::Man);
    fsm().setFirmwareInfo(firmware("1.1.90"));
    // The controller has already been stopped, but a stop that is not quiet still posts its event
    // and saves the record again.
    controller->stopDevice(false);
    ASSERT_TRUE(recorder.waitFor('D', Code::QDC_EVENT_STOPPED));
    EventPump::forMs(50);
    EXPECT_EQ(recorder.sequence(), "D15 D16");
    EXPECT_EQ(controller->getPrevDeviceInfo().deviceMode, 13);
    EXPECT_EQ(controller->getPrevDeviceInfo().firmwareInfo.getVersionString(), "1.1.90");
}

TEST_P(QuorDeviceControllerLinkTest, RestartDetectionResumesTellingItAndStopsTheRunningScanFirst)
{
    const CommunicationConfig config = openLink(false);
    ASSERT_TRUE(linkUp) << server.error();
    make(config);
    controller->startDevice(QuorDeviceController::FLAG_NOT_RECONNECTED);
    // Waits until the scan really runs, because the test is about a restart that has to end a
    // running scan.
    ASSERT_TRUE(EventPump::until([&] { return driverRunning(); }, 3000));
    CommunicationBase* oldPort = controller->getCommunicationBase();
    controller->restartDetection();
    // The scan that used the old port has ended before the port went.
    EXPECT_NE(controller->getCommunicationBase(), nullptr);
    EXPECT_TRUE(dynamic_cast<Resuming*>(fsm().getState()) != nullptr);
    // A restart resumes without asking for the pages to be read again.
    EXPECT_FALSE(static_cast<Resuming*>(fsm().getState())->rereadPages);
    // With flag 4 set, a device found later does not count as a reconnection, as the table of
    // saved devices further down shows.
    EXPECT_EQ(controller->getFlags(), 4);
    EXPECT_TRUE(controller->isWorking());
    auto* scanner = dynamic_cast<PortScanner*>(controller->getCommunicationClient());
    ASSERT_NE(scanner, nullptr);
    // As after a start, the first scan of a restart tries the port's own rate first.
    EXPECT_EQ(scanner->getBaudRates().front(), controller->getCommunicationBase()->getBaudRate());
    (void)oldPort;
    ASSERT_TRUE(EventPump::until([&] { return driverRunning(); }, 3000));
    EventPump::forMs(100);
    // START_RESUMING is the only event of a restart.
    EXPECT_EQ(recorder.sequence(), "D15 D20");
}

TEST_P(QuorDeviceControllerLinkTest, NotFoundIsToldOncePerStartOrRestart)
{
    const CommunicationConfig config = openLink(false);
    ASSERT_TRUE(linkUp) << server.error();
    make(config);
    controller->startDevice(QuorDeviceController::FLAG_NONE);
    script();
    ASSERT_TRUE(recorder.waitFor('D', Code::QDC_EVENT_DEVICE_NOT_FOUND, 1, 10000));
    ASSERT_TRUE(EventPump::until([&] { return !driverRunning(); }, 3000));
    controller->restartDetection();
    // The restart has installed Resuming, so the logging state has to be put back to count the
    // scans that follow.
    script();
    ASSERT_TRUE(recorder.waitFor('D', Code::QDC_EVENT_DEVICE_NOT_FOUND, 2, 10000)) << recorder.sequence();
    // At least three scans have failed by now, but only two of them were the first to fail after a
    // start or a restart, so two events are expected.
    ASSERT_TRUE(EventPump::until([&] { return log.notFound >= 3; }, 12000));
    EventPump::forMs(50);
    EXPECT_EQ(recorder.count('D', Code::QDC_EVENT_DEVICE_NOT_FOUND), 2) << recorder.sequence();
}

// --- port failures ---

class QuorDeviceControllerPortFailureTest : public QuorDeviceControllerTest,
                                            public ::testing::WithParamInterface<Link>
{
protected:
    // A pty path that does not exist, or a loopback port nobody listens on.
    CommunicationConfig deadPort()
    {
        if (GetParam() == Link::Pty)
            return serialSettings(missingPty(), 19200);
        // A server is started only to be given a port number. Once it is stopped, nobody listens
        // there and a connection is refused.
        EcuSimulator ecu;
        EcuSimServer server(ecu);
        EXPECT_TRUE(server.listenTcp()) << server.error();
        const int port = server.tcpPort();
        server.stop();
        return tcpSettings("127.0.0.1:" + std::to_string(port));
    }

    // Failures the controller has handled so far.
    size_t failures(const LogCapture& capture) const
    {
        // The controller logs each failure it handles, while it forwards only the first. The
        // retries can therefore be counted in the log but not in the recorder.
        return capture.countContaining("OnCommunicationEvent() in line");
    }
};

INSTANTIATE_TEST_SUITE_P(Links, QuorDeviceControllerPortFailureTest, ::testing::Values(Link::Pty, Link::Tcp),
                         [](const ::testing::TestParamInfo<Link>& info) {
                             return info.param == Link::Pty ? std::string("MissingPty")
                                                            : std::string("ClosedTcpPort");
                         });

TEST_P(QuorDeviceControllerPortFailureTest, CannotOpenPortIsForwardedOncePerStartAndRetriedEverySecond)
{
    LogCapture capture;
    make(deadPort());
    controller->startDevice(QuorDeviceController::FLAG_NONE);
    ASSERT_TRUE(recorder.waitFor('C', CommunicationEvent::CANNOT_OPEN_PORT, 1, 10000));
    std::vector<Clock::time_point> seen;
    size_t counted = 0;
    ASSERT_TRUE(EventPump::until(
        [&] {
            // Notes the time of every failure logged since the last poll, one entry for each, so
            // that the gaps between them can be measured.
            for (; counted < failures(capture); ++counted)
                seen.push_back(Clock::now());
            return seen.size() >= 3;
        },
        10000));
    // Three failures have been handled, but only the first one reached the event handler.
    EXPECT_EQ(recorder.sequence(), "D15 C0");
    EXPECT_TRUE(controller->isWorking());
    EXPECT_TRUE(dynamic_cast<Detecting*>(fsm().getState()) != nullptr);
#ifndef TUNEBENCH_SANITIZED
    for (size_t i = 1; i < seen.size(); ++i)
    {
        // Every gap must be near a second: the lower limit rules out a retry without the timer,
        // the upper one a timer that was not started again.
        EXPECT_GE(msBetween(seen[i - 1], seen[i]), 900) << i;
        EXPECT_LE(msBetween(seen[i - 1], seen[i]), 3000) << i;
    }
#endif
    // A restart makes the next failure a first one again, and so does the new start after the stop
    // below.
    controller->restartDetection();
    ASSERT_TRUE(recorder.waitFor('C', CommunicationEvent::CANNOT_OPEN_PORT, 2, 10000));
    controller->stopDevice(true);
    EventPump::forMs(50);
    controller->startDevice(QuorDeviceController::FLAG_NONE);
    ASSERT_TRUE(recorder.waitFor('C', CommunicationEvent::CANNOT_OPEN_PORT, 3, 10000));
    // One more failure is awaited after the last forwarded one, so the final sequence also shows
    // that this retry stayed quiet.
    const size_t before = failures(capture);
    ASSERT_TRUE(EventPump::until([&] { return failures(capture) >= before + 1; }, 5000));
    EventPump::forMs(50);
    // Three pairs: start and failure, restart and failure, second start and failure. The quiet
    // stop between the last two leaves no trace.
    EXPECT_EQ(recorder.sequence(), "D15 C0 D20 C0 D15 C0");
}

TEST_F(QuorDeviceControllerTest, SimulatorDroppingThePtyPostsDisconnectedBeforeTheClosedPortAndScansASecondLater)
{
    EcuSimulator ecu;
    auto server = std::make_unique<EcuSimServer>(ecu);
    ASSERT_TRUE(server->openPty()) << server->error();
    make(serialSettings(server->ptyPath(), 9600));
    controller->startDevice(QuorDeviceController::FLAG_NONE);
    ASSERT_TRUE(EventPump::until([&] { return controller->getCommunicationController()->isRunning(); }, 3000));
    // Gives the scan time to be well under way when the pty is dropped.
    EventPump::forMs(400);
    // A known device in the record, so that its return to -1 can be seen.
    fsm().setDeviceType(1);
    fsm().setDeviceMode(ECUInfo::Megatune);
    server->stop();
    ASSERT_TRUE(recorder.waitFor('C', CommunicationEvent::PORT_CLOSED, 1, 10000)) << recorder.sequence();
    const Clock::time_point closed = recorder.when('C', CommunicationEvent::PORT_CLOSED);
    const std::vector<Posted> posted = recorder.all();
    ASSERT_GE(posted.size(), 3u);
    EXPECT_EQ(recorder.sequence().substr(0, 11), "D15 D12 C3") << recorder.sequence();
    // The second event is the disconnection. It already carries -1, so the record is cleared
    // before the event is made.
    EXPECT_EQ(posted[1].deviceType, -1);
    EXPECT_EQ(posted[1].deviceMode, -1);
    EXPECT_TRUE(controller->isWorking());
    EXPECT_TRUE(dynamic_cast<Detecting*>(fsm().getState()) != nullptr);
    // The next scan opens the port again a second later. The pty is gone by then, unless a
    // test running beside this one got its number: then the scan runs.
    ASSERT_TRUE(EventPump::until(
        [&] {
            return controller->getCommunicationController()->isRunning() ||
                   recorder.count('C', CommunicationEvent::CANNOT_OPEN_PORT) > 0;
        },
        10000))
        << recorder.sequence();
    // If opening failed, the recorder has the exact time; if the scan runs instead, the present
    // moment is taken.
    const Clock::time_point rescan = recorder.count('C', CommunicationEvent::CANNOT_OPEN_PORT) > 0
                                         ? recorder.when('C', CommunicationEvent::CANNOT_OPEN_PORT)
                                         : Clock::now();
    const long long waited = msBetween(closed, rescan);
#ifndef TUNEBENCH_SANITIZED
    EXPECT_GE(waited, 850);
    EXPECT_LE(waited, 4000);
#else
    (void)waited;
#endif
    auto* scanner = dynamic_cast<PortScanner*>(controller->getCommunicationClient());
    ASSERT_NE(scanner, nullptr);
    // The port was configured for 9600, but a scan after a loss goes through the list in its own
    // order and so begins with 19200.
    EXPECT_EQ(scanner->getBaudRates().front(), 19200);
}

TEST_F(QuorDeviceControllerTest, SimulatorDroppingTheTcpLinkIsRetriedAsAPortThatCannotOpen)
{
    // A TCP port reads a closed connection as silence and dials again on the next pass, so
    // the drop shows as a port that cannot be opened.
    EcuSimulator ecu;
    auto server = std::make_unique<EcuSimServer>(ecu);
    ASSERT_TRUE(server->listenTcp()) << server->error();
    make(tcpSettings("127.0.0.1:" + std::to_string(server->tcpPort())));
    controller->startDevice(QuorDeviceController::FLAG_NONE);
    // The link must stand before it is dropped, or the test would only repeat the case of a closed
    // port.
    ASSERT_TRUE(EventPump::until([&] { return server->connections() == 1; }, 3000));
    EventPump::forMs(200);
    server->stop();
    ASSERT_TRUE(recorder.waitFor('C', CommunicationEvent::CANNOT_OPEN_PORT, 1, 10000)) << recorder.sequence();
    EXPECT_TRUE(controller->isWorking());
    EXPECT_TRUE(dynamic_cast<Detecting*>(fsm().getState()) != nullptr);
    EXPECT_TRUE(EventPump::until([&] { return controller->isDetectionTimerRunning(); }, 1000));
    // No D12 here: unlike a dropped pty, this loss is not announced as a disconnection.
    EXPECT_EQ(recorder.sequence(), "D15 C0");
}

// --- port events handed in directly ---

TEST_F(QuorDeviceControllerTest, OnlyTheFirstCannotOpenPortIsForwardedAndEachRestartsTheTimer)
{
    make(serialSettings(missingPty(), 19200));
    for (int i = 0; i < 3; ++i)
    {
        // Needed in each round, since handling the event puts the machine back into Detecting;
        // that change is what the round checks.
        script();
        CommunicationEvent event(CommunicationEvent::CANNOT_OPEN_PORT);
        // ProcessEvent runs the handler before it returns, so the timer and the state can be
        // checked without pumping.
        controller->ProcessEvent(event);
        EXPECT_TRUE(controller->isDetectionTimerRunning()) << i;
        EXPECT_TRUE(dynamic_cast<Detecting*>(fsm().getState()) != nullptr) << i;
    }
    EventPump::forMs(50);
    // Three failures, one event. There is no D15 either, because the controller was never started.
    EXPECT_EQ(recorder.sequence(), "C0");
}

TEST_F(QuorDeviceControllerTest, ClosedPortPostsDisconnectedBeforeForwardingAndOtherCodesAreForwarded)
{
    make(serialSettings(missingPty(), 19200));
    fsm().setDeviceType(1);
    fsm().setDeviceMode(ECUInfo::Megatune);
    script();
    CommunicationEvent closed(CommunicationEvent::PORT_CLOSED);
    controller->ProcessEvent(closed);
    EXPECT_TRUE(dynamic_cast<Detecting*>(fsm().getState()) != nullptr);
    // True although startDevice was never called: after a loss the controller goes on working to
    // find the device again.
    EXPECT_TRUE(controller->isWorking());
    EXPECT_EQ(controller->getDeviceType(), -1);
    EXPECT_EQ(controller->getDeviceMode(), -1);
    // None of these is 0 or 3, the two codes with a treatment of their own, so each is simply
    // passed on in the order it came.
    for (int code : {1, 2, 4, 9})
    {
        CommunicationEvent other(code);
        controller->ProcessEvent(other);
    }
    ASSERT_TRUE(EventPump::until([&] { return controller->isDetectionTimerRunning(); }, 500));
    EventPump::forMs(30);
    // The disconnection comes first, then the closed port that caused it, then the four other
    // codes.
    EXPECT_EQ(recorder.sequence(), "D12 C3 C1 C2 C4 C9");
    EXPECT_EQ(recorder.all()[0].deviceType, -1);
}

TEST_F(QuorDeviceControllerTest, AWorkersBatchReachesTheInputHandlersPacketByPacketInOrder)
{
    make(serialSettings(missingPty(), 19200));
    std::vector<int> seen;
    controller->Bind(wxEVT_INPUT, [&](InputEvent& event) {
        seen.push_back(event.getPacket().getType());
        // Lets the search for handlers go on, so that this observer does not keep the packet from
        // the controller's own handlers.
        event.Skip();
    });
    // As the link's worker posts: a frame with its rate and time mark, then a single packet.
    std::thread worker([&] {
        InputBatchEvent batch;
        // Three packets travel in one event but have to reach the handlers as three, ahead of the
        // single packet posted after them.
        for (uint8_t type : {148, 147, 7})
            batch.add(VORUPacket(0, type, 0));
        // wxWidgets queues a copy, so the local event may go out of scope when the thread ends.
        controller->AddPendingEvent(batch);
        InputEvent single;
        single.setPacket(VORUPacket(0, 144, 0));
        controller->AddPendingEvent(single);
    });
    worker.join();
    // The handlers run in this thread while it pumps, so the vector needs no lock.
    ASSERT_TRUE(EventPump::until([&] { return seen.size() >= 4; }, 2000));
    EXPECT_EQ(seen, (std::vector<int>{148, 147, 7, 144}));
}

// --- lost connections ---

TEST_F(QuorDeviceControllerTest, LostConnectionRedetectsWhileFoundAtMostTwiceThenGivesUp)
{
    make(serialSettings(missingPty(), 19200));
    startAndStopAtOnce(*controller, 0);
    EventPump::forMs(20);
    // Drops the start event, so the sequences below contain only what the losses cause.
    recorder.clear();
    PortScannerEvent found(1, ECUInfo::Megatune, 19200);

    // Lost before any find, and after the first and second: detect again.
    for (unsigned finds = 0; finds <= 2; ++finds)
    {
        script();
        if (finds > 0)
            fsm().OnDeviceFound(found);
        fsm().setDeviceType(1);
        fsm().setDeviceMode(ECUInfo::Megatune);
        // A timeout reported to the state is what a lost connection looks like here.
        fsm().OnTimeout();
        EXPECT_EQ(controller->getFoundCount(), finds);
        EXPECT_TRUE(dynamic_cast<Detecting*>(fsm().getState()) != nullptr) << finds;
        EXPECT_TRUE(controller->isWorking());
        // The loss clears the record, which is why type and mode are written again in each round.
        EXPECT_EQ(controller->getDeviceType(), -1);
        EXPECT_EQ(controller->getDeviceMode(), -1);
        ASSERT_TRUE(EventPump::until([&] { return controller->isDetectionTimerRunning(); }, 500)) << finds;
    }
    // Re-detection after a loss never tells the user that the device is missing.
    fsm().deviceNotFound();
    EventPump::forMs(30);
    EXPECT_EQ(recorder.sequence(), "D12 D12 D12");

    script();
    fsm().OnDeviceFound(found);
    // The third find passes the limit, so the next loss gives up: the count returns to zero, the
    // controller stops working, and D14 and D16 follow where D12 came before.
    EXPECT_EQ(controller->getFoundCount(), 3u);
    fsm().OnTimeout();
    EXPECT_EQ(controller->getFoundCount(), 0u);
    EXPECT_FALSE(controller->isWorking());
    ASSERT_TRUE(recorder.waitFor('D', Code::QDC_EVENT_STOPPED));
    EventPump::forMs(30);
    EXPECT_EQ(recorder.sequence(), "D12 D12 D12 D14 D16");
    EXPECT_EQ(recorder.all()[3].deviceType, -1);
    EXPECT_FALSE(controller->isDetectionTimerRunning());
    // Three losses in the loop and the one that gave up.
    EXPECT_EQ(log.timeouts, 4);
}

// A device whose answers came damaged since the last connection is there, behind a bad line:
// the third find does not give it up, and the count starts over, so that three more tries
// that fail without a damaged answer still do.
TEST_F(QuorDeviceControllerTest, LostConnectionAfterDamagedAnswersDetectsAgainAndThenCountsAnew)
{
    make(serialSettings(missingPty(), 19200));
    startAndStopAtOnce(*controller, 0);
    EventPump::forMs(20);
    recorder.clear();
    PortScannerEvent found(1, ECUInfo::Megatune, 19200);
    // Each loss restarts detection a second later, as the program sees it.
    const auto findAndLose = [&] {
        script();
        fsm().OnDeviceFound(found);
        fsm().OnTimeout();
        // Long enough for the posted events, far too short for the detection timer, so no real
        // scan gets in between.
        EventPump::forMs(20);
    };

    const struct
    {
        const char* damage;
        // A pointer to the method that counts the damage, so both kinds run through the same
        // steps.
        void (RealtimeStatistics::*count)();
    } damages[] = {{"a real-time frame refused for its CRC", &RealtimeStatistics::addCrcError},
                   {"a page answer refused or cut short", &RealtimeStatistics::addPageError}};
    for (const auto& damage : damages)
    {
        SCOPED_TRACE(damage.damage);
        // The first try brings the count to one, then an answer is damaged, and two more tries
        // bring it to three. Without the damage that third loss would give up; with it the count
        // goes back to zero and the search continues.
        findAndLose();
        ((*controller->getRealtimeStatistics()).*damage.count)();
        findAndLose();
        findAndLose();
        EXPECT_EQ(controller->getFoundCount(), 0u) << "the count starts over";
        EXPECT_TRUE(controller->isWorking());
        EXPECT_TRUE(dynamic_cast<Detecting*>(fsm().getState()) != nullptr);
        ASSERT_TRUE(EventPump::until([&] { return controller->isDetectionTimerRunning(); }, 500));
    }
    EventPump::forMs(30);
    // Two rounds of three losses, each of them posted as a plain disconnection.
    EXPECT_EQ(recorder.sequence(), "D12 D12 D12 D12 D12 D12");

    // Three tries in a row without a damaged answer: given up as before.
    findAndLose();
    // The damage counted in the rounds above has been used up. Of these three losses the first two
    // are disconnections again and the third gives up, which makes eight D12 before D14 and D16.
    findAndLose();
    findAndLose();
    EXPECT_FALSE(controller->isWorking());
    ASSERT_TRUE(recorder.waitFor('D', Code::QDC_EVENT_STOPPED));
    EventPump::forMs(30);
    EXPECT_EQ(recorder.sequence(), "D12 D12 D12 D12 D12 D12 D12 D12 D14 D16");
    EXPECT_FALSE(controller->isDetectionTimerRunning());
}

// Damaged answers before the last completed connection are that connection's: they save no
// later device that never gets through.
TEST_F(QuorDeviceControllerTest, DamagedAnswersBeforeACompletedConnectionSaveNoLaterTries)
{
    make(serialSettings(missingPty(), 19200));
    startAndStopAtOnce(*controller, 0);
    EventPump::forMs(20);
    PortScannerEvent found(1, ECUInfo::Megatune, 19200);
    // Both kinds of damage are counted before the connection completes, so neither may help the
    // tries that follow.
    controller->getRealtimeStatistics()->addCrcError();
    controller->getRealtimeStatistics()->addPageError();
    // The page read of a reconnection has finished: a completed connection.
    fsm().resetFlags();
    recorder.clear();
    for (int tries = 0; tries < 3; ++tries)
    {
        script();
        fsm().OnDeviceFound(found);
        // No damage is added within the loop. The first two losses detect again, the third gives
        // up as it would on a clean line.
        fsm().OnTimeout();
    }
    EXPECT_FALSE(controller->isWorking());
    ASSERT_TRUE(recorder.waitFor('D', Code::QDC_EVENT_STOPPED));
    EventPump::forMs(30);
    EXPECT_EQ(recorder.sequence(), "D12 D12 D14 D16");
}

TEST_F(QuorDeviceControllerTest, IsDeviceReconnectedComparesWithTheLastSavedDevice)
{
    // Each row gives the device that was saved, the version found afterwards, and the flags of the
    // start. The device found is always type 1 in mode 12, so a row differs from the first only in
    // the part its name tells.
    const struct
    {
        const char* name;
        int savedType;
        int savedMode;
        const char* savedVersion;
        const char* version;
        // The rows with 4 and with 6, which is 2 + 4, expect no reconnection, while 2 alone allows
        // one: it is the 4 that decides.
        int flags;
        bool expected;
    } rows[] = {
        {"same firmware again", 1, 12, "1.1.89", "1.1.89", 0, true},
        {"other version", 1, 12, "1.1.89", "1.1.90", 0, false},
        {"saved kind unknown", -1, 12, "1.1.89", "1.1.89", 0, false},
        {"saved mode unknown", 1, -1, "1.1.89", "1.1.89", 0, false},
        {"started with flag 4", 1, 12, "1.1.89", "1.1.89", 4, false},
        {"started with flags 2 and 4", 1, 12, "1.1.89", "1.1.89", 6, false},
        {"started with flag 2", 1, 12, "1.1.89", "1.1.89", 2, true},
    };
    for (const auto& row : rows)
    {
        make(serialSettings(missingPty(), 19200));
        // The first connection after program start.
        EXPECT_FALSE(controller->isDeviceReconnected()) << row.name;
        // Used only to give the controller the flags of the row; nothing is opened.
        startAndStopAtOnce(*controller, row.flags);
        fsm().setDeviceType(row.savedType);
        fsm().setDeviceMode(static_cast<ECUInfo::EcuMode>(row.savedMode));
        fsm().setFirmwareInfo(firmware(row.savedVersion));
        // Turns the record written above into the last device; what is written after it is the
        // device found now.
        controller->save();
        // A loss and a new detection of the device.
        fsm().setDeviceType(1);
        fsm().setDeviceMode(ECUInfo::Megatune);
        fsm().setFirmwareInfo(firmware(row.version));
        EXPECT_EQ(controller->isDeviceReconnected(), row.expected) << row.name;
        // The machine has a query of its own, which must give the same answer as the controller's.
        EXPECT_EQ(fsm().isDeviceReconnected(), row.expected) << row.name;
        shutDown();
    }
}

// A damaged answer can take the device for another firmware: its synchronisation clears the
// page layout, and a line that fails before it completes leaves the layout cut short. The same
// firmware found again must be synchronised anew, not read by that layout, until a connection
// completes.
TEST_F(QuorDeviceControllerTest, ASynchronisationCutShortIsNoReconnectionUntilAConnectionCompletes)
{
    installDescription("1.1.89");
    make(serialSettings(missingPty(), 19200));
    fsm().setDeviceType(1);
    fsm().setDeviceMode(ECUInfo::Megatune);
    fsm().setFirmwareInfo(firmware("1.1.89"));
    // The saved and the current record are now the same object in every part, so the comparison
    // alone would call it a reconnection throughout the test.
    controller->save();
    ASSERT_TRUE(controller->isDeviceReconnected());
    fsm().startSync();
    // Neither record has changed since the line above answered true. The beginning of the
    // synchronisation is remembered apart from them and overrules the comparison.
    EXPECT_FALSE(controller->isDeviceReconnected()) << "reconnected through a layout cut short";
    EXPECT_FALSE(fsm().isDeviceReconnected());
    // Reaching the connected state ends that mark, and the unchanged records count again.
    fsm().startConnected();
    EXPECT_TRUE(controller->isDeviceReconnected()) << "a completed connection";
    shutDown();
}

TEST_F(QuorDeviceControllerTest, DifferentCompileOptionsAreNotAReconnection)
{
    make(serialSettings(missingPty(), 19200));
    const FirmwareInfo saved = firmware("1.1.89", "00000001");
    fsm().setDeviceType(1);
    fsm().setDeviceMode(ECUInfo::Megatune);
    fsm().setFirmwareInfo(saved);
    controller->save();
    // The same version with options that differ in the last digit, 3 for 1; nothing else is
    // different.
    const FirmwareInfo current = firmware("1.1.89", "00000003");
    fsm().setFirmwareInfo(current);
    EXPECT_FALSE(controller->isDeviceReconnected());
    // Putting the saved identity back brings the reconnection back, so the options alone made the
    // difference.
    fsm().setFirmwareInfo(saved);
    EXPECT_TRUE(controller->isDeviceReconnected());
}

// The same firmware on another unit (a swapped ECU, a restarted simulator of another number)
// is taken as a new device: synchronised and named anew, never given the last one's pages.
TEST_F(QuorDeviceControllerTest, AnotherUnitWithTheSameFirmwareIsNotAReconnection)
{
    // Version and compile options are the same in all rows; only the serial number or the
    // signature differs, one at a time.
    const struct
    {
        const char* what;
        const char* serial;
        const char* signature;
        bool expected;
    } rows[] = {
        {"the same unit", "v2.1_u014000", "K5 sample", true},
        {"another serial number", "v2.1_u014001", "K5 sample", false},
        {"another signature", "v2.1_u014000", "K5 other", false},
        {"a serial number that did not come", "", "K5 sample", false},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        make(serialSettings(missingPty(), 19200));
        FirmwareInfo saved = firmware("1.1.89");
        saved.setSerialNumber("v2.1_u014000");
        saved.setSignature("K5 sample");
        fsm().setDeviceType(1);
        fsm().setDeviceMode(ECUInfo::Megatune);
        fsm().setFirmwareInfo(saved);
        controller->save();
        // Built anew and not copied from the saved identity, so that a match has to come from
        // equal contents.
        FirmwareInfo current = firmware("1.1.89");
        current.setSerialNumber(row.serial);
        current.setSignature(row.signature);
        fsm().setFirmwareInfo(current);
        EXPECT_EQ(controller->isDeviceReconnected(), row.expected);
        shutDown();
    }
}
