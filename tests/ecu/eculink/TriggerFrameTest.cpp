/*
 * Checks how TriggerFrame turns raw bytes into words, and how those words become times on
 * channels. A frame carries words with the high byte first, then a type byte, then a CRC with the
 * low byte first. addFrame() answers with the type it read or with a RESULT_ code, and the type
 * decides which trailing words are set apart as header and second word. appendTimes() then works
 * on the decoded frame, with a map, an offset and a last time that the caller keeps from one frame
 * to the next.
 */
#include "foundation/common/Math.h"
#include "ecu/triggerframes/TriggerFrame.h"
#include "ecu/triggerframes/TriggerLogEvent.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// The words, header, second word and type all differ, so a copy that mixes up two fields is
// noticed. Both CRCs are equal, as in a frame that passed its check.
TriggerFrame sampleFrame()
{
    TriggerFrame frame;
    frame.m_words.push_back(0x1234);
    frame.m_words.push_back(0xFFFF);
    frame.m_headerWord = 0x0102;
    frame.m_secondWord = 0x0304;
    frame.m_type = 64;
    frame.m_receivedCrc = 0xBEEF;
    frame.m_computedCrc = 0xBEEF;
    return frame;
}

// The frame bytes of the payload with its CRC, low byte first.
wxArrayInt withCrc(const std::vector<int>& payload)
{
    wxArrayInt frame;
    // The sum starts at 0xFFFF and takes in the payload, type byte included, but not the two CRC
    // bytes put behind it. The payload {0x01, 1} thus gives a frame of four bytes.
    uint16_t crc = 0xFFFF;
    for (int b : payload)
    {
        crc = Math::crc16Update(crc, static_cast<uint8_t>(b));
        frame.push_back(b);
    }
    frame.push_back(crc & 0xFF);
    frame.push_back(crc >> 8);
    return frame;
}

// Widened to int so that the result compares directly with the lists in the test rows.
std::vector<int> words(const TriggerFrame& frame)
{
    return std::vector<int>(frame.m_words.begin(), frame.m_words.end());
}

std::vector<double> times(const TriggerTimeMap& map, int channel)
{
    std::vector<double> out;
    // find() leaves the map as it is, and a channel without times gives an empty list.
    const auto it = map.find(channel);
    if (it != map.end())
    {
        for (size_t i = 0; i < it->second.GetCount(); ++i)
            out.push_back(it->second[i]);
    }
    return out;
}

void expectSample(const TriggerFrame& frame)
{
    // A failed ASSERT leaves only this helper, not the calling test. It keeps the two reads below
    // from going past the end of the words.
    ASSERT_EQ(frame.m_words.size(), 2u);
    EXPECT_EQ(frame.m_words[0], 0x1234);
    EXPECT_EQ(frame.m_words[1], 0xFFFF);
    EXPECT_EQ(frame.m_headerWord, 0x0102);
    EXPECT_EQ(frame.m_secondWord, 0x0304);
    EXPECT_EQ(frame.m_type, 64);
    EXPECT_EQ(frame.m_receivedCrc, 0xBEEF);
    EXPECT_EQ(frame.m_computedCrc, 0xBEEF);
}
}

TEST(TriggerFrameTest, DefaultFrameIsEmpty)
{
    const TriggerFrame frame;
    EXPECT_TRUE(frame.m_words.empty());
    EXPECT_EQ(frame.m_headerWord, 0);
    EXPECT_EQ(frame.m_secondWord, 0);
    EXPECT_EQ(frame.m_type, 0);
    EXPECT_EQ(frame.m_receivedCrc, 0);
    EXPECT_EQ(frame.m_computedCrc, 0);
}

TEST(TriggerFrameTest, TriggerLogEventClonesItsOwnFrame)
{
    // Creation by name works only for a class registered with the wxWidgets run-time type
    // information, so this also checks that registration. The caller owns the new object.
    std::unique_ptr<wxObject> object(wxCreateDynamicObject("TriggerLogEvent"));
    auto* fromFactory = dynamic_cast<TriggerLogEvent*>(object.get());
    ASSERT_NE(fromFactory, nullptr);
    EXPECT_EQ(fromFactory->GetEventType(), wxEVT_TRIGGER_LOG);
    EXPECT_TRUE(fromFactory->getFrame().m_words.empty());

    TriggerLogEvent event(3);
    event.setFrame(sampleFrame());
    std::unique_ptr<wxEvent> raw(event.Clone());
    auto* clone = dynamic_cast<TriggerLogEvent*>(raw.get());
    ASSERT_NE(clone, nullptr);
    // The original gets an empty frame after the cloning. A clone that shared the frame instead of
    // copying it would now fail expectSample().
    event.setFrame(TriggerFrame());
    EXPECT_EQ(clone->GetId(), 3);
    expectSample(clone->getFrame());
}

TEST(TriggerFrameTest, AddFrameDecodesEachFrameType)
{
    struct Row
    {
        const char* what;
        wxArrayInt frame;
        // The type number when the frame was decoded, otherwise one of the RESULT_ codes.
        unsigned result;
        std::vector<int> words;
        int header;
        int second;
    };
    // In the good type 64 row AA BB is the data word, 01 02 the second word and 03 04, right
    // before the type, the header word. In the odd row 0x56 has no partner byte and gives no word.
    // Rows with an error code expect a frame without words and with both special words still 0.
    const Row rows[] = {
        {"type 1: data words only", withCrc({0x12, 0x34, 0xAB, 0xCD, 1}), 1, {0x1234, 0xABCD}, 0, 0},
        {"type 1: odd data byte ignored", withCrc({0x12, 0x34, 0x56, 1}), 1, {0x1234}, 0, 0},
        {"type 5: header word before the type", withCrc({0x00, 0x10, 0x01, 0x02, 5}), 5, {0x0010}, 0x0102, 0},
        {"type 15: header only", withCrc({0xFF, 0xFE, 15}), 15, {}, 0xFFFE, 0},
        {"type 32: no words", withCrc({0x12, 0x34, 0x56, 32}), 32, {}, 0, 0},
        {"type 64: second and header word", withCrc({0xAA, 0xBB, 0x01, 0x02, 0x03, 0x04, 64}), 64, {0xAABB}, 0x0304,
         0x0102},
        {"type 64 with 6 bytes", withCrc({0x01, 0x02, 0x03, 64}), TriggerFrame::RESULT_TOO_SHORT, {}, 0, 0},
        {"type 0 is not handled", withCrc({0x01, 0x02, 0}), TriggerFrame::RESULT_UNHANDLED_TYPE, {}, 0, 0},
        {"type 16 is not handled", withCrc({0x01, 0x02, 16}), TriggerFrame::RESULT_UNHANDLED_TYPE, {}, 0, 0},
        {"type 65 is not handled", withCrc({0x01, 0x02, 65}), TriggerFrame::RESULT_UNHANDLED_TYPE, {}, 0, 0},
        {"empty", wxArrayInt(), TriggerFrame::RESULT_EMPTY, {}, 0, 0},
    };
    for (const Row& row : rows)
    {
        TriggerFrame frame;
        EXPECT_EQ(frame.addFrame(row.frame), row.result) << row.what;
        EXPECT_EQ(words(frame), row.words) << row.what;
        EXPECT_EQ(frame.m_headerWord, row.header) << row.what;
        EXPECT_EQ(frame.m_secondWord, row.second) << row.what;
    }
}

TEST(TriggerFrameTest, AddFrameChecksLengthBeforeTheCrc)
{
    LogCapture log;
    wxArrayInt four = withCrc({0x01, 1});
    // Byte 3 is the high byte of the CRC. With the length and the CRC both wrong, the answer shows
    // which check comes first: the frame is too short and no CRC error is logged.
    four[3] ^= 0xFF;
    TriggerFrame frame;
    EXPECT_EQ(frame.addFrame(four), TriggerFrame::RESULT_TOO_SHORT);
    EXPECT_EQ(log.countContaining("CRC error"), 0u);

    // Type 64 is too short only once its CRC has been found good.
    wxArrayInt shortType64 = withCrc({0x01, 0x02, 64});
    // One flipped data bit spoils the CRC of a five-byte frame, which is long enough for the
    // general check but not for type 64. The same bytes undamaged give RESULT_TOO_SHORT below.
    shortType64[0] ^= 1;
    EXPECT_EQ(TriggerFrame().addFrame(shortType64), TriggerFrame::RESULT_CRC_ERROR);
    EXPECT_EQ(TriggerFrame().addFrame(withCrc({0x01, 0x02, 64})), TriggerFrame::RESULT_TOO_SHORT);
}

TEST(TriggerFrameTest, AddFrameReportsAndLogsACrcError)
{
    LogCapture log;
    wxArrayInt bad = withCrc({0x12, 0x34, 1});
    // The right CRC has to be read before its bytes are cleared. The frame is 12 34 01 and the
    // CRC, so the low byte is at index 3 and the high byte at index 4.
    const uint16_t computed = static_cast<uint16_t>(bad[3] | (bad[4] << 8));
    bad[3] = 0x00;
    bad[4] = 0x00;
    TriggerFrame frame;
    EXPECT_EQ(frame.addFrame(bad), TriggerFrame::RESULT_CRC_ERROR);
    EXPECT_FALSE(frame.isCrcValid());
    EXPECT_EQ(frame.m_computedCrc, computed);
    // A frame with a bad CRC keeps both CRC values for the caller but decodes no words.
    EXPECT_TRUE(frame.m_words.empty());
    EXPECT_TRUE(log.contains(wxString::Format("TriggerFrame::addFrame() CRC error 0x0000, 0x%04X", computed)));

    TriggerFrame good;
    EXPECT_EQ(good.addFrame(withCrc({0x12, 0x34, 1})), 1u);
    EXPECT_TRUE(good.isCrcValid());
}

TEST(TriggerFrameTest, LastWordIsTheLastDataWord)
{
    TriggerFrame frame;
    // A frame without data words gives 0 instead of reading from an empty list.
    EXPECT_EQ(frame.lastWord(), 0);
    frame.addFrame(withCrc({0x00, 0x01, 0xFF, 0xFE, 1}));
    EXPECT_EQ(frame.lastWord(), 0xFFFE);
}

TEST(TriggerFrameTest, AppendTimesUnwrapsTheTimerAcrossWordsAndFrames)
{
    TriggerTimeMap map;
    // The caller owns these two values and must pass the same ones for every frame of a stream.
    // The offset grows by 65536 with a wrap of the 16-bit timer, and last holds the latest time
    // with the offset added.
    int64_t offset = 0;
    int64_t last = 0;

    // 65000 then 100: the timer wrapped between them.
    TriggerFrame first;
    // FD E8 is 65000 and 00 64 is 100. As 100 is less than 65000, the timer must have wrapped, so
    // the second word counts as 65636.
    ASSERT_EQ(first.addFrame(withCrc({0xFD, 0xE8, 0x00, 0x64, 1})), 1u);
    first.appendTimes(map, offset, last);
    EXPECT_EQ(offset, 65536);
    EXPECT_EQ(last, 100 + 65536);

    // The offset stays for the next frame; its header word goes to the channel of its type.
    TriggerFrame second;
    // 00 C8 is the data word 200 and 01 2C the header word 300. With the kept offset they become
    // 65736 and 65836, both later than 65636, so no further wrap is added.
    ASSERT_EQ(second.addFrame(withCrc({0x00, 0xC8, 0x01, 0x2C, 3})), 3u);
    second.appendTimes(map, offset, last);
    EXPECT_EQ(offset, 65536);

    // Data words go to channel 1 whatever the type of the frame, so this channel holds the words
    // of both frames in order.
    const std::vector<double> data = times(map, 1);
    ASSERT_EQ(data.size(), 3u);
    // Map times are the unwrapped count times 4 / 1000: 65000 gives 260.0 and 65636 gives 262.544.
    EXPECT_DOUBLE_EQ(data[0], 65000 * 4.0 / 1000.0);
    EXPECT_DOUBLE_EQ(data[1], (100 + 65536) * 4.0 / 1000.0);
    EXPECT_DOUBLE_EQ(data[2], (200 + 65536) * 4.0 / 1000.0);
    const std::vector<double> header = times(map, 3);
    ASSERT_EQ(header.size(), 1u);
    EXPECT_DOUBLE_EQ(header[0], (300 + 65536) * 4.0 / 1000.0);
    // The header word is handled after the data words and moves last forward too.
    EXPECT_EQ(last, 300 + 65536);
}

TEST(TriggerFrameTest, AppendTimesKeepsHeaderWordsOfTypeOneOut)
{
    TriggerTimeMap map;
    int64_t offset = 0;
    int64_t last = 0;
    TriggerFrame frame;
    ASSERT_EQ(frame.addFrame(withCrc({0x00, 0x10, 1})), 1u);
    frame.appendTimes(map, offset, last);
    // A type 1 frame has no header word, so its unset header 0 must not show up as a time. Channel
    // 1 holds just 16 * 4 / 1000 = 0.064.
    EXPECT_EQ(map.size(), 1u);
    EXPECT_EQ(times(map, 1), std::vector<double>{16 * 4.0 / 1000.0});
}
