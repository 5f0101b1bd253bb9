#include "foundation/config/BootFileType.h"
#include "foundation/config/FirmwareInfo.h"
#include "ecu/ecuclients/BootStateDetector.h"
#include "ecu/ecuclients/BootStateListener.h"
#include "ecu/eculink/CommunicationController2.h"
#include "ecu/eculink/ECUInfo.h"

#include "ecu/eculink/SelectorTestSupport.h"
#include "ecusim/BootLoaderPersona.h"
#include "ecusim/EcuSimulator.h"
#include "support/EventPump.h"
#include "support/LockedList.h"
#include "support/SettingsDir.h"
#include "support/TimeoutCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

using namespace SelectorTestSupport;
using Bytes = BootLoaderPersona::Bytes;

namespace
{
// The time-out runs on the worker thread's millisecond clock, this side measures around it:
// a lower bound that still tells a wait from an early end.
long long almostMs(unsigned ms)
{
    return static_cast<long long>(ms) - 50;
}

const std::string kEcuSerial = "v1.2_u123456";
// The display's raw serial: "r2.2", a NUL, filler, and the unit number 4096 + 0x01010100.
const Bytes kDisplaySerial{'r', '2', '.', '2', 0, 'x', 'y', 'z', 0x01, 0x01, 0x11, 0x00};

struct BootOutcome : BootStateListener, TimeoutCounter
{
    void OnBootStateDetected(const FirmwareInfo& info) override { infos.add(info); }

    LockedList<FirmwareInfo> infos;
};

Bytes operator+(Bytes left, const Bytes& right)
{
    left.insert(left.end(), right.begin(), right.end());
    return left;
}

Bytes bytesOf(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

std::string markerRequestText()
{
    const Bytes& request = BootLoaderPersona::markerRequest();
    return std::string(request.begin(), request.end());
}

// A boot loader on the far end of a pseudo-terminal, answering as the test says.
class BootLink
{
public:
    explicit BootLink(const BootLoaderPersona::Answers& answers) : link(ECUInfo::Boot, 0, 9600)
    {
        BootLoaderPersona::install(link.ecu, answers);
    }

    // Runs the detector on the exchange driver with the time-out the test gave it.
    bool run(BootStateDetector& detector, int ms = 20000)
    {
        const bool ended = link.runWithItsTimeout(detector, ms);
        elapsedMs = link.elapsedMs;
        return ended;
    }
    // A detector on the started link, flooding or not, run to its end and reporting to the
    // outcome; a detector time-out of 0 leaves its own.
    ::testing::AssertionResult detect(BootOutcome& outcome, bool flood, int detectorTimeoutMs = 0, int ms = 20000)
    {
        if (!link.started)
            return ::testing::AssertionFailure() << "the link did not start";
        BootStateDetector detector(&outcome, &outcome, flood);
        if (detectorTimeoutMs > 0)
            detector.m_timeout = detectorTimeoutMs;
        if (!run(detector, ms))
            return ::testing::AssertionFailure() << "the detector did not end";
        return ::testing::AssertionSuccess();
    }

    EcuLink link;
    long long elapsedMs = 0;
};

class BootStateDetectorTest : public ::testing::Test
{
protected:
    SettingsDir settings;
};

struct Expected
{
    int device;
    int code;
    const char* serial;
    BootFileType bootFileType;
};

void expectIdentity(const FirmwareInfo& info, const Expected& expected)
{
    EXPECT_EQ(info.getDevice(), expected.device);
    EXPECT_EQ(info.getBootloaderVersion(), expected.code);
    EXPECT_EQ(info.getSerialNumber(), expected.serial);
    EXPECT_EQ(info.getBootFileType(), expected.bootFileType);
}
}

TEST(BootStateDetectorCodeTest, CodeBytesAndMarkersNameTheirBootLoaders)
{
    const struct
    {
        uint8_t byte;
        int code;
    } bytes[] = {{'4', 52}, {'5', 53}, {'6', 54}, {'7', 55}, {'8', 56}, {'P', 80},
                 {'r', 114}, {'3', -1}, {'9', -1}, {'p', -1}, {0, -1}, {0xFF, -1}};
    for (const auto& row : bytes)
        EXPECT_EQ(BootStateDetector::bootloaderCodeOf(row.byte), row.code) << int(row.byte);
    EXPECT_EQ(BootStateDetector::bootloaderCodeOfMarker(0xA05BA125u), 50);
    EXPECT_EQ(BootStateDetector::bootloaderCodeOfMarker(0xFB00FB80u), 51);
    EXPECT_EQ(BootStateDetector::bootloaderCodeOfMarker(0x0DA05BA1u), -1);
    EXPECT_EQ(BootStateDetector::bootloaderCodeOfMarker(0), -1);
}

TEST_F(BootStateDetectorTest, IdentityAnswersFillTheIdentity)
{
    const struct
    {
        const char* name;
        Bytes identity;
        Expected expected;
    } rows[] = {
        {"ECU", BootLoaderPersona::ecuIdentity('5', kEcuSerial), {1, 53, "v1.2_u123456", BOOT_UHEX}},
        {"display", BootLoaderPersona::displayIdentity('P', kDisplaySerial), {2, 80, "r2.2_4096", BOOT_CHEX2}},
        {"display, old chex2", BootLoaderPersona::displayIdentity('r', kDisplaySerial), {2, 114, "r2.2_4096", BOOT_CHEX2}},
        // A broken "AVR" restarts the match, with the byte that broke it as a new start.
        {"noise first", bytesOf("S\r\nAVxAAV") + BootLoaderPersona::ecuIdentity('7', "v1.2_s123456"),
         {1, 55, "v1.2_s123456", BOOT_SHEX}},
        {"bytes before the device character", bytesOf("AVR?x3") + bytesOf("8v1.2_l123456"),
         {1, 56, "v1.2_l123456", BOOT_LHEX}},
        {"code byte unknown", BootLoaderPersona::ecuIdentity('z', "v1.2_x123456"), {1, -1, "v1.2_x123456", BOOT_HEX}},
        // No serial number came: the identity cannot say which image, so the loader's own.
        {"serial without the pattern", BootLoaderPersona::ecuIdentity('4', "nonsense1234"),
         {1, 52, "UNKNOWN", BOOT_CHEX}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        BootLoaderPersona::Answers answers;
        answers.identity = row.identity;
        BootLink boot(answers);
        BootOutcome outcome;
        ASSERT_TRUE(boot.detect(outcome, false));
        EXPECT_EQ(boot.link.sent(), "S");
        EXPECT_EQ(outcome.timeouts, 0);
        ASSERT_EQ(outcome.infos.size(), 1u);
        expectIdentity(outcome.infos.at(0), row.expected);
    }
}

TEST_F(BootStateDetectorTest, OldBootLoaderIsAskedForItsMarker)
{
    const struct
    {
        const char* name;
        Bytes marker;
        int code;
    } rows[] = {
        {"from firmware", {0x0D, 0xA0, 0x5B, 0xA1, 0x25}, 50},
        {"bad marker", {'x', 0xFB, 0x00, 0xFB, 0x80}, 51},
        {"other", {0xA0, 0x5B, 0xA1, 0x25, 0x00}, -1},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        BootLoaderPersona::Answers answers;
        answers.identity = BootLoaderPersona::oldLoaderIdentity();
        answers.markerAnswer = row.marker;
        BootLink boot(answers);
        BootOutcome outcome;
        ASSERT_TRUE(boot.detect(outcome, false));
        EXPECT_EQ(boot.link.sent(), "S" + markerRequestText());
        ASSERT_EQ(outcome.infos.size(), 1u);
        expectIdentity(outcome.infos.at(0), {1, row.code, "", BOOT_CHEX});
    }
}

TEST_F(BootStateDetectorTest, SilenceEndsInATimeoutAfterASecond)
{
    BootLink boot(BootLoaderPersona::Answers{});
    BootOutcome outcome;
    ASSERT_TRUE(boot.detect(outcome, false));
    EXPECT_EQ(outcome.timeouts, 1);
    EXPECT_TRUE(outcome.infos.empty());
    EXPECT_EQ(boot.link.sent(), "S") << "asked once";
    EXPECT_GE(boot.elapsedMs, almostMs(BootStateDetector::kAnswerTimeoutMs));
}

TEST_F(BootStateDetectorTest, AnswerCutOffAfterTheDeviceCharacterIsAPartialIdentity)
{
    const struct
    {
        const char* name;
        Bytes identity;
        Bytes marker;
        std::string sent;
        Expected expected;
    } rows[] = {
        {"ECU", bytesOf("AVR3"), {}, "S", {1, -1, "", BOOT_CHEX}},
        {"ECU, half a serial", bytesOf("AVR35v1.2_u1"), {}, "S", {1, 53, "", BOOT_CHEX}},
        {"display, half a serial", bytesOf("AVR2P") + Bytes{'r', '2', 0}, {}, "S", {2, 80, "", BOOT_CHEX}},
        {"old loader, no marker", BootLoaderPersona::oldLoaderIdentity(), {}, "S" + markerRequestText(),
         {1, -1, "", BOOT_CHEX}},
        {"old loader, short marker", BootLoaderPersona::oldLoaderIdentity(), {0x0D, 0xA0, 0x5B, 0xA1},
         "S" + markerRequestText(), {1, -1, "", BOOT_CHEX}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        BootLoaderPersona::Answers answers;
        answers.identity = row.identity;
        answers.markerAnswer = row.marker;
        BootLink boot(answers);
        BootOutcome outcome;
        ASSERT_TRUE(boot.detect(outcome, false));
        EXPECT_EQ(boot.link.sent(), row.sent);
        EXPECT_EQ(outcome.timeouts, 0);
        ASSERT_EQ(outcome.infos.size(), 1u);
        expectIdentity(outcome.infos.at(0), row.expected);
        EXPECT_GE(boot.elapsedMs, almostMs(BootStateDetector::kAnswerTimeoutMs));
    }
}

TEST_F(BootStateDetectorTest, AnswerWithoutADeviceCharacterIsATimeout)
{
    BootLoaderPersona::Answers answers;
    answers.identity = bytesOf("AVR?AVR");
    BootLink boot(answers);
    BootOutcome outcome;
    ASSERT_TRUE(boot.detect(outcome, false));
    EXPECT_EQ(outcome.timeouts, 1);
    EXPECT_TRUE(outcome.infos.empty());
}

TEST_F(BootStateDetectorTest, DeviceThatNeverStopsSendingIsCutOffByTheTimeout)
{
    BootLink boot(BootLoaderPersona::Answers{});
    ASSERT_TRUE(boot.link.started);
    // Noise that never holds an identity, for as long as the detector listens.
    std::atomic<bool> listening{true};
    std::thread chatter([&boot, &listening] {
        while (listening)
        {
            boot.link.ecu.sendBytes(Bytes(32, 'A'));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    BootOutcome outcome;
    BootStateDetector detector(&outcome, &outcome, false);
    const bool ended = boot.run(detector);
    listening = false;
    chatter.join();
    ASSERT_TRUE(ended);
    EXPECT_EQ(outcome.timeouts, 1);
    EXPECT_GE(boot.elapsedMs, almostMs(BootStateDetector::kAnswerTimeoutMs));
}

TEST_F(BootStateDetectorTest, FloodModeSendsSOnEveryPassUntilTheLoaderAnswers)
{
    BootLoaderPersona::Answers answers;
    answers.identity = BootLoaderPersona::ecuIdentity('6', kEcuSerial);
    answers.ignoredRequests = 50;
    BootLink boot(answers);
    BootOutcome outcome;
    ASSERT_TRUE(boot.detect(outcome, true, 10000));
    const std::string sent = boot.link.sent();
    EXPECT_GT(sent.size(), 50u);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), 'S'), static_cast<long>(sent.size())) << "nothing but S";
    ASSERT_EQ(outcome.infos.size(), 1u);
    expectIdentity(outcome.infos.at(0), {1, 54, "v1.2_u123456", BOOT_UHEX});
}

TEST_F(BootStateDetectorTest, FloodModeNeverAsksTheOldLoaderForItsMarker)
{
    BootLoaderPersona::Answers answers;
    answers.identity = BootLoaderPersona::oldLoaderIdentity();
    answers.answerLimit = 1;
    answers.markerAnswer = {0x0D, 0xA0, 0x5B, 0xA1, 0x25};
    BootLink boot(answers);
    BootOutcome outcome;
    ASSERT_TRUE(boot.detect(outcome, true, 1500));
    const std::string sent = boot.link.sent();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), 'S'), static_cast<long>(sent.size()));
    ASSERT_EQ(outcome.infos.size(), 1u);
    expectIdentity(outcome.infos.at(0), {1, -1, "", BOOT_CHEX});
    EXPECT_GE(boot.elapsedMs, almostMs(1500));
}

TEST_F(BootStateDetectorTest, FloodModeWithASilentLoaderGivesUpAtItsTimeout)
{
    BootLink boot(BootLoaderPersona::Answers{});
    BootOutcome outcome;
    ASSERT_TRUE(boot.detect(outcome, true, 10000, 30000));
    EXPECT_EQ(outcome.timeouts, 1);
    const std::string sent = boot.link.sent();
    EXPECT_GT(sent.size(), 100u) << "S on every pass";
    EXPECT_EQ(std::count(sent.begin(), sent.end(), 'S'), static_cast<long>(sent.size()));
    EXPECT_GE(boot.elapsedMs, almostMs(10000));
}

namespace
{
// One detector driven by hand, pass by pass as the exchange driver drives it.
class BootStateDetectorPassTest : public ::testing::Test
{
protected:
    // What the detector's next write puts on the line.
    std::string nextWrite()
    {
        uint8_t buffer[256];
        int length = 0;
        detector.write(buffer, length);
        return std::string(buffer, buffer + length);
    }

    BootOutcome outcome;
    BootStateDetector detector{&outcome, &outcome, false};
};
}

TEST_F(BootStateDetectorPassTest, IdentityIsReportedWithTheTwelfthSerialByte)
{
    detector.setIdleSleep(0);
    ASSERT_EQ(nextWrite(), "S");
    for (uint8_t byte : bytesOf("AVR35v1.2_u12345"))
    {
        detector.read(&byte, 1);
        ASSERT_FALSE(detector.isFinished());
        EXPECT_EQ(nextWrite(), "") << "one S only";
    }
    uint8_t last = '6';
    detector.read(&last, 1);
    ASSERT_TRUE(detector.isFinished());
    detector.finish();
    ASSERT_EQ(outcome.infos.size(), 1u);
    expectIdentity(outcome.infos.at(0), {1, 53, "v1.2_u123456", BOOT_UHEX});
}

TEST_F(BootStateDetectorPassTest, ByteOfThePassInWhichTheTimeoutEndedIsNotLookedAt)
{
    nextWrite();
    for (uint8_t byte : {'A', 'V', 'R'})
        detector.read(&byte, 1);
    detector.m_timer.start(0);
    uint8_t device = '3';
    detector.read(&device, 1);
    ASSERT_TRUE(detector.isFinished());
    EXPECT_EQ(detector.getState(), BootStateDetector::STATE_FAILED);
    detector.finish();
    EXPECT_EQ(outcome.timeouts, 1);
    EXPECT_TRUE(outcome.infos.empty());
}

TEST_F(BootStateDetectorPassTest, MarkerRequestGoesOutOnceInTheWriteAfterFI1)
{
    detector.setIdleSleep(0);
    nextWrite();
    for (uint8_t byte : bytesOf("AVREFI"))
    {
        detector.read(&byte, 1);
        EXPECT_EQ(nextWrite(), "");
    }
    uint8_t one = '1';
    detector.read(&one, 1);
    EXPECT_EQ(nextWrite(), markerRequestText());
    EXPECT_EQ(nextWrite(), "");
    for (uint8_t byte : Bytes{0x00, 0xFB, 0x00, 0xFB, 0x80})
        detector.read(&byte, 1);
    ASSERT_TRUE(detector.isFinished());
    detector.finish();
    ASSERT_EQ(outcome.infos.size(), 1u);
    EXPECT_EQ(outcome.infos.at(0).getBootloaderVersion(), 51);
}
