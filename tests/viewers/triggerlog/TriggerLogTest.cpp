/*
 * Decodes whole recorded byte streams and compares the frame counts, the kept frames, the event
 * times and the log lines with values worked out independently. A stream goes into m_rawBytes,
 * decode splits it at the end bytes, and the results land in the public members the helpers read.
 * Event times build on a running base that grows when the 16-bit counter wraps, so the time of a
 * frame depends on the frames before it in the same pass.
 */
#include "viewers/triggerlog/TriggerLog.h"
#include "viewers/triggerlog/TriggerLogEvt.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <wx/event.h>

#include <map>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<int>;
using Times = std::map<int, std::vector<double>>;

// Whole frames on the wire (escaped, CRC-16/MODBUS low byte first, end byte), made with
// python3 and crcmod's "modbus" function, not with the program's own encoder.
const Bytes kType2Words100And50Time60 = {0x00, 0x64, 0x00, 0x32, 0x00, 0x3C, 0x02, 0x8D, 0x5D, 0x7E};
const Bytes kType1FourBytes = {0x10, 0x01, 0xCD, 0xB0, 0x7E};
const Bytes kType1Word256 = {0x01, 0x00, 0x01, 0xE1, 0xC0, 0x7E};
const Bytes kType1Word1000 = {0x03, 0xE8, 0x01, 0x0E, 0x00, 0x7E};
const Bytes kType1Word500 = {0x01, 0xF4, 0x01, 0xA7, 0x00, 0x7E};
// Word 0x7E7D, both bytes escaped.
const Bytes kType1EscapedWord = {0x7D, 0x5E, 0x7D, 0x5D, 0x01, 0xF1, 0x48, 0x7E};
const Bytes kType64SixBytes = {0x00, 0x05, 0x00, 0x40, 0x11, 0xD5, 0x7E};
// Data word 7, the unused word 8, time word 9.
const Bytes kType64 = {0x00, 0x07, 0x00, 0x08, 0x00, 0x09, 0x40, 0x1F, 0x77, 0x7E};
const Bytes kType16 = {0x00, 0x01, 0x00, 0x02, 0x10, 0x25, 0x50, 0x7E};
const Bytes kType33 = {0x00, 0x01, 0x00, 0x02, 0x21, 0xE4, 0x84, 0x7E};
// Type 1 with word 1 and the CRC 0x90B1 changed to 0x8285.
const Bytes kType1BadCrc = {0x00, 0x01, 0x01, 0x85, 0x82, 0x7E};
// Type 32 with two content bytes, the second an escaped end byte; the content is not read.
const Bytes kType32 = {0xAA, 0x7D, 0x5E, 0x20, 0x71, 0x98, 0x7E};

Bytes join(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

wxArrayInt toArray(const Bytes& bytes)
{
    wxArrayInt array;
    for (int b : bytes)
        array.Add(b);
    return array;
}

Bytes toBytes(const wxArrayInt& array)
{
    return Bytes(array.begin(), array.end());
}

// One tick is 4 microseconds: 256 ticks are 1.024 ms, and a full turn of the 16-bit counter, 65536
// ticks, is 262.144 ms.
double ms(long long ticks)
{
    return static_cast<double>(ticks) * 4.0 / 1000.0;
}

Times timesOf(const TriggerLog& log)
{
    Times times;
    for (const auto& [type, list] : log.m_eventTimes)
        for (size_t i = 0; i < list.size(); ++i)
            times[type].push_back(list[i]);
    return times;
}

void expectTimes(const Times& got, const Times& expected)
{
    // Equal sizes together with the presence of every expected type rule out an extra type. A
    // failed assertion returns from this helper only; the calling test goes on.
    ASSERT_EQ(got.size(), expected.size());
    for (const auto& [type, list] : expected)
    {
        ASSERT_EQ(got.count(type), 1u) << "type " << type;
        const std::vector<double>& actual = got.at(type);
        ASSERT_EQ(actual.size(), list.size()) << "type " << type;
        for (size_t i = 0; i < list.size(); ++i)
            EXPECT_NEAR(actual[i], list[i], 1e-9) << "type " << type << " event " << i;
    }
}
} // namespace

TEST(TriggerLogTest, StreamsDecodeToCountsFramesAndEventTimes)
{
    struct Case
    {
        const char* name;
        Bytes stream;
        // Keyed by frame type, or by 257 for an unsupported type, 258 for a frame that is too
        // small and 259 for a CRC mismatch.
        std::map<int, int> counts;
        size_t frames;
        Times times;
        // Lines the pass logs, in this order among its lines.
        std::vector<std::string> logged;
    };
    // The first case shows the wrap. Word 100 gives 100 x 4 / 1000 = 0.4 ms. Word 50 is below that
    // maximum, so 65536 is added and it gives 262.344 ms. Time word 60 is above 50 and stays in
    // the same turn, at 262.384 ms. Data words are listed under type 1, the time word under the
    // frame's own type.
    const Case cases[] = {
        {"type 2 first in a pass: 50 is below the maximum 100, so the timer wrapped",
         kType2Words100And50Time60,
         {{2, 1}},
         1,
         {{1, {0.4, 262.344}}, {2, {262.384}}},
         {"TriggerLog::fillTriggerData() END"}},
        {"empty stream",
         {},
         {},
         0,
         {},
         {"TriggerLog::fillTRDataArray() unescape UNKNOWN!", "TriggerLog::fillTRDataArray() unescape OK!: 0"}},
        {"no end byte", {0x00, 0x64, 0x01, 0x7D, 0x5E}, {}, 0, {}, {"TriggerLog::fillTRDataArray() unescape OK!: 1"}},
        {"two ends in a row", {0x7E, 0x7E}, {}, 0, {}, {"TriggerLog::fillTriggerData() END"}},
        {"type 1 of 4 bytes is small", kType1FourBytes, {{258, 1}}, 0, {}, {}},
        {"type 1 of 5 bytes", kType1Word256, {{1, 1}}, 1, {{1, {ms(256)}}}, {}},
        {"a tick equal to the largest so far is no wrap",
         {0x01, 0xF4, 0x01, 0xF4, 0x01, 0xFD, 0x30, 0x7E},
         {{1, 1}},
         1,
         {{1, {ms(500), ms(500)}}},
         {}},
        {"escaped bytes in a word", kType1EscapedWord, {{1, 1}}, 1, {{1, {ms(0x7E7D)}}}, {}},
        {"type 64 of 6 bytes is small", kType64SixBytes, {{258, 1}}, 0, {}, {}},
        {"type 64: data word, unused word, time word", kType64, {{64, 1}}, 1, {{1, {ms(7)}}, {64, {ms(9)}}}, {}},
        {"types 16 and 33 are unsupported", join({kType16, kType33}), {{257, 2}}, 0, {}, {}},
        {"CRC mismatch", kType1BadCrc, {{259, 1}}, 0, {}, {"TriggerFrame::addFrame() CRC error 0x8285, 0x90B1"}},
        // 0x7D 0x11 goes as a whole; what is left is the sound frame of word 1.
        {"bad escape pair",
         {0x00, 0x01, 0x7D, 0x11, 0x01, 0xB1, 0x90, 0x7E},
         {{1, 1}},
         1,
         {{1, {ms(1)}}},
         {"Unescaper::parse(() Escaping error 1, v: 11"}},
        {"type 32 first in a pass sits at base 0", kType32, {{32, 1}}, 1, {{32, {0.0}}}, {}},
        {"type 32 lifts the base when the maximum is above it",
         join({kType1Word1000, kType32, kType1Word500}),
         {{1, 2}, {32, 1}},
         3,
         {{1, {ms(1000), ms(65536 + 500)}}, {32, {ms(65536)}}},
         {}},
        {"an escape byte just before an end is dropped",
         {0x01, 0x00, 0x01, 0xE1, 0xC0, 0x7D, 0x7E},
         {{1, 1}},
         1,
         {{1, {ms(256)}}},
         {}},
        {"bytes after the last end are ignored", join({kType1Word256, {0x03, 0xE8, 0x01}}), {{1, 1}}, 1, {{1, {ms(256)}}},
         {}},
        {"a bad frame between good ones leaves the others",
         join({kType1Word1000, kType1BadCrc, kType1FourBytes, {0x7E}, kType2Words100And50Time60}),
         {{1, 1}, {2, 1}, {258, 1}, {259, 1}},
         2,
         {{1, {ms(1000), ms(65536 + 100), ms(2 * 65536 + 50)}}, {2, {ms(2 * 65536 + 60)}}},
         {}},
    };
    // The last case wraps twice across frames: 1000, then 100 on base 65536, then 50 on base
    // 131072, where time word 60 falls too. The bad frames between them add counts but no times.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TriggerLog log;
        log.m_rawBytes = toArray(c.stream);
        LogCapture capture;
        log.decode();
        EXPECT_EQ(log.m_frameCounts, c.counts);
        EXPECT_EQ(log.m_frames.size(), c.frames);
        expectTimes(timesOf(log), c.times);
        // Decoding leaves the raw stream at its full length, escape pairs included.
        EXPECT_EQ(log.m_rawBytes.size(), c.stream.size());
        size_t from = 0;
        for (const std::string& line : c.logged)
        {
            // The search goes on from the line after the last match, so other lines may lie
            // between, but a swapped order fails. For an absent line the index runs to the end.
            size_t at = from;
            while (at < capture.lines().size() && capture.lines()[at].text.ToStdString() != line)
                ++at;
            ASSERT_LT(at, capture.lines().size()) << "not logged in order: " << line;
            from = at + 1;
        }
    }
}

TEST(TriggerLogTest, BadEscapePairIsLoggedAndCountedOnceAFramePass)
{
    TriggerLog log;
    // Without the pair 0x7D, 0x11 the first frame is word 1 with its matching CRC. The second
    // frame is 0x7D, 0x22 and an end byte.
    log.m_rawBytes = toArray({0x00, 0x01, 0x7D, 0x11, 0x01, 0xB1, 0x90, 0x7E, 0x7D, 0x22, 0x7E});
    LogCapture capture;
    log.decode();
    // The second frame is only the bad pair: nothing is left of it, so it counts as nothing.
    EXPECT_EQ(log.m_frameCounts, (std::map<int, int>{{1, 1}}));
    // At least one rather than exactly one: this pair is the first error of its frame's pass and
    // also of the pass over the whole stream.
    EXPECT_GE(capture.countContaining("Unescaper::parse(() Escaping error 1, v: 11"), 1u);
    EXPECT_GE(capture.countContaining("Unescaper::parse(() Escaping error 1, v: 22"), 1u);
    // The count of the pass over the whole stream runs on.
    EXPECT_EQ(capture.countContaining("Unescaper::parse(() Escaping error 2, v: 22"), 1u);
}

TEST(TriggerLogTest, EventTypesComeOutAscendingWhateverTheFrameOrder)
{
    // Types 5, 2 and 3, each with one data word and its time word; CRCs from crcmod.
    const Bytes stream = {0x00, 0x01, 0x00, 0x02, 0x05, 0xE4, 0x9F, 0x7E, 0x00, 0x03, 0x00, 0x04, 0x02,
                          0xA7, 0x45, 0x7E, 0x00, 0x05, 0x00, 0x06, 0x03, 0x67, 0x6D, 0x7E};
    TriggerLog log;
    log.m_rawBytes = toArray(stream);
    log.decode();
    std::vector<int> types;
    for (const auto& entry : log.m_eventTimes)
        types.push_back(entry.first);
    // Type 1 appears though no frame has it, because it collects the data words of the other
    // three.
    EXPECT_EQ(types, (std::vector<int>{1, 2, 3, 5}));
    // The words rise from 1 to 6 through the stream, so no wrap is added. Each frame gives its
    // first word to type 1 and its second to its own type.
    expectTimes(timesOf(log), {{1, {ms(1), ms(3), ms(5)}}, {2, {ms(4)}}, {3, {ms(6)}}, {5, {ms(2)}}});
}

TEST(TriggerLogTest, AbsentEventTypeGivesAnEmptyListAndAddsNothing)
{
    TriggerLog log;
    log.m_rawBytes = toArray(kType1Word256);
    log.decode();
    EXPECT_EQ(log.getEventTimes(2).size(), 0u);
    EXPECT_EQ(log.getEventTimes(77).size(), 0u);
    // Asked after both lookups: plain indexing into the map would have inserted types 2 and 77.
    EXPECT_EQ(log.m_eventTimes.size(), 1u);
    ASSERT_EQ(log.getEventTimes(1).size(), 1u);
    EXPECT_DOUBLE_EQ(log.getEventTimes(1)[0], ms(256));
}

TEST(TriggerLogTest, FrameBytesRunFromThePreviousEndToTheFramesOwn)
{
    struct Case
    {
        Bytes stream;
        // Taken as the positions of the end bytes; some cases give positions outside the stream on
        // purpose.
        Bytes ends;
        size_t index;
        Bytes expected;
    };
    // Index 0 starts at the beginning of the stream, a later one just after the end before it:
    // with ends 2 and 5, index 1 covers positions 3 and 4. An index without an end of its own
    // gives an empty list.
    const Case cases[] = {
        {{1, 2, 0x7E, 3, 4, 0x7E}, {2, 5}, 0, {1, 2}},
        {{1, 2, 0x7E, 3, 4, 0x7E}, {2, 5}, 1, {3, 4}},
        {{0x7E, 0x7E}, {0, 1}, 1, {}},
        // A start past the stream is held at its last byte.
        {{1, 0x7E}, {1, 5}, 1, {0x7E}},
        {{}, {0}, 0, {}},
        {{1, 0x7E}, {1}, 3, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toBytes(TriggerLog::frameBytes(toArray(c.stream), toArray(c.ends), c.index)), c.expected)
            << "index " << c.index;
}

TEST(TriggerLogTest, ResetEmptiesTheDataAndKeepsWhoMadeIt)
{
    FirmwareInfo info;
    info.setVersionString("1.1.90");
    info.setSerialNumber("v4711");
    TriggerLogEvt log(nullptr);
    log.setFirmwareInfo(info);
    log.m_creationTime = "2026-12-29 10:00:00";
    log.m_rawBytes = toArray(join({kType1Word256, kType1BadCrc}));
    log.decode();
    // Without counts to begin with, the checks after the reset would pass on a log that was empty
    // anyway.
    ASSERT_FALSE(log.m_frameCounts.empty());
    log.reset();
    EXPECT_TRUE(log.m_rawBytes.empty());
    EXPECT_TRUE(log.m_frames.empty());
    EXPECT_TRUE(log.m_eventTimes.empty());
    EXPECT_TRUE(log.m_frameCounts.empty());
    wxString version;
    wxString created;
    wxString serial;
    log.getHeaderInfo(version, created, serial);
    EXPECT_EQ(version, "1.1.90");
    EXPECT_EQ(created, "2026-12-29 10:00:00");
    EXPECT_EQ(serial, "v4711");
    EXPECT_EQ(log.m_firmwareInfo.getVersionString(), "1.1.90");
}

TEST(TriggerLogTest, LiveLogForgetsItsTargetWhenNotified)
{
    wxEvtHandler window;
    TriggerLogEvt log(&window);
    EXPECT_EQ(log.getEventTarget(), &window);
    ObserverBase& observer = log;
    // Called through the base reference, so it is the virtual call that has to clear the target.
    observer.notify(100);
    EXPECT_EQ(log.getEventTarget(), nullptr);
}
