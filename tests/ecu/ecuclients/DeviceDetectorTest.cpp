#include "ecu/ecuclients/DeviceDetector.h"
#include "ecu/ecuclients/DeviceDetectorListener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace
{
using Clock = std::chrono::steady_clock;

struct Recorder : DeviceDetectorListener
{
    void OnDeviceFound(int type, int mode) override
    {
        ++found;
        deviceType = type;
        deviceMode = mode;
    }
    void OnDeviceNotFound() override { ++notFound; }

    int found = 0;
    int notFound = 0;
    int deviceType = -1;
    int deviceMode = -1;
};

// Plays the exchange driver: one write and one read per pass, a byte of the answer in each
// pass while there are any, then passes without a byte, until the detector is finished.
class DetectorRun
{
public:
    explicit DetectorRun(int timeout = 0) : detector(&listener) { detector.m_timeout = timeout; }

    // Returns the number of passes made; stops at maxPasses.
    int run(const std::string& answer, int maxPasses = 100000)
    {
        int passes = 0;
        size_t next = 0;
        while (!detector.isFinished() && passes < maxPasses)
        {
            pass(next < answer.size() ? &answer[next] : nullptr);
            if (next < answer.size())
                ++next;
            ++passes;
        }
        if (detector.isFinished())
            detector.finish();
        return passes;
    }

    void pass(const char* byte)
    {
        uint8_t buffer[256];
        int length = 0;
        detector.write(buffer, length);
        if (length > 0)
            sent.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(length));
        uint8_t data = byte ? static_cast<uint8_t>(*byte) : 0;
        detector.read(&data, byte ? 1 : 0);
    }

    Recorder listener;
    DeviceDetector detector;
    std::string sent;
};
}

TEST(DeviceDetectorTest, EveryBannerGivesItsDeviceTypeAndMode)
{
    const struct
    {
        std::string answer;
        int type;
        int mode;
    } rows[] = {
        {"QUOR Tessard k5", 1, 12},
        {"GPSQUOR Tessard k5", 1, 17},
        {"Yes, menu and comm worx", 1, 13},
        {"AVREFI1", 1, 11},
        {"AVR3", 1, 11},
        {"QUOR Orbel WBO2 v", 2, 12},
        {"MenuPingx", 2, 13},
        {"AVR2", 2, 11},
        // The echo of the probe and line noise before the banner, and more talk after it.
        {"Smxc.\r\nQUOR Tessard k5 v1.2.34\r\n", 1, 12},
        {std::string("\xFF") + '\0' + "zzQUOR Orbel WBO2 v3.1", 2, 12},
        {"AAVR3", 1, 11},
        {"MMenuPingx", 2, 13},
    };
    for (const auto& row : rows)
    {
        DetectorRun run;
        run.run(row.answer);
        EXPECT_EQ(run.sent, "Smxc.") << row.answer;
        EXPECT_EQ(run.listener.found, 1) << row.answer;
        EXPECT_EQ(run.listener.notFound, 0) << row.answer;
        EXPECT_EQ(run.listener.deviceType, row.type) << row.answer;
        EXPECT_EQ(run.listener.deviceMode, row.mode) << row.answer;
    }
}

TEST(DeviceDetectorTest, DrainTakesSixteenPassesForTheEcuAnd512ForTheDisplay)
{
    const struct
    {
        std::string banner;
        int drainPasses;
    } rows[] = {{"AVR3", 16}, {"QUOR Tessard k5", 16}, {"AVR2", 512}, {"MenuPingx", 512}};
    for (const auto& row : rows)
    {
        DetectorRun run;
        // Bytes that come while draining change nothing: another banner among them too.
        const int passes = run.run(row.banner + "AVR2AVR3" + std::string(600, 'x'));
        EXPECT_EQ(passes, static_cast<int>(row.banner.size()) + row.drainPasses) << row.banner;
        EXPECT_EQ(run.listener.found, 1);
        EXPECT_EQ(run.listener.deviceType, row.banner == "AVR3" || row.banner[0] == 'Q' ? 1 : 2);
    }
}

TEST(DeviceDetectorTest, DetectorReportsNotFoundAfterTimeout)
{
    for (int timeout : {0, 150})
    {
        DetectorRun run(timeout);
        const auto start = Clock::now();
        run.run("");
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        EXPECT_EQ(run.listener.notFound, 1);
        EXPECT_EQ(run.listener.found, 0);
        EXPECT_EQ(run.detector.getDeviceType(), -1);
        // The timer counts whole milliseconds.
        EXPECT_GE(ms, timeout + 255);
        EXPECT_LT(ms, timeout + 256 + 500);
    }
}

TEST(DeviceDetectorTest, AnswerWithoutABannerIsNotFound)
{
    DetectorRun run;
    run.run("Smxc.\r\nAVR4 QUOR Tessard k4 AVR");
    EXPECT_EQ(run.listener.notFound, 1);
    EXPECT_EQ(run.listener.found, 0);
}

TEST(DeviceDetectorTest, DeviceThatNeverStopsTalkingIsGivenUpSoonAfterTheTimeOut)
{
    DetectorRun run;
    const auto start = Clock::now();
    int passes = 0;
    run.pass(nullptr);
    while (!run.detector.isFinished() && passes < 100000)
    {
        const char junk = 'Q';
        run.pass(&junk);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ++passes;
    }
    ASSERT_TRUE(run.detector.isFinished());
    run.detector.finish();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    EXPECT_EQ(run.listener.notFound, 1);
    EXPECT_GE(ms, 255);
    EXPECT_LT(ms, 2000);
}

TEST(DeviceDetectorTest, BannerUnderWayAtTheTimeOutStillCounts)
{
    for (const std::string banner : {"AVR3", "Yes, menu and comm worx"})
    {
        DetectorRun run;
        run.pass(nullptr);
        // Talk that keeps the detector in passes with a byte until the time-out is past.
        const char junk = '#';
        while (!run.detector.m_timer.isExpired())
        {
            run.pass(&junk);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_FALSE(run.detector.isFinished());
        run.run(banner);
        EXPECT_EQ(run.listener.found, 1) << banner;
        EXPECT_EQ(run.listener.deviceType, 1);
    }
}

TEST(DeviceDetectorTest, BannerThatStartsLongAfterTheTimeOutDoesNotCount)
{
    DetectorRun run;
    run.pass(nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    run.run(std::string(30, '#') + "AVR3");
    EXPECT_EQ(run.listener.notFound, 1);
    EXPECT_EQ(run.listener.found, 0);
}

TEST(DeviceDetectorTest, ProbeGoesOutOnceAndAFinishedDetectorDoesNothing)
{
    DetectorRun run;
    EXPECT_EQ(run.detector.getState(), DeviceDetector::STATE_PROBE);
    run.run("AVR3");
    EXPECT_EQ(run.sent, "Smxc.");
    run.pass(nullptr);
    const char byte = 'x';
    run.pass(&byte);
    EXPECT_EQ(run.sent, "Smxc.");
    EXPECT_EQ(run.detector.getState(), DeviceDetector::STATE_FINISHED);
    EXPECT_EQ(run.detector.getDeviceType(), 1);
    EXPECT_EQ(run.detector.getDeviceMode(), 11);
}

TEST(DeviceDetectorTest, ListenerMayDeleteTheDetectorWhenTold)
{
    struct Deleter : DeviceDetectorListener
    {
        void OnDeviceFound(int type, int) override
        {
            deviceType = type;
            delete detector;
            detector = nullptr;
        }
        void OnDeviceNotFound() override {}
        DeviceDetector* detector = nullptr;
        int deviceType = -1;
    } listener;
    listener.detector = new DeviceDetector(&listener);
    uint8_t buffer[256];
    int length = 0;
    listener.detector->write(buffer, length);
    for (uint8_t byte : std::string("AVR3"))
        listener.detector->read(&byte, 1);
    while (!listener.detector->isFinished())
        listener.detector->read(buffer, 0);
    listener.detector->finish();
    EXPECT_EQ(listener.detector, nullptr);
    EXPECT_EQ(listener.deviceType, 1);
}
