#include "ecudata/realtime/SFloodProcess.h"
#include "ecudata/realtime/SFloodThread.h"

#include "foundation/common/ObserverBase.h"
#include "ecu/device/QuorTuneControllerIF.h"
#include "ecu/eculink/SerialConfig.h"
#include "ecu/eculink/SerialPortHandlerSFile.h"

#include "RingTestSupport.h"
#include "ecusim/BootLoaderPersona.h"
#include "ecusim/EcuSimServer.h"
#include "ecusim/EcuSimulator.h"
#include "support/BootLoaderFloodLink.h"
#include "support/LogCapture.h"
#include "support/MsSince.h"
#include "support/SettingsDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

using namespace RingTestSupport;

namespace
{
using Clock = std::chrono::steady_clock;

// Hears the flood's result on the worker thread.
class FloodObserver : public ObserverBase
{
public:
    void notify(int value) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        values.push_back(value);
    }
    std::vector<int> snapshot()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return values;
    }

    std::mutex mutex;
    std::vector<int> values;
};

using FloodLink = BootLoaderFloodLink;

class SFloodProcessTest : public ::testing::Test
{
protected:
    SettingsDir settings;
};
}

TEST_F(SFloodProcessTest, ABootLoaderThatAnswersGivesItsDeviceKind)
{
    const struct
    {
        const char* name;
        BootLoaderPersona::Bytes identity;
        int kind;
    } rows[] = {
        {"K5 ECU", BootLoaderPersona::ecuIdentity('6', "v1.2_u123456"), 1},
        {"Orbel display",
         BootLoaderPersona::displayIdentity('r', {'r', '2', '.', '2', 0, 'x', 'y', 'z', 0x01, 0x01, 0x11, 0x00}), 2},
    };
    for (const auto& row : rows)
    {
        // Lines that earlier tests' threads left in the buffer are not this test's.
        flushThreadLogs();
        LogCapture log;
        BootLoaderPersona::Answers answers;
        answers.identity = row.identity;
        // The device is switched on while the flood runs.
        answers.ignoredRequests = 20;
        FloodLink link(answers);
        ASSERT_TRUE(link.started) << row.name;
        FloodObserver observer;
        SFloodProcess flood(link.port.get());
        flood.addObserver(&observer);
        flood.start();
        ASSERT_TRUE(waitFor([&] { return !observer.snapshot().empty(); }, 8000)) << row.name;
        EXPECT_TRUE(waitFor([&] { return !flood.isRunning(); }));
        EXPECT_EQ(observer.snapshot(), std::vector<int>{row.kind}) << row.name;
        EXPECT_GT(link.requestsSeen(), 20u) << row.name;
        EXPECT_TRUE(link.onlyS()) << row.name;
        flood.stop();
        flushThreadLogs();
        EXPECT_TRUE(log.contains("SFloodProcess::start()"));
        EXPECT_EQ(log.countContaining("virtual void SFloodProcess::finished() in line:"), 1u);
        EXPECT_EQ(log.countContaining("m_isStopped: 0"), 1u);
        EXPECT_EQ(log.countContaining("virtual void SFloodProcess::OnBootStateDetected() in line:"), 1u);
        flood.removeObserver(&observer);
    }
}

TEST_F(SFloodProcessTest, ASilentPortGivesNothingAfterTenSeconds)
{
    FloodLink link(BootLoaderPersona::Answers{});
    ASSERT_TRUE(link.started);
    FloodObserver observer;
    SFloodProcess flood(link.port.get());
    flood.addObserver(&observer);
    const auto start = Clock::now();
    flood.start();
    ASSERT_TRUE(waitFor([&] { return !observer.snapshot().empty(); }, 30000));
    EXPECT_GE(msSince(start), SFloodProcess::kTimeoutMs - 50);
    EXPECT_EQ(observer.snapshot(), std::vector<int>{0});
    EXPECT_GT(link.requestsSeen(), 100u) << "S on every pass";
    flood.stop();
    flood.removeObserver(&observer);
}

TEST_F(SFloodProcessTest, StopEndsTheFloodPromptlyAndReportsNothing)
{
    // Lines that earlier tests' threads left in the buffer are not this test's.
    flushThreadLogs();
    LogCapture log;
    FloodLink link(BootLoaderPersona::Answers{});
    ASSERT_TRUE(link.started);
    FloodObserver observer;
    SFloodProcess flood(link.port.get());
    flood.addObserver(&observer);
    flood.start();
    ASSERT_TRUE(waitFor([&] { return link.requestsSeen() > 10; }));
    const auto stopping = Clock::now();
    flood.stop();
    EXPECT_FALSE(flood.isRunning());
    EXPECT_TRUE(flood.isStoppedByUser());
    flushThreadLogs();
    EXPECT_FALSE(log.contains("ProcessBase::stop() KILL the thread!")) << "the short read lets the pass end";
    EXPECT_EQ(log.countContaining("m_isStopped: 1"), 1u);
    const long long stopMs = msSince(stopping);
#ifndef TUNEBENCH_SANITIZED
    EXPECT_LT(stopMs, 500);
#endif
    static_cast<void>(stopMs);
    wxMilliSleep(50);
    EXPECT_TRUE(observer.snapshot().empty());
    flood.removeObserver(&observer);
}

TEST_F(SFloodProcessTest, StartingARunningFloodStartsAFreshOne)
{
    // Lines that earlier tests' threads left in the buffer are not this test's.
    flushThreadLogs();
    LogCapture log;
    BootLoaderPersona::Answers answers;
    answers.identity = BootLoaderPersona::ecuIdentity('6', "v1.2_u123456");
    answers.ignoredRequests = 60;
    FloodLink link(answers);
    ASSERT_TRUE(link.started);
    FloodObserver observer;
    SFloodProcess flood(link.port.get());
    flood.addObserver(&observer);
    flood.start();
    ASSERT_TRUE(waitFor([&] { return link.requestsSeen() > 5; }));
    flood.start();
    EXPECT_FALSE(flood.isStoppedByUser());
    ASSERT_TRUE(waitFor([&] { return !observer.snapshot().empty(); }, 8000));
    EXPECT_EQ(observer.snapshot(), std::vector<int>{1}) << "the stopped flood reported nothing";
    flood.stop();
    flushThreadLogs();
    EXPECT_EQ(log.count("SFloodProcess::start()"), 2u);
    EXPECT_EQ(log.countContaining("m_isStopped: 1"), 1u);
    flood.removeObserver(&observer);
}

namespace
{
class DeviceSwitch : public QuorTuneControllerIF
{
public:
    void startDevice(bool start) override { calls.push_back(start); }
    DeviceInfo getConnectionInfo() const override { return DeviceInfo(); }
    std::vector<bool> calls;
};
}

TEST_F(SFloodProcessTest, ThePlainFloodStopsTheLinkAndSendsSUntilDeleted)
{
    FloodLink link(BootLoaderPersona::Answers{});
    ASSERT_TRUE(link.started);
    link.port->open();
    DeviceSwitch controller;
    auto gone = newFlag();
    auto* flood = new Tracked<SFloodThread>(gone, &controller, link.port.get());
    ASSERT_NO_FATAL_FAILURE(startThread(flood));
    ASSERT_TRUE(waitFor([&] { return link.requestsSeen() > 20; }));
    flood->Delete();
    ASSERT_TRUE(waitFor([&] { return gone->load(); }));
    EXPECT_EQ(controller.calls, std::vector<bool>{false});
    EXPECT_TRUE(link.onlyS());
    link.port->close();
}
