/*
 * Checks the sending and reading helpers that a port inherits, using MemoryPort in place of a
 * device. MemoryPort records each send and counts each read, so the tests see how the data was
 * split and how often the port was asked, not only the result. Input is either fed in beforehand
 * or produced by a responder once something was sent, which is what the getAnswer() tests rely on.
 */
#include "MemoryPort.h"

#include "support/LogCapture.h"
#include "support/MsSince.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace
{
using Bytes = MemoryPort::Bytes;
using Clock = std::chrono::steady_clock;

Bytes bytesOf(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}
}

TEST(CommunicationBaseTest, SendChunkedSendsPiecesAndReturnsTheirSum)
{
    const char data[] = "0123456789";
    struct Row
    {
        // For 10 bytes in chunks of 4 the sends are 4, 4 and 2; a length of 0 makes no send at
        // all.
        unsigned length;
        unsigned chunk;
        std::vector<int> pieces;
    };
    const Row rows[] = {
        {10, 4, {4, 4, 2}},
        {10, 5, {5, 5}},
        {10, 20, {10}},
        {0, 4, {}},
        // A chunk size of 0 would never advance: the whole length goes as one piece.
        {10, 0, {10}},
    };
    for (const Row& row : rows)
    {
        MemoryPort port;
        EXPECT_EQ(port.sendChunked(data, row.length, row.chunk), static_cast<int>(row.length)) << row.chunk;
        EXPECT_EQ(port.sendSizes(), row.pieces) << row.length << "/" << row.chunk;
        EXPECT_EQ(port.written(), Bytes(data, data + row.length));
    }
}

TEST(CommunicationBaseTest, SendChunkedStopsAfterAShortPiece)
{
    MemoryPort port;
    // The port takes 3 of the 4 bytes offered. Going on with the next chunk would leave a gap in
    // the data, so sending stops and the 3 is returned.
    port.setSendLimit(3);
    EXPECT_EQ(port.sendChunked("0123456789", 10, 4), 3);
    EXPECT_EQ(port.sendSizes(), std::vector<int>{4});
    EXPECT_EQ(port.written(), bytesOf("012"));
}

TEST(CommunicationBaseTest, NumbersGoMostSignificantByteFirst)
{
    struct Row
    {
        unsigned value;
        int count;
        Bytes sent;
    };
    // 258 is 0x0102: three bytes get a leading zero, and one byte keeps only the low 0x02.
    const Row rows[] = {
        {258, 3, {0x00, 0x01, 0x02}},
        {258, 1, {0x02}},
        {258, 2, {0x01, 0x02}},
        {0x01020304, 4, {0x01, 0x02, 0x03, 0x04}},
        {0xFFFFFFFF, 4, {0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const Row& row : rows)
    {
        MemoryPort port;
        EXPECT_EQ(port.sendNumber(row.value, row.count), row.count);
        EXPECT_EQ(port.written(), row.sent) << row.value << "/" << row.count;
    }

    MemoryPort port;
    EXPECT_EQ(port.sendWord(258), 2);
    // The extra parentheses keep the macro from splitting its argument at the comma in the braces.
    EXPECT_EQ(port.written(), (Bytes{0x01, 0x02}));
}

TEST(CommunicationBaseTest, TextGoesOutWithoutItsTerminator)
{
    MemoryPort port;
    EXPECT_EQ(port.sendText("Smxc."), 5);
    EXPECT_EQ(port.sendCString("mcB34"), 5);
    EXPECT_EQ(port.written(), bytesOf("Smxc.mcB34"));
    EXPECT_EQ(port.sendSizes(), (std::vector<int>{5, 5}));
}

TEST(CommunicationBaseTest, ReadFullyGivesUpAfterItsEmptyPasses)
{
    MemoryPort port;
    char buffer[10];
    const auto start = Clock::now();
    EXPECT_EQ(port.readFully(buffer, 10, 5), 0);
    // Five empty passes are five reads, and the time check below expects at least 1 ms for each.
    EXPECT_EQ(port.readCount(), 5);
    EXPECT_GE(msSince(start), 5);
}

TEST(CommunicationBaseTest, ReadFullyStopsOnceEverythingCame)
{
    MemoryPort port;
    port.feed(bytesOf("0123456789AB"));
    char buffer[10];
    EXPECT_EQ(port.readFully(buffer, 10, 5), 10);
    EXPECT_EQ(port.readCount(), 1);
    EXPECT_EQ(std::string(buffer, 10), "0123456789");
    // The two bytes beyond the requested ten stay in the port for the next read.
    EXPECT_EQ(port.pendingInput(), 2u);
}

TEST(CommunicationBaseTest, ReadFullyCountsEmptyPassesWhileBytesTrickleIn)
{
    MemoryPort port;
    port.feed(bytesOf("0123"));
    char buffer[10];
    EXPECT_EQ(port.readFully(buffer, 10, 3), 4);
    // One read brings the four bytes, then three empty ones use up the passes.
    EXPECT_EQ(port.readCount(), 4);
}

TEST(CommunicationBaseTest, ReadFullyWithoutIdlePassesReadsOnce)
{
    // Zero or negative passes still allow one read, so input that is already there can be fetched
    // without waiting.
    for (int passes : {0, -1})
    {
        MemoryPort port;
        char buffer[4];
        EXPECT_EQ(port.readFully(buffer, 4, passes), 0);
        EXPECT_EQ(port.readCount(), 1) << passes;
    }
}

TEST(CommunicationBaseTest, GetAnswerPurgesSendsAndReadsTheAnswer)
{
    LogCapture log;
    MemoryPort port;
    // Left over from before the request. If it were not purged, the answer would begin with these
    // bytes.
    port.feed(bytesOf("stale"));
    port.setResponder([](const Bytes& sent) { return sent == bytesOf("mdv") ? Bytes{'v', '1', 0xE9} : Bytes{}; });
    wxString answer;
    // A port without a baud rate (-1) sends without pausing.
    const auto start = Clock::now();
    EXPECT_TRUE(port.getAnswer("mdv", 3, 3, 5, answer));
    EXPECT_LT(msSince(start), 500);
    // Byte 0xE9 arrives as the character é: bytes are taken as Latin-1, not as UTF-8, where it
    // would be invalid on its own.
    EXPECT_EQ(answer, wxString::FromUTF8("v1\xc3\xa9"));
    EXPECT_EQ(port.written(), bytesOf("mdv"));
    EXPECT_TRUE(log.contains("CommunicationBase::getAnswer() len:3"));
}

TEST(CommunicationBaseTest, GetAnswerTooShortIsInvalid)
{
    MemoryPort port;
    port.setResponder([](const Bytes&) { return bytesOf("abc"); });
    wxString answer;
    // Ten bytes are asked for and at least four required; three came, so the call fails and the
    // text is replaced.
    EXPECT_FALSE(port.getAnswer("S", 10, 4, 2, answer));
    EXPECT_EQ(answer, "INVALID");
}

TEST(CommunicationBaseTest, GetAnswerPausesByTheBaudRate)
{
    MemoryPort port;
    // (10 + 50 * 3) * 10000 / 160000 = 10 ms before and after sending.
    port.setBaudRate(160000);
    port.setResponder([](const Bytes&) { return bytesOf("0123456789"); });
    wxString answer;
    const auto start = Clock::now();
    EXPECT_TRUE(port.getAnswer("abc", 10, 10, 2, answer));
    // Two pauses of 10 ms, so 20 ms is the least it can take.
    EXPECT_GE(msSince(start), 20);
    EXPECT_EQ(answer, "0123456789");
}

TEST(CommunicationBaseTest, GetAnswerLogsBytesOfALongAnswer)
{
    LogCapture log;
    MemoryPort port;
    Bytes answerBytes(30, 'x');
    // Bytes 24 and 25 are the ones the log line shows in hex, so they differ from the filler.
    answerBytes[24] = 0x12;
    answerBytes[25] = 0xAB;
    port.setResponder([answerBytes](const Bytes&) { return answerBytes; });
    wxString answer;
    // Asking for more than the buffer holds reads only what fits.
    EXPECT_TRUE(port.getAnswer("Q", 1000, 26, 2, answer));
    EXPECT_EQ(answer.length(), 30u);
    EXPECT_TRUE(log.contains("CommunicationBase::getAnswer(): 12, AB"));
}
