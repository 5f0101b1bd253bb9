/*
 * Steps a ConfigDownloader through its states by hand, with no port or thread: a pass driver feeds
 * it bytes and collects what it writes, and one object plays all three listeners. The normal path
 * sends mcd, receives lines until silence, sends mct, receives again, and then checks the device,
 * which decides between DONE and FAILED. Silence is measured in real time, so the tests make empty
 * passes up to a deadline instead of counting them.
 */
#include "ecu/device/ConfigDownloader.h"

#include "ecu/device/ConfigDownloadListener.h"
#include "ecu/device/VoruPacketReceiver.h"
#include "ecu/ecuclients/DeviceDetector.h"
#include "ecu/eculink/TimeoutListener.h"
#include "ecu/eculink/VORUPacket.h"

#include "ecu/ecuclients/PassDriver.h"
#include "ecusim/EcuSimulator.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

Bytes bytesOf(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// What the downloader tells its three listeners, in order.
class Listeners : public ConfigDownloadListener, public TimeoutListener, public VoruPacketReceiver
{
public:
    void OnConfigDownloaded() override { ++downloaded; }
    void OnTimeout() override { ++timeouts; }
    void onVoruPacket(const VORUPacket& packet) override
    {
        // Keeps a copy of the whole packet, header and trailing bytes included, so that it can be
        // examined after the callback has returned.
        packets.emplace_back(packet.getData(), packet.getData() + packet.getSize());
    }

    // The line texts of the packets (payload without its final 0).
    std::vector<std::string> lines() const
    {
        std::vector<std::string> texts;
        // Four header bytes come first; the closing 0 and two more bytes come last. The packet for
        // "a=1" has 4 + 4 + 2 = 10 bytes, of which 4 to 6 are the text. An empty line's packet has
        // 7, so both iterators meet and the text is empty.
        for (const Bytes& p : packets)
            texts.emplace_back(p.begin() + 4, p.end() - 3);
        return texts;
    }

    int downloaded = 0;
    int timeouts = 0;
    std::vector<Bytes> packets;
};

class ConfigDownloaderTest : public ::testing::Test
{
protected:
    ConfigDownloaderTest() : downloader(&listeners, &listeners, &listeners), driver(downloader)
    {
        // Leaves just the fixed 100 ms of silence, which keeps the tests short.
        downloader.m_timeout = 0;
    }

    // Empty passes until the state is no longer the one given (the silence is 100 ms).
    void idleWhile(int state, int ms = 3000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        // The deadline makes a downloader stuck in one state fail the check that follows instead
        // of hanging the test.
        while (downloader.getState() == state && !driver.finished() && std::chrono::steady_clock::now() < end)
            driver.pass();
    }

    // The command pass, the answer, then silence.
    void answer(const std::string& bytes)
    {
        // Needs a pass() beforehand that has sent the command; outside RECEIVING the wait would
        // return at once.
        driver.feed(bytesOf(bytes));
        idleWhile(ConfigDownloader::RECEIVING);
    }

    Listeners listeners;
    ConfigDownloader downloader;
    PassDriver driver;
};
}

TEST_F(ConfigDownloaderTest, FirstPassSendsMcdAndLinesBecomeType140Packets)
{
    driver.pass();
    EXPECT_EQ(driver.writes(), (std::vector<Bytes>{bytesOf("mcd")}));
    driver.feed(bytesOf("a=1\r\n\r\n"));
    ASSERT_EQ(listeners.packets.size(), 2u);
    const Bytes payload = {'a', '=', '1', 0};
    // Type 140 is the 0x8C in the bytes below, and the length of 4 counts the closing 0.
    const VORUPacket expected(0, 140, 4, payload.data());
    EXPECT_EQ(listeners.packets[0], Bytes(expected.getData(), expected.getData() + expected.getSize()));
    // CR LF alone: the one 0 byte.
    EXPECT_EQ(listeners.packets[1], (Bytes{0x0A, 0x00, 0x8C, 0x01, 0x00, listeners.packets[1][5], listeners.packets[1][6]}));
    // An empty line counts in both totals.
    EXPECT_EQ(downloader.getLineCount(), 2u);
    EXPECT_EQ(downloader.getEmptyLineCount(), 1u);
}

TEST_F(ConfigDownloaderTest, LinesAfterMcdAndNoneAfterMctStartTheDeviceCheck)
{
    driver.pass();
    // Three lines are enough to go on; the change to SEND_COMMAND comes with the silence, not with
    // the last line.
    answer("a=1\r\nb=2\r\nc=3\r\n");
    EXPECT_EQ(downloader.getState(), ConfigDownloader::SEND_COMMAND);
    driver.pass();
    EXPECT_EQ(driver.writes().back(), bytesOf("mct"));
    // Nothing is fed after mct. Silence here leads on to the check, whereas after mcd it would be
    // a failure for want of lines.
    idleWhile(ConfigDownloader::RECEIVING);
    ASSERT_EQ(downloader.getState(), ConfigDownloader::CHECKING);
    ASSERT_NE(downloader.getDetector(), nullptr);
    driver.pass();
    EXPECT_EQ(driver.writes().back(), bytesOf("Smxc."));
    EXPECT_EQ(listeners.lines(), (std::vector<std::string>{"a=1", "b=2", "c=3"}));
}

TEST_F(ConfigDownloaderTest, DeviceCheckDecidesTheEnd)
{
    struct Row
    {
        const char* what;
        int mode;
        bool found;
        int expectedState;
    };
    const std::vector<Row> rows = {
        {"Man", 13, true, ConfigDownloader::DONE},
        {"Megatune", 12, true, ConfigDownloader::FAILED},
        {"nothing", 0, false, ConfigDownloader::FAILED},
    };
    for (const Row& row : rows)
    {
        // The outcome is final, so each row gets a fresh client and fresh counters. The detector's
        // callbacks are called directly, without a download before them.
        Listeners seen;
        ConfigDownloader client(&seen, &seen, &seen);
        if (row.found)
            client.OnDeviceFound(1, row.mode);
        else
            client.OnDeviceNotFound();
        EXPECT_EQ(client.getState(), row.expectedState) << row.what;
        ASSERT_TRUE(client.isFinished());
        client.finish();
        // Finding a device is not enough: it must be in Man mode. Each outcome reaches exactly one
        // of the two listeners.
        EXPECT_EQ(seen.downloaded, row.expectedState == ConfigDownloader::DONE ? 1 : 0) << row.what;
        EXPECT_EQ(seen.timeouts, row.expectedState == ConfigDownloader::FAILED ? 1 : 0) << row.what;
    }
}

TEST_F(ConfigDownloaderTest, FewerThanTwoLinesAfterMcdFailWithoutSendingMct)
{
    // These give no line, one line, and text without CR LF, which does not count as a line; all
    // stay below the two that are needed.
    for (const char* reply : {"", "only=1\r\n", "half a line"})
    {
        Listeners seen;
        ConfigDownloader client(&seen, &seen, &seen);
        PassDriver passes(client);
        passes.pass();
        passes.feed(bytesOf(reply));
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        // This client keeps its default time-out, since only the fixture's downloader has it set
        // to 0. The loop leaves up to three seconds for the silence to be noticed.
        while (passes.pass() && std::chrono::steady_clock::now() < end)
        {
        }
        EXPECT_EQ(client.getState(), ConfigDownloader::FAILED) << reply;
        EXPECT_EQ(passes.writes(), (std::vector<Bytes>{bytesOf("mcd")})) << reply;
        EXPECT_EQ(seen.timeouts, 1) << reply;
        EXPECT_EQ(seen.downloaded, 0) << reply;
    }
}

TEST_F(ConfigDownloaderTest, OneEmptyLineAfterEachCommandFailsAtTheSecond)
{
    driver.pass();
    answer("a=1\r\n\r\n");
    driver.pass();
    EXPECT_EQ(driver.writes().back(), bytesOf("mct"));
    driver.feed(bytesOf("\r\n"));
    // The failure comes while the bytes are being fed, without waiting for silence.
    EXPECT_TRUE(driver.finished());
    EXPECT_EQ(downloader.getState(), ConfigDownloader::FAILED);
    EXPECT_EQ(listeners.timeouts, 1);
    // The first empty line was passed on; the second was not.
    EXPECT_EQ(listeners.lines(), (std::vector<std::string>{"a=1", ""}));
    // Counted over both commands, two lines after mcd and one after mct; the line that caused the
    // failure is included although it was not passed on.
    EXPECT_EQ(downloader.getLineCount(), 3u);
}

TEST_F(ConfigDownloaderTest, LineThatDoesNotFitTheBufferFailsTheDownload)
{
    LogCapture log;
    // 254 characters and CR LF fill the 256 bytes exactly: a payload of 255.
    driver.pass();
    driver.feed(bytesOf(std::string(254, 'x') + "\r\n"));
    ASSERT_EQ(listeners.packets.size(), 1u);
    // The text's 254 characters and the closing 0 make 255, the largest value this length byte can
    // hold. With 4 header and 2 trailing bytes the packet comes to 261.
    EXPECT_EQ(listeners.packets[0][3], 255);
    EXPECT_EQ(listeners.packets[0].size(), 261u);

    // One character more makes 257 bytes with CR LF, one too many, so the download fails and no
    // shortened line is passed on.
    driver.feed(bytesOf(std::string(255, 'y') + "\r\n"));
    EXPECT_TRUE(driver.finished());
    EXPECT_EQ(downloader.getState(), ConfigDownloader::FAILED);
    EXPECT_EQ(listeners.packets.size(), 1u);
    EXPECT_EQ(listeners.timeouts, 1);
    EXPECT_EQ(log.countContaining("longer than 256 bytes, download failed"), 1u);
}

TEST_F(ConfigDownloaderTest, SilenceIsTheTimeOutPlus100Ms)
{
    downloader.m_timeout = 200;
    driver.pass();
    driver.feed(bytesOf("a=1\r\nb=2\r\n"));
    // Taken after the feed, so slightly less than the full 200 + 100 = 300 ms may be measured; the
    // lower bound of 250 allows for that.
    const auto start = std::chrono::steady_clock::now();
    idleWhile(ConfigDownloader::RECEIVING, 5000);
    const auto waited =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(downloader.getState(), ConfigDownloader::SEND_COMMAND);
#ifndef TUNEBENCH_SANITIZED
    // Checked only in normal builds, as sanitizers slow the passes too much for firm time limits.
    EXPECT_GE(waited, 250);
    EXPECT_LT(waited, 2000);
#else
    (void)waited;
#endif
}
