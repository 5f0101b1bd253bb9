/*
 * Drives the parser in both directions without a device: channel values are queued and read back
 * as frames, and raw bytes are fed in and come out as packets. Received packets travel through the
 * wx event queue, so a sink handler collects them once events have been pumped. Further tests
 * cover the set-state handshake, which advances on empty reads, and the cloning and dynamic
 * creation of the detector event. A frame is five bytes: channel, the marker 0xA3, high byte, low
 * byte and the low 8 bits of the sum of those four.
 */
#include "tuning/aim/AIMParser.h"

#include "tuning/aim/AIMDetectorEvent.h"
#include "ecu/eculink/InputEvent.h"
#include "ecu/eculink/ProtocolBase.h"
#include "ecu/eculink/VORUPacket.h"

#include "support/EventPump.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

// Takes the parser's posted packets on the GUI thread.
class PacketSink : public wxEvtHandler
{
public:
    PacketSink() { Bind(wxEVT_INPUT, &PacketSink::onPacket, this); }
    struct Seen
    {
        int id;
        Bytes bytes;
    };
    std::vector<Seen> seen;

private:
    void onPacket(InputEvent& event)
    {
        const VORUPacket& packet = event.getPacket();
        // Copies the bytes out, because the packet belongs to an event that is gone once it has
        // been handled.
        seen.push_back({event.GetId(), Bytes(packet.getData(), packet.getData() + packet.getSize())});
    }
};

// Takes one frame from the queue and checks that tx returns the same length as it writes. On an
// empty queue length stays 0 and the result is an empty vector, so a caller that indexes it must
// have queued a frame first.
Bytes nextFrame(AIMParser& parser)
{
    uint8_t buffer[8] = {};
    int length = 0;
    const int result = parser.tx(buffer, &length);
    EXPECT_EQ(result, length);
    return Bytes(buffer, buffer + length);
}

// The address, type and payload of a posted packet.
Bytes packetBody(const Bytes& raw)
{
    // raw[3] is the payload length, and the copy runs from raw[1] to the payload's end. For a
    // length of 3 that is raw[1] to raw[6]; the first byte and whatever follows the payload are
    // left out.
    return Bytes(raw.begin() + 1, raw.begin() + 4 + raw[3]);
}

void feed(AIMParser& parser, const Bytes& bytes)
{
    parser.parse(bytes.data(), static_cast<int>(bytes.size()));
}
}

TEST(AIMParserTest, QueuedFramesCarryTheLow16BitsAndTheirSum)
{
    struct Case
    {
        uint8_t channel;
        int32_t value;
        Bytes frame;
    };
    // For channel 1 and 3000, which is 0x0BB8, the sum 0x01 + 0xA3 + 0x0B + 0xB8 is 0x167, so the
    // last byte is 0x67. The value 0x12345 loses its top digit and goes out as 0x23 0x45, and -1
    // goes out as 0xFF 0xFF.
    const Case cases[] = {
        {1, 3000, {0x01, 0xA3, 0x0B, 0xB8, 0x67}},
        {5, 1000, {0x05, 0xA3, 0x03, 0xE8, 0x93}},
        {2, -1, {0x02, 0xA3, 0xFF, 0xFF, 0xA3}},
        {7, 0x12345, {0x07, 0xA3, 0x23, 0x45, 0x12}},
    };
    for (const Case& c : cases)
    {
        AIMParser parser(nullptr);
        parser.m_channelValues[c.channel] = c.value;
        parser.queueChannelFrame(c.channel);
        EXPECT_EQ(c.frame, nextFrame(parser)) << "channel " << int(c.channel);
    }
}

TEST(AIMParserTest, TxHandsOutFramesInQueueOrderThenNothing)
{
    AIMParser parser(nullptr);
    parser.m_channelValues[9] = 1;
    parser.m_channelValues[3] = 2;
    parser.queueChannelFrame(9);
    parser.queueChannelFrame(3);
    // Queued a second time on purpose: a repeated channel gets a frame of its own and is not
    // merged with the first.
    parser.queueChannelFrame(9);
    parser.queueChannelFrame(4); // not in the table
    EXPECT_EQ(3u, parser.getQueuedCount());
    EXPECT_EQ(9, nextFrame(parser)[0]);
    EXPECT_EQ(3, nextFrame(parser)[0]);
    EXPECT_EQ(9, nextFrame(parser)[0]);

    // Filled with marks that tx would overwrite if it wrote anything for an empty queue.
    uint8_t buffer[8] = {0xEE};
    int length = 77;
    EXPECT_EQ(0, parser.tx(buffer, &length));
    EXPECT_EQ(77, length) << "an empty queue leaves the length alone";
    EXPECT_EQ(0xEE, buffer[0]);
}

TEST(AIMParserTest, ReceivedFramesArePostedAsAimPackets)
{
    struct Case
    {
        const char* name;
        std::vector<Bytes> pieces;
        std::vector<Bytes> payloads;
    };
    // The channel is the byte just before the marker, or 0 when the marker comes first: 0x00 +
    // 0xA3 + 0x01 + 0x02 gives the sum 0xA6. In the last case 0x10 + 0xA3 + 0xA3 + 0x00 is 0x156,
    // which calls for 0x56 where 0x01 stands, so nothing is posted.
    const Case cases[] = {
        {"whole frame", {{0x01, 0xA3, 0x0B, 0xB8, 0x67}}, {{0x01, 0x0B, 0xB8}}},
        {"sum byte equal to the marker", {{0x00, 0xA3, 0x00, 0x00, 0xA3}}, {{0x00, 0x00, 0x00}}},
        {"leading marker takes channel 0", {{0xA3, 0x01, 0x02, 0xA6}}, {{0x00, 0x01, 0x02}}},
        {"garbage before the frame", {{0x55, 0x66, 0x05, 0xA3, 0x03, 0xE8, 0x93}}, {{0x05, 0x03, 0xE8}}},
        {"split 2 + 3", {{0x05, 0xA3}, {0x03, 0xE8, 0x93}}, {{0x05, 0x03, 0xE8}}},
        {"two frames in one call",
         {{0x01, 0xA3, 0x0B, 0xB8, 0x67, 0x05, 0xA3, 0x03, 0xE8, 0x93}},
         {{0x01, 0x0B, 0xB8}, {0x05, 0x03, 0xE8}}},
        {"bad sum dropped, next frame found", {{0x01, 0xA3, 0x0B, 0xB8, 0x68, 0x05, 0xA3, 0x03, 0xE8, 0x93}},
         {{0x05, 0x03, 0xE8}}},
        // 0xA3 as an id is the marker: the byte before it becomes the channel and the frame
        // falls apart on its sum.
        {"0xA3 is never a channel", {{0x10, 0xA3, 0xA3, 0x00, 0x01, 0x47}}, {}},
    };
    for (const Case& c : cases)
    {
        // Declared before the parser so that it outlives the parser that holds its address.
        PacketSink sink;
        AIMParser parser(&sink);
        for (const Bytes& piece : c.pieces)
            EXPECT_EQ(0, parser.parse(piece.data(), static_cast<int>(piece.size())));
        EXPECT_TRUE(sink.seen.empty()) << c.name << ": posted, not handled at once";
        EventPump::forMs(20);
        // Has to stop the test on a mismatch, since the loop indexes both lists by the same i.
        ASSERT_EQ(c.payloads.size(), sink.seen.size()) << c.name;
        for (size_t i = 0; i < c.payloads.size(); ++i)
        {
            EXPECT_EQ(0, sink.seen[i].id) << c.name;
            Bytes expected = {0x00, 0x91, 0x03};
            expected.insert(expected.end(), c.payloads[i].begin(), c.payloads[i].end());
            EXPECT_EQ(expected, packetBody(sink.seen[i].bytes)) << c.name << " frame " << i;
        }
    }
}

TEST(AIMParserTest, WithoutATargetAFrameIsOnlyKept)
{
    AIMParser parser(nullptr);
    feed(parser, {0x21, 0xA3, 0x46, 0x50, 0x5A});
    // The kept frame is four bytes, channel, high, low and sum, with the marker left out.
    EXPECT_EQ((Bytes{0x21, 0x46, 0x50, 0x5A}), Bytes(parser.getLastFrame(), parser.getLastFrame() + 4));
}

TEST(AIMParserTest, SpeaksTheAimModeWhereTheBaseSpeaksNone)
{
    // Fills in just what is needed to create an object, so the mode and the done flag come from
    // the base class.
    struct Plain : ProtocolBase
    {
        int parse(const uint8_t*, int) override { return 0; }
        int tx(uint8_t*, int*) override { return 0; }
        int getState() const override { return 0; }
    };
    const Plain plain;
    EXPECT_EQ(-1, plain.getDeviceMode());
    EXPECT_FALSE(plain.isSetStateDone());
    const AIMParser parser(nullptr);
    EXPECT_EQ(15, parser.getDeviceMode());
    EXPECT_FALSE(parser.isSetStateDone());
}

TEST(AIMParserTest, ARequestedSetStateIsDoneOnTheEleventhEmptyRead)
{
    AIMParser parser(nullptr);
    parser.requestSetState();
    for (int i = 0; i < 10; ++i)
        parser.parse(nullptr, 0);
    EXPECT_FALSE(parser.isSetStateDone()) << "ten empty reads";
    // Reads with bytes neither count nor reset the count.
    feed(parser, {0x01, 0x02});
    parser.parse(nullptr, 0);
    EXPECT_TRUE(parser.isSetStateDone()) << "eleventh empty read";

    parser.clearSetStateDone();
    EXPECT_FALSE(parser.isSetStateDone());
    // Twice the eleven reads that completed the first request, so a request still pending would
    // have shown itself.
    for (int i = 0; i < 22; ++i)
        parser.parse(nullptr, 0);
    EXPECT_FALSE(parser.isSetStateDone()) << "the request was used up";

    // A new request after a clear counts on from where the count stands.
    parser.requestSetState();
    for (int i = 0; i < 11; ++i)
        parser.parse(nullptr, 0);
    EXPECT_TRUE(parser.isSetStateDone());
}

TEST(AIMParserTest, ResetSetStateClearsRequestAndDone)
{
    AIMParser parser(nullptr);
    parser.requestSetState();
    for (int i = 0; i < 11; ++i)
        parser.parse(nullptr, 0);
    // Done has to be set here, or the check after the reset would pass without proving anything.
    ASSERT_TRUE(parser.isSetStateDone());
    // Leaves a request pending on top of the done flag, so that the reset has both to clear.
    parser.requestSetState();
    parser.resetSetState();
    EXPECT_FALSE(parser.isSetStateDone());
    for (int i = 0; i < 33; ++i)
        parser.parse(nullptr, 0);
    EXPECT_FALSE(parser.isSetStateDone()) << "nothing was requested any more";
}

TEST(AIMDetectorEventTest, ACloneKeepsItsTextAfterTheOriginalGoes)
{
    for (const char* text : {"TIMEOUT", ""})
    {
        auto original = std::make_unique<AIMDetectorEvent>(7);
        original->setText(text);
        // Clone hands over a new object that the caller owns. The original is deleted before the
        // clone is read, so text, id and event type must all live in the copy.
        std::unique_ptr<wxEvent> clone(original->Clone());
        original.reset();
        auto* copy = dynamic_cast<AIMDetectorEvent*>(clone.get());
        ASSERT_NE(nullptr, copy);
        EXPECT_EQ(wxString(text), copy->getText());
        EXPECT_EQ(7, copy->GetId());
        EXPECT_EQ(wxEVT_AIM_DETECTOR, copy->GetEventType());
    }
    // The class info makes a fresh one.
    std::unique_ptr<wxObject> made(wxCreateDynamicObject("AIMDetectorEvent"));
    // wxCreateDynamicObject gives null for a class name that is not registered; the cast passes
    // that on and the assertion stops the test before it is used.
    auto* fresh = dynamic_cast<AIMDetectorEvent*>(made.get());
    ASSERT_NE(nullptr, fresh);
    EXPECT_EQ(0, fresh->GetId());
    EXPECT_EQ(wxEVT_AIM_DETECTOR, fresh->GetEventType());
    EXPECT_TRUE(fresh->getText().empty());
}
