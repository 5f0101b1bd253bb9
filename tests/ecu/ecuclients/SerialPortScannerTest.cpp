/*
 * Runs SerialPortScanner against simulated ECUs on pseudo-terminals and checks the events it
 * reports. A test builds one EcuOnPty for each port it wants to answer or stay silent, then a
 * Window, then the scanner, whose search starts without any further call. The events reach the
 * Window only while EventPump runs, so each test pumps until a condition holds and then compares
 * the recorded steps, in order, with the ports and rates it passed in. The probe counters on the
 * ECU side show separately how often a line was really probed.
 */
#include "ecu/eculink/CommunicationEvent.h"
#include "ecu/ecuclients/SerialPortScanner.h"
#include "ecu/ecuclients/SerialPortScannerEvent.h"

#include "ecusim/EcuSimServer.h"
#include "ecusim/EcuSimulator.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// One scanner event, flattened so that it can be checked after the event object is gone. Window
// fills it by position, so the order of the fields here must match the list in its handler;
// several neighbours are ints, and a swap among them would still compile.
struct Step
{
    int code;
    bool last;
    wxString portName;
    int portIndex;
    int baudIndex;
    int portCount;
    int baudCount;
    wxString configPort;
    int configBaud;
    int deviceType;
    int deviceMode;
};

// The window the scanner reports to.
class Window : public wxEvtHandler
{
public:
    Window()
    {
        // Handlers run on the thread that pumps the events, so the tests read both vectors between
        // pumps without a lock.
        Bind(wxEVT_SERIAL_PORT_SCANNER, [this](SerialPortScannerEvent& event) {
            steps.push_back({event.GetId(), event.isFinished(), event.getPortName(), event.getPortIndex(),
                             event.getBaudIndex(), event.getPortCount(), event.getBaudCount(),
                             event.getSerialConfig().getPortName(), event.getSerialConfig().getBaudRate(),
                             event.getDeviceType(), event.getDeviceMode()});
        });
        Bind(wxEVT_COMMUNICATION, [this](CommunicationEvent& event) { communication.push_back(event.GetId()); });
    }

    // Looks at the newest step only: with no steps yet it is false, and it turns true when the
    // event flagged as last arrives.
    bool finished() const { return !steps.empty() && steps.back().last; }

    std::vector<Step> steps;
    std::vector<int> communication;
};

// The process that holds the exclusive lock of a serial line on the device (0: none). Every
// port of the program locks its line before it writes to it.
pid_t lineHolder(dev_t device, ino_t inode)
{
    std::ifstream locks("/proc/locks");
    char wanted[64];
    // Builds the device and inode the way the kernel prints them in that table: major and minor in
    // hex with at least two digits, the inode in decimal. Major 0, minor 24 and inode 5 give
    // "00:18:5".
    std::snprintf(wanted, sizeof wanted, "%02x:%02x:%lu", major(device), minor(device),
                  static_cast<unsigned long>(inode));
    for (std::string line; std::getline(locks, line);)
    {
        std::istringstream fields(line);
        std::string number, kind, mode, access, where;
        long pid = 0;
        // Waiters are listed as "n: -> FLOCK ...": they hold nothing.
        if (fields >> number >> kind >> mode >> access >> pid >> where && kind == "FLOCK" && where == wanted)
            return static_cast<pid_t>(pid);
    }
    return 0;
}

// An ECU on a pseudo-terminal that answers the probe with its banner at one rate only
// (0: never), and counts the probes that came from this test. The pty's number may have been
// another program's a moment ago, and that program may still try its old port: a probe
// written while another process holds the line is not this test's.
class EcuOnPty
{
public:
    // The server is built from ecu, so ecu has to stay declared before it: members are constructed
    // in that order and destroyed in reverse.
    explicit EcuOnPty(int answeringRate, const std::string& banner = "QUOR Tessard k5") : server(ecu)
    {
        ecu.onText("Smxc.", [this, answeringRate, banner](EcuSimulator& device) {
            // Holder 0 means that no lock was found, and such a probe still counts as the test's
            // own. Only a holder with another process id makes the probe foreign, and then no
            // banner goes out either.
            const pid_t holder = lineHolder(m_device, m_inode);
            if (holder != 0 && holder != ::getpid())
            {
                ++foreignProbes;
                return;
            }
            ++probes;
            // The rate is read from the line at the moment of the probe, so the banner goes out
            // only while the scanner has the port set to answeringRate. At any other rate the
            // probe is counted but stays unanswered.
            if (answeringRate != 0 && server.lineBaudRate() == answeringRate)
                device.sendBytes(EcuSimulator::Bytes(banner.begin(), banner.end()));
        });
        started = server.openPty();
        // This test's own pty, known by the node it opened rather than by its number.
        struct stat info {};
        // Takes st_dev and st_ino, the file system and inode of the node itself, because the lock
        // table lists files by these and not by the terminal's own device number.
        started = started && ::stat(server.ptyPath().c_str(), &info) == 0;
        m_device = info.st_dev;
        m_inode = info.st_ino;
    }

    wxString path() const { return server.ptyPath(); }

    EcuSimulator ecu;
    EcuSimServer server;
    std::atomic<int> probes{0};
    std::atomic<int> foreignProbes{0};
    // Fatal assertions can't be used in a constructor, so a failed setup is kept here and each
    // test asserts it before it builds a scanner.
    bool started = false;

private:
    std::atomic<dev_t> m_device{0};
    std::atomic<ino_t> m_inode{0};
};

wxArrayInt rateArray(std::initializer_list<int> list)
{
    wxArrayInt array;
    for (int rate : list)
        array.Add(rate);
    return array;
}

wxArrayString names(std::initializer_list<wxString> list)
{
    wxArrayString array;
    for (const wxString& name : list)
        array.Add(name);
    return array;
}

// Pumps events until the last step arrived or ms ran out, and returns false on timeout. The long
// default leaves room for silent ports, which use up three detections at each rate.
bool waitFinished(Window& window, int ms = 20000)
{
    return EventPump::until([&window] { return window.finished(); }, ms);
}
}

TEST(SerialPortScannerTest, SilentPortsGetThreeDetectionsAtEveryRateAndEndNotFound)
{
    EcuOnPty first(0);
    EcuOnPty second(0);
    ASSERT_TRUE(first.started && second.started);
    Window window;
    auto scanner = std::make_unique<SerialPortScanner>(&window, names({first.path(), second.path()}),
                                                       rateArray({19200, 9600}), 0, 0, "unused", 7);
    ASSERT_TRUE(waitFinished(window));
    EcuOnPty* ports[] = {&first, &second};
    // Two rates with three detections each make 6 probes on each port.
    for (EcuOnPty* port : ports)
        EXPECT_EQ(port->probes, 6);

    ASSERT_EQ(window.steps.size(), 4u);
    // The rates form the inner loop: port 0 is tried at 19200 and 9600 before port 1 is touched.
    // Only the fourth step, the last rate of the last port, carries the flag.
    const struct
    {
        bool last;
        int portIndex;
        int baudIndex;
        int baud;
    } expected[] = {{false, 0, 0, 19200}, {false, 0, 1, 9600}, {false, 1, 0, 19200}, {true, 1, 1, 9600}};
    for (size_t i = 0; i < 4; ++i)
    {
        const Step& step = window.steps[i];
        EXPECT_EQ(step.code, SerialPortScannerEvent::DEVICE_NOT_FOUND) << i;
        EXPECT_EQ(step.last, expected[i].last) << i;
        EXPECT_EQ(step.portIndex, expected[i].portIndex) << i;
        EXPECT_EQ(step.baudIndex, expected[i].baudIndex) << i;
        EXPECT_EQ(step.configBaud, expected[i].baud) << i;
        EXPECT_EQ(step.configPort, ports[expected[i].portIndex]->path()) << i;
        // The event's own port name is empty on the last step, while the serial config still names
        // the port that was just tried.
        EXPECT_EQ(step.portName, expected[i].last ? wxString() : ports[expected[i].portIndex]->path()) << i;
        EXPECT_EQ(step.portCount, 2);
        EXPECT_EQ(step.baudCount, 2);
        EXPECT_EQ(step.deviceType, -1);
    }
    // The text and the number given to the constructor come back unchanged after the search.
    EXPECT_EQ(scanner->getText(), "unused");
    EXPECT_EQ(scanner->getValue(), 7);
}

TEST(SerialPortScannerTest, DeviceIsFoundAtItsRateAfterTheRatesBeforeIt)
{
    EcuOnPty ecu(9600, "GPSQUOR Tessard k5");
    ASSERT_TRUE(ecu.started);
    Window window;
    // 4800 stands after the matching rate and must not be tried: the search ends with the find at
    // index 1, so two steps arrive instead of three.
    SerialPortScanner scanner(&window, names({ecu.path()}), rateArray({19200, 9600, 4800}), 0, 0, "", 0);
    ASSERT_TRUE(waitFinished(window));
    ASSERT_EQ(window.steps.size(), 2u);
    EXPECT_EQ(window.steps[0].code, SerialPortScannerEvent::DEVICE_NOT_FOUND);
    EXPECT_FALSE(window.steps[0].last);
    EXPECT_EQ(window.steps[0].configBaud, 19200);

    const Step& found = window.steps[1];
    EXPECT_EQ(found.code, SerialPortScannerEvent::DEVICE_FOUND);
    EXPECT_TRUE(found.last);
    EXPECT_EQ(found.deviceType, 1);
    // The mode depends on the banner: 17 for this one, 11 for "AVR3" in the next test.
    EXPECT_EQ(found.deviceMode, 17);
    EXPECT_EQ(found.baudIndex, 1);
    EXPECT_EQ(found.configBaud, 9600);
    EXPECT_EQ(found.configPort, ecu.path());
    EXPECT_TRUE(found.portName.empty());
    // Three at 19200, one at 9600.
    EXPECT_EQ(ecu.probes, 4);
}

TEST(SerialPortScannerTest, PortThatCannotOpenIsSkippedAndTheNextSearchedFromTheFirstRate)
{
    EcuOnPty ecu(19200, "AVR3");
    ASSERT_TRUE(ecu.started);
    Window window;
    LogCapture log;
    SerialPortScanner scanner(&window, names({"/dev/ttyUSB93", ecu.path()}), rateArray({19200, 9600}), 0, 0, "", 0);
    ASSERT_TRUE(waitFinished(window));
    // Two steps, not three: a port that fails to open is reported once and not again for 9600. The
    // next port then starts at rate index 0.
    ASSERT_EQ(window.steps.size(), 2u);
    const Step& skipped = window.steps[0];
    EXPECT_EQ(skipped.code, SerialPortScannerEvent::CANNOT_OPEN_PORT);
    EXPECT_FALSE(skipped.last);
    EXPECT_EQ(skipped.portName, "/dev/ttyUSB93");
    EXPECT_EQ(skipped.portIndex, 0);

    const Step& found = window.steps[1];
    EXPECT_EQ(found.code, SerialPortScannerEvent::DEVICE_FOUND);
    EXPECT_EQ(found.portIndex, 1);
    EXPECT_EQ(found.baudIndex, 0);
    EXPECT_EQ(found.configBaud, 19200);
    EXPECT_EQ(found.deviceMode, 11);
    EXPECT_TRUE(log.contains("PORT: /dev/ttyUSB93, BAUDRATE:  19200"));
}

TEST(SerialPortScannerTest, LastPortThatCannotOpenEndsTheSearch)
{
    Window window;
    // The second name exists but is no serial line, so being present on the disk is not enough for
    // a port to count as opened.
    SerialPortScanner scanner(&window, names({"COM0", "/etc/passwd"}), rateArray({19200}), 0, 0, "", 0);
    ASSERT_TRUE(waitFinished(window));
    ASSERT_EQ(window.steps.size(), 2u);
    EXPECT_EQ(window.steps[0].code, SerialPortScannerEvent::CANNOT_OPEN_PORT);
    EXPECT_FALSE(window.steps[0].last);
    EXPECT_EQ(window.steps[0].portName, "COM0");
    EXPECT_EQ(window.steps[1].code, SerialPortScannerEvent::CANNOT_OPEN_PORT);
    EXPECT_TRUE(window.steps[1].last);
    EXPECT_EQ(window.steps[1].portIndex, 1);
    // As with a silent last port, the name is empty on the final step, though the index still
    // points at the port that failed.
    EXPECT_TRUE(window.steps[1].portName.empty());
}

TEST(SerialPortScannerTest, PulledAdapterIsPassedOnAndTheSearchWaits)
{
    Window window;
    // The same name twice is two entries: both are tried, and each gives its own step.
    SerialPortScanner scanner(&window, names({"COM0", "COM0"}), rateArray({19200}), 0, 0, "", 0);
    // The first port's failure comes first; then the adapter goes.
    ASSERT_TRUE(EventPump::until([&window] { return !window.steps.empty(); }));
    scanner.AddPendingEvent(CommunicationEvent(CommunicationEvent::REMOVE_USB));
    ASSERT_TRUE(EventPump::until([&window] { return !window.communication.empty(); }));
    EXPECT_EQ(window.communication, std::vector<int>{CommunicationEvent::REMOVE_USB});
    // Other codes change nothing.
    scanner.AddPendingEvent(CommunicationEvent(CommunicationEvent::TIMEOUT));
    ASSERT_TRUE(waitFinished(window));
    // Pumps a little longer, so that a surplus step or a forwarded TIMEOUT would show up in the
    // counts below.
    EventPump::forMs(50);
    EXPECT_EQ(window.steps.size(), 2u);
    EXPECT_EQ(window.communication.size(), 1u);
}

TEST(SerialPortScannerTest, ScannerWithoutAWindowSaysSoAndStillSearchesEveryPort)
{
    EcuOnPty ecu(0);
    ASSERT_TRUE(ecu.started);
    LogCapture log;
    {
        SerialPortScanner scanner(nullptr, names({ecu.path(), "COM0"}), rateArray({19200}), 0, 0, "", 0);
        // The silent port gets its three detections, then the port that cannot open ends the
        // search; that last step is made on this thread, so it is the one the capture sees.
        ASSERT_TRUE(EventPump::until([&log] { return log.contains("ERROR - m_eventHandler is NULL!"); }, 20000));
        EXPECT_EQ(ecu.probes, 3);
        // Keeps pumping after the end, so a search that started over would raise the probe count
        // or log the error a second time.
        EventPump::forMs(500);
        EXPECT_EQ(ecu.probes, 3);
        EXPECT_EQ(log.countContaining("ERROR - m_eventHandler is NULL!"), 1u);
    }
}

TEST(SerialPortScannerTest, DestroyingTheScannerStopsTheSearch)
{
    EcuOnPty ecu(0);
    ASSERT_TRUE(ecu.started);
    Window window;
    {
        SerialPortScanner scanner(&window, names({ecu.path()}), rateArray({19200, 9600}), 0, 0, "", 0);
        // Leaves the scope as soon as the first probe is seen. A rate takes three detections
        // before it is reported, so no step is expected yet.
        ASSERT_TRUE(EventPump::until([&ecu] { return ecu.probes > 0; }));
    }
    // Read after the destructor has returned: from here on the count has to stand still, and the
    // 700 ms give a detection that was still running time to show itself.
    const int probes = ecu.probes;
    EventPump::forMs(700);
    EXPECT_EQ(ecu.probes, probes);
    EXPECT_TRUE(window.steps.empty());
}

TEST(SerialPortScannerTest, EmptyListsEndTheSearchAtOnce)
{
    Window window;
    SerialPortScanner noPorts(&window, wxArrayString(), rateArray({19200}), 0, 0, "", 0);
    SerialPortScanner noRates(&window, names({"COM1"}), wxArrayInt(), 0, 0, "", 0);
    // Both scanners report to the same window, in no fixed order, so the loop below asks the same
    // of both steps. The result of the wait is dropped because the size check after it fails on a
    // timeout and prints the count.
    EventPump::until([&window] { return window.steps.size() == 2; });
    ASSERT_EQ(window.steps.size(), 2u);
    for (const Step& step : window.steps)
    {
        EXPECT_EQ(step.code, SerialPortScannerEvent::CANNOT_OPEN_PORT);
        EXPECT_TRUE(step.last);
    }
}
