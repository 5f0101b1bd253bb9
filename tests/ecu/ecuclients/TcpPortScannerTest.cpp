/*
 * Runs TcpPortScanner against a simulated ECU that listens on the loopback address and checks the
 * single outcome each probe reports. The scanner starts probing when it is built and sends a
 * GeneralEvent to its window, which OutcomeWindow records while EventPump runs. The helper probe()
 * does a whole round for a given banner; the tests for a closed port and for restart() set up
 * their own objects.
 */
#include "ecu/ecuclients/TcpPortScanner.h"
#include "foundation/events/GeneralEvent.h"

#include "ecu/eculink/PortTestSupport.h"
#include "ecusim/EcuSimServer.h"
#include "ecusim/EcuSimulator.h"
#include "support/EventPump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// hasDevice tells a missing "device" value from one that is 0, since device is 0 in both cases.
struct Outcome
{
    int id;
    wxString text;
    bool hasDevice;
    long device;
};

class OutcomeWindow : public wxEvtHandler
{
public:
    OutcomeWindow()
    {
        Bind(wxEVT_GENERAL, [this](GeneralEvent& event) {
            const auto device = event.getValues().find("device");
            const bool hasDevice = device != event.getValues().end();
            outcomes.push_back({event.GetId(), event.getText(), hasDevice, hasDevice ? device->second.GetLong() : 0});
        });
    }
    std::vector<Outcome> outcomes;
};

// Returns what the scanner reported for a server with this banner. An empty banner installs no
// answer, so the server accepts the connection and stays silent. If the server can't listen, or
// nothing arrives in time, the result is empty and the caller's size check fails.
std::vector<Outcome> probe(const std::string& banner)
{
    EcuSimulator ecu;
    if (!banner.empty())
    {
        ecu.onText("Smxc.", [banner](EcuSimulator& device) {
            device.sendBytes(EcuSimulator::Bytes(banner.begin(), banner.end()));
        });
    }
    EcuSimServer server(ecu);
    if (!server.listenTcp())
        return {};
    OutcomeWindow window;
    TcpPortScanner scanner(&window, "127.0.0.1", static_cast<unsigned short>(server.tcpPort()), 0);
    EventPump::until([&window] { return !window.outcomes.empty(); });
    // Gives a second, unwanted event the chance to arrive before the outcomes are copied out.
    EventPump::forMs(20);
    return window.outcomes;
}
}

TEST(TcpPortScannerTest, DeviceAtTheAddressIsReportedWithItsType)
{
    // The banner alone decides the reported type; everything else is equal in both rows.
    const struct
    {
        std::string banner;
        long device;
    } rows[] = {{"QUOR Tessard k5", 1}, {"QUOR Orbel WBO2 v", 2}};
    for (const auto& row : rows)
    {
        const std::vector<Outcome> outcomes = probe(row.banner);
        ASSERT_EQ(outcomes.size(), 1u) << row.banner;
        EXPECT_EQ(outcomes[0].id, 0);
        EXPECT_EQ(outcomes[0].text, "device_found");
        EXPECT_TRUE(outcomes[0].hasDevice);
        EXPECT_EQ(outcomes[0].device, row.device);
    }
}

TEST(TcpPortScannerTest, SilentServerIsReportedAsNoDevice)
{
    const std::vector<Outcome> outcomes = probe("");
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].id, 0);
    EXPECT_EQ(outcomes[0].text, "device_not_found");
    EXPECT_FALSE(outcomes[0].hasDevice);
}

TEST(TcpPortScannerTest, AddressWhereNothingListensCannotBeOpened)
{
    OutcomeWindow window;
    // The port number comes from a helper that picks one nobody listens on, so the connection
    // fails instead of staying unanswered, and the text differs from the silent server's.
    TcpPortScanner scanner(&window, "127.0.0.1", static_cast<unsigned short>(PortTestSupport::unusedLoopbackPort()), 0);
    ASSERT_TRUE(EventPump::until([&window] { return !window.outcomes.empty(); }));
    EventPump::forMs(50);
    ASSERT_EQ(window.outcomes.size(), 1u);
    EXPECT_EQ(window.outcomes[0].text, "cannot_open_port");
}

TEST(TcpPortScannerTest, RestartProbesTheSameAddressAgain)
{
    EcuSimulator ecu;
    ecu.onText("Smxc.", [](EcuSimulator& device) { device.sendBytes({'A', 'V', 'R', '3'}); });
    EcuSimServer server(ecu);
    ASSERT_TRUE(server.listenTcp());
    OutcomeWindow window;
    TcpPortScanner scanner(&window, "127.0.0.1", static_cast<unsigned short>(server.tcpPort()), 0);
    ASSERT_TRUE(EventPump::until([&window] { return window.outcomes.size() == 1; }));
    // Called only after the first outcome is in, so the second one surely belongs to the restarted
    // probe.
    scanner.restart();
    ASSERT_TRUE(EventPump::until([&window] { return window.outcomes.size() == 2; }));
    EXPECT_EQ(window.outcomes[1].text, "device_found");
    EXPECT_EQ(window.outcomes[1].device, 1);
    // One connection per probe: restart() connects again and does not reuse the first connection.
    EXPECT_EQ(server.connections(), 2);
}
