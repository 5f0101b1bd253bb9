#include "ecu/gps/GPSCommunicationController.h"

#include "foundation/events/GPSCommEvent.h"

#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/PtyPair.h"
#include "support/SettingsDir.h"

#include <gtest/gtest.h>

#include <wx/event.h>

#include <string>
#include <vector>

namespace
{
// The GPS entry of the settings and a handler that keeps the states posted to it.
class GPSCommunicationControllerTest : public ::testing::Test
{
protected:
    GPSCommunicationControllerTest()
    {
        target.Bind(wxEVT_GPS_COMM, [this](GPSCommEvent& event) { states.push_back(event.getState()); });
    }

    static void entry(const std::string& port, bool enabled)
    {
        SettingsDir::writeFile(0, "[gps]\nport=" + port + "\nbaudrate=9600\nenabled=" + (enabled ? "1" : "0") + "\n");
    }

    // Waits for the count of posted states.
    bool statesArrive(size_t count) { return EventPump::until([&] { return states.size() >= count; }, 2000); }

    SettingsDir settings;
    PtyPair pty;
    wxEvtHandler target;
    std::vector<int> states;
};
}

TEST_F(GPSCommunicationControllerTest, StartTellsWhetherReceptionRuns)
{
    ASSERT_TRUE(pty.ok());
    const struct
    {
        const char* name;
        std::string port;
        bool enabled;
        int state;
        bool running;
        const char* logged;
    } cases[] = {
        {"enabled entry", pty.path(), true, 1, true, nullptr},
        {"disabled entry", pty.path(), false, 0, false, nullptr},
        {"missing port", "/dev/tb-no-such-gps", true, 0, false, "the GPS port /dev/tb-no-such-gps cannot be opened"},
    };
    for (const auto& c : cases)
    {
        SettingsDir own;
        entry(c.port, c.enabled);
        states.clear();
        GPSCommunicationController gps(&target);
        LogCapture log;
        gps.start();
        ASSERT_TRUE(statesArrive(1)) << c.name;
        EventPump::forMs(20);
        EXPECT_EQ(states, std::vector<int>{c.state}) << c.name;
        EXPECT_EQ(gps.isRunning(), c.running) << c.name;
        EXPECT_EQ(gps.getSerialConfig().getPortName(), c.port) << c.name;
        if (c.logged != nullptr)
        {
            EXPECT_EQ(log.countContaining(c.logged), 1u) << c.name;
        }
        gps.shutdown();
    }
}

TEST_F(GPSCommunicationControllerTest, TheClientStateFollowsTheReceiverAndStopEndsIt)
{
    ASSERT_TRUE(pty.ok());
    entry(pty.path(), true);
    GPSCommunicationController gps(&target);
    EXPECT_EQ(gps.getClientState(), 0);
    gps.start();
    ASSERT_TRUE(gps.isRunning());
    EXPECT_EQ(gps.getClientState(), 0);
    ASSERT_TRUE(pty.send("$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n"));
    EXPECT_TRUE(EventPump::until([&] { return gps.getClientState() == 1; }, 3000));

    gps.stop();
    EXPECT_FALSE(gps.isRunning());
    EXPECT_EQ(gps.getClientState(), 0);
    ASSERT_TRUE(statesArrive(2));
    EXPECT_EQ(states, (std::vector<int>{1, 0}));
}

TEST_F(GPSCommunicationControllerTest, AStartWhileRunningRestartsOnTheSettingsOfNow)
{
    ASSERT_TRUE(pty.ok());
    entry(pty.path(), true);
    GPSCommunicationController gps(&target);
    gps.start();
    ASSERT_TRUE(gps.isRunning());
    gps.start();
    EXPECT_TRUE(gps.isRunning());
    ASSERT_TRUE(statesArrive(2));
    EXPECT_EQ(states, (std::vector<int>{1, 1}));
    // Going away tells nobody: the owner is going too.
    gps.shutdown();
    EventPump::forMs(20);
    EXPECT_EQ(states.size(), 2u);
}

TEST_F(GPSCommunicationControllerTest, WithoutAGpsEntryReceptionIsOnAtTheFirstPortAt9600)
{
    SettingsDir::writeFile(0, "[other]\nx=1\n");
    GPSCommunicationController gps(&target);
    gps.start();
    EXPECT_EQ(gps.getSerialConfig().getPortName(), "COM1");
    EXPECT_EQ(gps.getSerialConfig().getBaudRate(), 9600);
    EXPECT_TRUE(gps.getSerialConfig().m_enabled);
    // Through the port-name rule.
    EXPECT_STREQ(gps.getSerialConfig().getDevicePath(), "/dev/ttyS0");
    gps.shutdown();
}
