/*
 * Drives a single AiM dash client directly, with no port behind it, and checks both directions of
 * its translation. Packets handed over as events are queued as five-byte frames (channel, 0xA3,
 * two value bytes, checksum) until write empties the queue. Bytes given to read are assembled into
 * such frames and reach the window as 0x91 packets. The checksum is the low byte of the sum of the
 * four bytes before it. Other cases cover the full queue, the shared channel filter, the end after
 * a run of empty reads, and senders on several threads.
 */
#include "tuning/aim/AIMDetector.h"

#include "tuning/aim/AIMDetectorEvent.h"
#include "tuning/aim/aimChannelFilter.h"
#include "ecu/eculink/InputEvent.h"
#include "ecu/eculink/VORUPacket.h"

#include "ecusim/AimDashPersona.h"
#include "support/AimDashWindow.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <wx/log.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

using DashWindow = AimDashWindow;

// ProcessEvent runs the handler on the calling thread before it returns, so the queue can be
// looked at straight away. The size is narrowed to one byte, so a payload must stay below 256
// bytes.
void hand(AIMDetector& client, uint8_t type, const Bytes& payload)
{
    InputEvent event(0);
    event.setPacket(VORUPacket(0, type, static_cast<uint8_t>(payload.size()), payload.data()));
    client.ProcessEvent(event);
}

Bytes written(AIMDetector& client)
{
    // write is told no capacity, so the buffer has to hold the fullest queue: 51 frames of 5
    // bytes, 255 in all.
    uint8_t buffer[256];
    int length = 0;
    client.write(buffer, length);
    return Bytes(buffer, buffer + length);
}

void feed(AIMDetector& client, const Bytes& bytes)
{
    // One byte per call, so a frame is found only if the client keeps its state from one read to
    // the next.
    for (uint8_t byte : bytes)
    {
        uint8_t b = byte;
        client.read(&b, 1);
    }
}

// The filter is static and would reach later tests; clearing it in a destructor also covers an
// ASSERT that returns early.
struct FilterReset
{
    ~FilterReset() { aimChannelFilter::clear(); }
};
}

TEST(AIMDetectorTest, ChannelValuePacketsGoOutAsAimFrames)
{
    AIMDetector client(nullptr);
    EXPECT_TRUE(written(client).empty());
    hand(client, 0x91, {0x05, 0x12, 0x34});
    EXPECT_EQ((Bytes{0x05, 0xA3, 0x12, 0x34, 0xEE}), written(client));
    EXPECT_TRUE(written(client).empty()) << "the buffer is emptied by the write";

    // Two other packet types, a payload one byte short and an empty one: none of them may leave
    // part of a frame in the queue.
    hand(client, 0x90, {0x05, 0x12, 0x34});
    hand(client, 0x41, {0x05, 0x12, 0x34});
    hand(client, 0x91, {0x05, 0x12});
    hand(client, 0x91, {});
    EXPECT_TRUE(written(client).empty());

    // Frames gathered between two passes go out in one write.
    hand(client, 0x91, {0x01, 0x00, 0x00});
    // Bytes past the third are neither sent nor summed: 0x02 + 0xA3 + 0xFF + 0xFF = 0x2A3, of
    // which 0xA3 is kept.
    hand(client, 0x91, {0x02, 0xFF, 0xFF, 0x77});
    EXPECT_EQ((Bytes{0x01, 0xA3, 0x00, 0x00, 0xA4, 0x02, 0xA3, 0xFF, 0xFF, 0xA3}), written(client));
}

TEST(AIMDetectorTest, AFullBufferDropsTheFiftySecondFrameWithALogLine)
{
    LogCapture log;
    AIMDetector client(nullptr);
    for (int i = 0; i < 51; ++i)
        hand(client, 0x91, {static_cast<uint8_t>(i), 0x00, 0x01});
    EXPECT_EQ(255, client.getQueuedBytes());
    // A 52nd frame would need 260 bytes. It is dropped whole, so the queue still ends on a frame
    // boundary.
    hand(client, 0x91, {0x33, 0x00, 0x01});
    EXPECT_EQ(255, client.getQueuedBytes());
    wxLog::FlushActive();
    EXPECT_EQ(1u, log.count("AIMDetector::OnVORUInputEvent m_txBuff is full!!!"));

    const Bytes out = written(client);
    ASSERT_EQ(255u, out.size());
    EXPECT_EQ(50, out[250]) << "the last frame kept is the 51st";
    hand(client, 0x91, {0x33, 0x00, 0x01});
    EXPECT_EQ((Bytes{0x33, 0xA3, 0x00, 0x01, 0xD7}), written(client));
}

TEST(AIMDetectorTest, GoodFramesFromTheDashBecomeChannelValuePackets)
{
    DashWindow window;
    AIMDetector client(&window);
    feed(client, {0x05, 0xA3, 0x12, 0x34, 0xEE});
    // Delivered at once, not posted.
    ASSERT_EQ(1u, window.packets.size());
    const VORUPacket expected(0, 0x91, 3, Bytes{0x05, 0x12, 0x34}.data());
    EXPECT_EQ(Bytes(expected.getData(), expected.getData() + expected.getSize()), window.packets[0]);
    EXPECT_EQ(0x00, window.packets[0][1]);
    EXPECT_EQ(0x91, window.packets[0][2]);
    EXPECT_EQ((Bytes{0x05, 0x12, 0x34}), Bytes(client.getLastPayload(), client.getLastPayload() + 3));

    LogCapture log;
    feed(client, {0x05, 0xA3, 0x12, 0x34, 0xEF});
    EXPECT_EQ(1u, window.packets.size()) << "a bad checksum yields nothing";
    wxLog::FlushActive();
    EXPECT_EQ(1u, log.countContaining("checksum error"));

    // Noise in front of a frame: the byte before 0xA3 is its channel.
    feed(client, {0x00, 0x7F, 0x09, 0xA3, 0x00, 0x10, 0xBC});
    ASSERT_EQ(2u, window.packets.size());
    // Four header bytes come before the payload, so index 4 is the channel.
    EXPECT_EQ(0x09, window.packets[1][4]);
}

TEST(AIMDetectorTest, TheChannelFilterDropsChannelsTheDashDoesNotShow)
{
    FilterReset reset;
    DashWindow window;
    AIMDetector client(&window);
    wxArrayInt shown;
    shown.Add(7);
    aimChannelFilter::set(shown);
    feed(client, AimDashPersona::frameOf(5, 0x1234));
    EXPECT_TRUE(window.packets.empty());
    EXPECT_EQ(5, client.getLastPayload()[0]) << "the frame is still kept as the last one";
    feed(client, AimDashPersona::frameOf(7, 0x0102));
    ASSERT_EQ(1u, window.packets.size());
    aimChannelFilter::clear();
    feed(client, AimDashPersona::frameOf(5, 0x1234));
    EXPECT_EQ(2u, window.packets.size());
}

TEST(AIMDetectorTest, EndsAtTheFortyFirstEmptyReadAndReportsTimeout)
{
    DashWindow window;
    AIMDetector client(&window);
    for (int i = 0; i < 40; ++i)
        client.read(nullptr, 0);
    EXPECT_FALSE(client.isFinished());
    feed(client, {0x42});
    for (int i = 0; i < 40; ++i)
        client.read(nullptr, 0);
    EXPECT_FALSE(client.isFinished()) << "a byte set the count back";
    // This is the 41st empty read since the byte 0x42; the 40 before that byte no longer count.
    client.read(nullptr, 0);
    EXPECT_TRUE(client.isFinished());
    client.finish();
    ASSERT_TRUE(EventPump::until([&window] { return !window.reports.empty(); }, 2000));
    EXPECT_EQ(std::vector<std::string>{"TIMEOUT"}, window.reports);
}

TEST(AIMDetectorTest, FramesQueuedFromOtherThreadsArriveWhole)
{
    AIMDetector client(nullptr);
    std::atomic<bool> done{false};
    Bytes out;
    std::thread drain([&] {
        while (!done)
        {
            // Only this thread touches out until it is joined; after that the main thread adds
            // what is left.
            const Bytes chunk = written(client);
            out.insert(out.end(), chunk.begin(), chunk.end());
            std::this_thread::yield();
        }
    });
    std::vector<std::thread> senders;
    for (int t = 0; t < 4; ++t)
    {
        senders.emplace_back([&client, t] {
            for (int i = 0; i < 2000; ++i)
            {
                hand(client, 0x91, {static_cast<uint8_t>(t), static_cast<uint8_t>(i >> 8), static_cast<uint8_t>(i)});
                if (i % 40 == 0)
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
    }
    for (std::thread& s : senders)
        s.join();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    done = true;
    drain.join();
    const Bytes rest = written(client);
    out.insert(out.end(), rest.begin(), rest.end());
    // Four senders can outrun a queue of 51 frames, so drops are allowed and the total is not
    // compared. What does arrive must be whole frames.
    ASSERT_EQ(0u, out.size() % 5);
    ASSERT_GT(out.size(), 0u);
    for (size_t i = 0; i < out.size(); i += 5)
    {
        ASSERT_EQ(0xA3, out[i + 1]) << i;
        ASSERT_EQ(static_cast<uint8_t>(out[i] + out[i + 1] + out[i + 2] + out[i + 3]), out[i + 4]) << i;
    }
}
