#include "ecu/eculink/EscapedCrcFrame.h"
#include "ecu/triggerframes/TriggerFrameFSM.h"
#include "ecu/triggerframes/TriggerFrameFSMCRC.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<int>;

wxArrayInt toArray(const Bytes& bytes)
{
    wxArrayInt out;
    for (int b : bytes)
        out.push_back(b);
    return out;
}

Bytes toBytes(const wxArrayInt& array)
{
    return Bytes(array.begin(), array.end());
}

Bytes encode(const Bytes& payload)
{
    wxArrayInt out;
    encodeFrame(toArray(payload), out);
    return toBytes(out);
}

// Feeds the bytes; the frames the receiver accepted, each as it read at its end byte.
std::vector<Bytes> acceptedFrames(TriggerFrameBase& receiver, const Bytes& stream)
{
    std::vector<Bytes> frames;
    for (int b : stream)
    {
        if (receiver.putByte(static_cast<uint8_t>(b)))
            frames.push_back(toBytes(receiver.getFrame()));
    }
    return frames;
}

Bytes concat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct EncodeRow
{
    const char* what;
    Bytes payload;
    Bytes wire;
};

// CRC values from the public CRC-16/MODBUS catalogue ("123456789" checks to 0x4B37), the
// Modbus serial-line example (01 03 00 00 00 0A carries C5 CD) and a separate reference
// implementation for the rows whose CRC needs an escape.
const std::vector<EncodeRow> kEncodeRows = {
    {"one type byte", {0xB1}, {0xB1, 0x7F, 0x34, 0x7E}},
    {"check string", {'1', '2', '3', '4', '5', '6', '7', '8', '9'},
     {'1', '2', '3', '4', '5', '6', '7', '8', '9', 0x37, 0x4B, 0x7E}},
    {"modbus request", {0x01, 0x03, 0x00, 0x00, 0x00, 0x0A}, {0x01, 0x03, 0x00, 0x00, 0x00, 0x0A, 0xC5, 0xCD, 0x7E}},
    {"payload end byte", {0x7E}, {0x7D, 0x5E, 0x3F, 0x60, 0x7E}},
    {"payload escape byte", {0x7D}, {0x7D, 0x5D, 0x7F, 0x61, 0x7E}},
    {"crc low byte is an end byte", {0x01}, {0x01, 0x7D, 0x5E, 0x80, 0x7E}},
    {"crc high byte is an escape byte", {0x53}, {0x53, 0xFF, 0x7D, 0x5D, 0x7E}},
    {"crc high byte is an end byte", {0x56}, {0x56, 0x3F, 0x7D, 0x5E, 0x7E}},
    {"only the low 8 bits count", {0x1B1}, {0xB1, 0x7F, 0x34, 0x7E}},
};
}

TEST(EscapedCrcFrameTest, EncodesPayloadCrcLowByteFirstAndEndByteWithEscapes)
{
    for (const EncodeRow& row : kEncodeRows)
        EXPECT_EQ(encode(row.payload), row.wire) << row.what;
}

TEST(EscapedCrcFrameTest, EncodeAppendsToTheOutput)
{
    wxArrayInt out;
    out.push_back(0x0D);
    encodeFrame(toArray({0xB1}), out);
    EXPECT_EQ(toBytes(out), (Bytes{0x0D, 0xB1, 0x7F, 0x34, 0x7E}));
}

TEST(EscapedCrcFrameTest, AppendEscapedEscapesOnlyTheEscapeAndEndBytes)
{
    for (int b = 0; b < 256; ++b)
    {
        wxArrayInt out;
        appendEscaped(b, out);
        if (b == 0x7D || b == 0x7E)
            EXPECT_EQ(toBytes(out), (Bytes{0x7D, b ^ 0x20})) << b;
        else
            EXPECT_EQ(toBytes(out), (Bytes{b})) << b;
    }
}

TEST(EscapedCrcFrameTest, ReceiverGivesBackEveryEncodedFrame)
{
    for (const EncodeRow& row : kEncodeRows)
    {
        TriggerFrameFSMCRC receiver;
        const std::vector<Bytes> frames = acceptedFrames(receiver, row.wire);
        ASSERT_EQ(frames.size(), 1u) << row.what;
        const Bytes payload = toBytes(toArray(row.payload));
        Bytes expected;
        for (int b : payload)
            expected.push_back(b & 0xFF);
        EXPECT_EQ(Bytes(frames[0].begin(), frames[0].end() - 2), expected) << row.what;
        EXPECT_EQ(receiver.getFrameType(), expected.back()) << row.what;
        EXPECT_EQ(receiver.m_status, TriggerFrameFSMCRC::STATUS_OK) << row.what;
    }
}

TEST(EscapedCrcFrameTest, EveryPayloadByteSurvivesTheRoundTrip)
{
    Bytes payload;
    for (int b = 0; b < 256; ++b)
        payload.push_back(b);
    TriggerFrameFSMCRC receiver;
    const std::vector<Bytes> frames = acceptedFrames(receiver, encode(payload));
    ASSERT_EQ(frames.size(), 1u);
    ASSERT_EQ(frames[0].size(), payload.size() + 2);
    EXPECT_EQ(Bytes(frames[0].begin(), frames[0].end() - 2), payload);
    std::vector<uint8_t> copy(frames[0].size());
    receiver.copyFrame(copy.data());
    for (size_t i = 0; i < payload.size(); ++i)
        EXPECT_EQ(copy[i], payload[i]);
}

TEST(EscapedCrcFrameTest, FramesBackToBackAreEachAccepted)
{
    const Bytes a = encode({0x10, 0x7E, 0x20});
    const Bytes b = encode({0xB1});
    TriggerFrameFSMCRC receiver;
    const std::vector<Bytes> frames = acceptedFrames(receiver, concat(a, b));
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(Bytes(frames[0].begin(), frames[0].end() - 2), (Bytes{0x10, 0x7E, 0x20}));
    EXPECT_EQ(frames[1], (Bytes{0xB1, 0x7F, 0x34}));
}

TEST(EscapedCrcFrameTest, StatusTellsAFrameUnderWayFromABadOne)
{
    TriggerFrameFSMCRC receiver;
    EXPECT_EQ(receiver.m_status, TriggerFrameFSMCRC::STATUS_OK);
    EXPECT_FALSE(receiver.putByte(0xB1));
    EXPECT_EQ(receiver.m_status, TriggerFrameFSMCRC::STATUS_RECEIVING);
    EXPECT_FALSE(receiver.putByte(0x7F));
    EXPECT_FALSE(receiver.putByte(0x35));
    EXPECT_FALSE(receiver.putByte(0x7E));
    EXPECT_EQ(receiver.m_status, TriggerFrameFSMCRC::STATUS_BAD_FRAME);
    // Ready for the next frame with the next byte.
    EXPECT_EQ(acceptedFrames(receiver, {0xB1, 0x7F, 0x34, 0x7E}).size(), 1u);
    EXPECT_EQ(receiver.m_status, TriggerFrameFSMCRC::STATUS_OK);
}

TEST(EscapedCrcFrameTest, EscapeFollowedByEndByteDropsTheFrameWithoutEndingOne)
{
    TriggerFrameFSM plain;
    for (int b : {0xAA, 0xBB, 0x7D})
        EXPECT_FALSE(plain.putByte(static_cast<uint8_t>(b)));
    EXPECT_FALSE(plain.putByte(0x7E));
    EXPECT_TRUE(plain.getFrame().empty());
    EXPECT_EQ(plain.m_state, TriggerFrameFSM::STATE_IN_FRAME);

    // What follows begins a new frame.
    TriggerFrameFSMCRC receiver;
    const std::vector<Bytes> frames = acceptedFrames(receiver, {0xAA, 0xBB, 0x7D, 0x7E, 0xB1, 0x7F, 0x34, 0x7E});
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], (Bytes{0xB1, 0x7F, 0x34}));
}

TEST(EscapedCrcFrameTest, BadEscapeDropsWhatCameBeforeIt)
{
    // 01 7D 41 is no escape pair; the frame restarts after it, so only B1 7F 34 is left.
    TriggerFrameFSMCRC receiver;
    const std::vector<Bytes> frames = acceptedFrames(receiver, {0x01, 0x7D, 0x41, 0xB1, 0x7F, 0x34, 0x7E});
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], (Bytes{0xB1, 0x7F, 0x34}));
}

TEST(EscapedCrcFrameTest, TwoEndBytesGiveAnEmptyFrame)
{
    TriggerFrameFSM plain;
    EXPECT_TRUE(plain.putByte(0x7E));
    EXPECT_TRUE(plain.getFrame().empty());
    EXPECT_EQ(plain.getFrameType(), -1);
    EXPECT_TRUE(plain.putByte(0x7E));
    EXPECT_TRUE(plain.getFrame().empty());

    TriggerFrameFSMCRC receiver;
    EXPECT_FALSE(receiver.putByte(0x7E));
    EXPECT_FALSE(receiver.putByte(0x7E));
    EXPECT_EQ(receiver.m_status, TriggerFrameFSMCRC::STATUS_BAD_FRAME);
    EXPECT_EQ(receiver.getFrameType(), -1);
}

TEST(EscapedCrcFrameTest, ShortFramesAreRejectedWithoutACrcLogLine)
{
    const std::vector<Bytes> shortFrames = {{0x7E}, {0xB1, 0x7E}, {0x7F, 0x34, 0x7E}};
    for (const Bytes& frame : shortFrames)
    {
        LogCapture log;
        TriggerFrameFSMCRC receiver;
        EXPECT_TRUE(acceptedFrames(receiver, frame).empty()) << frame.size();
        EXPECT_EQ(receiver.m_status, TriggerFrameFSMCRC::STATUS_BAD_FRAME);
        EXPECT_EQ(receiver.getFrameType(), -1);
        EXPECT_EQ(log.countContaining("CRC error"), 0u);
    }
}

TEST(EscapedCrcFrameTest, ThreeByteFrameOfOneTypeByteIsAccepted)
{
    TriggerFrameFSMCRC receiver;
    ASSERT_EQ(acceptedFrames(receiver, {0xB1, 0x7F, 0x34, 0x7E}).size(), 1u);
    EXPECT_EQ(receiver.getFrameType(), 0xB1);

    // The plain receiver names the last byte, which here is a CRC byte.
    TriggerFrameFSM plain;
    ASSERT_EQ(acceptedFrames(plain, {0xB1, 0x7F, 0x34, 0x7E}).size(), 1u);
    EXPECT_EQ(plain.getFrameType(), 0x34);
}

TEST(EscapedCrcFrameTest, CheckCrcLogsBothValuesOnAMismatch)
{
    LogCapture log;
    EXPECT_TRUE(TriggerFrameFSM::checkCRC(toArray({0xB1, 0x7F, 0x34})));
    EXPECT_FALSE(TriggerFrameFSM::checkCRC(toArray({0xB1, 0x7F, 0x35})));
    EXPECT_TRUE(log.contains("TriggerFrameFSM::checkCRC() CRC error 0x357F, 0x347F"));
    EXPECT_FALSE(TriggerFrameFSM::checkCRC(toArray({0x7F, 0x34})));
    EXPECT_EQ(log.countContaining("CRC error"), 1u);
}

TEST(EscapedCrcFrameTest, NoSingleBitErrorIsEverDelivered)
{
    const Bytes good = encode({'1', '2', '3', '4', '5', '6', '7', '8', '9'});
    for (size_t i = 0; i + 1 < good.size(); ++i)
    {
        for (int bit = 0; bit < 8; ++bit)
        {
            Bytes bad = good;
            bad[i] ^= 1 << bit;
            TriggerFrameFSMCRC receiver;
            EXPECT_TRUE(acceptedFrames(receiver, bad).empty()) << "byte " << i << " bit " << bit;
        }
    }
}

TEST(EscapedCrcFrameTest, TruncatedFramesAreNeverDelivered)
{
    for (const EncodeRow& row : kEncodeRows)
    {
        const Bytes& wire = row.wire;
        // Lose any run of bytes before the end byte.
        for (size_t from = 0; from + 1 < wire.size(); ++from)
        {
            for (size_t to = from + 1; to < wire.size(); ++to)
            {
                Bytes cut(wire.begin(), wire.begin() + static_cast<long>(from));
                cut.insert(cut.end(), wire.begin() + static_cast<long>(to), wire.end());
                TriggerFrameFSMCRC receiver;
                EXPECT_TRUE(acceptedFrames(receiver, cut).empty()) << row.what << " without " << from << ".." << to;
            }
        }
    }
}

TEST(EscapedCrcFrameTest, JunkBeforeAFrameIsDroppedAtTheNextEndByte)
{
    TriggerFrameFSMCRC receiver;
    const Bytes stream = concat({'S', 'm', 'x', 'c', '.', 0x7E}, encode({0x42, 0x01}));
    const std::vector<Bytes> frames = acceptedFrames(receiver, stream);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0][0], 0x42);
    EXPECT_EQ(receiver.getFrameType(), 0x01);
}

TEST(EscapedCrcFrameTest, PlainReceiverResetForgetsTheFrameUnderWay)
{
    TriggerFrameFSM plain;
    plain.putByte(0x01);
    plain.putByte(0x7D);
    plain.reset();
    EXPECT_EQ(plain.m_state, TriggerFrameFSM::STATE_IN_FRAME);
    EXPECT_TRUE(plain.getFrame().empty());
    // 5E after a reset is a plain byte again.
    plain.putByte(0x5E);
    EXPECT_TRUE(plain.putByte(0x7E));
    EXPECT_EQ(toBytes(plain.getFrame()), (Bytes{0x5E}));
}
