/*
 * Checks how a growing log file is followed and how its bytes become posted events. A test appends
 * wire frames with a chosen modification time, calls Notify for one look at the file, pumps events
 * and reads what FrameSink received. The tail remembers the time and the position of its last
 * reading, and the decoder behind it keeps an unfinished frame, so the results depend on the order
 * of appends and looks. The last tests feed the same decoder directly, without a file.
 */
#include "viewers/triggerlog/TriggerLogEvt.h"
#include "viewers/triggerlog/TriggerLogK5.h"
#include "viewers/triggerlog/TriggerLogTail.h"

#include "ecu/triggerframes/TriggerLogEvent.h"

#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/event.h>

#include <sys/stat.h>
#include <unistd.h>
#include <fcntl.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
using TailBytes = std::vector<uint8_t>;

// Frames on the wire, their CRC-16/MODBUS computed with python3's crcmod, not by our encoder.
const TailBytes kTailWord256 = {0x01, 0x00, 0x01, 0xE1, 0xC0, 0x7E};
const TailBytes kTailWord1000 = {0x03, 0xE8, 0x01, 0x0E, 0x00, 0x7E};
// The data word comes high byte first: 0x01, 0xF4 is 500. Then follow the type byte, the CRC with
// its low byte first, and the end byte.
const TailBytes kTailWord500 = {0x01, 0xF4, 0x01, 0xA7, 0x00, 0x7E};
// Words 100 and 50, time word 60, type 2. The sink notes it as {2, 50}: the last data word, not
// the time word.
const TailBytes kTailType2 = {0x00, 0x64, 0x00, 0x32, 0x00, 0x3C, 0x02, 0x8D, 0x5D, 0x7E};
const TailBytes kTailType64 = {0x00, 0x07, 0x00, 0x08, 0x00, 0x09, 0x40, 0x1F, 0x77, 0x7E};
// Word 0x7E7D, both bytes escaped.
const TailBytes kTailEscapedWord = {0x7D, 0x5E, 0x7D, 0x5D, 0x01, 0xF1, 0x48, 0x7E};
// Decode results that are no frame type: too short, CRC mismatch, empty, unhandled type 33.
const TailBytes kTailTooShort = {0x01, 0x02, 0x7E};
const TailBytes kTailBadCrc = {0x00, 0x01, 0x01, 0x85, 0x82, 0x7E};
const TailBytes kTailEmpty = {0x7E};
const TailBytes kTailType33 = {0x00, 0x01, 0x00, 0x02, 0x21, 0xE4, 0x84, 0x7E};
// The word-256 frame with a bad escape pair in front.
const TailBytes kTailBadPair = {0x7D, 0x00, 0x01, 0x00, 0x01, 0xE1, 0xC0, 0x7E};

TailBytes tailJoin(std::initializer_list<TailBytes> parts)
{
    TailBytes all;
    for (const TailBytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// What reached the window the frames are meant for: type and last data word of each.
class FrameSink : public wxEvtHandler
{
public:
    FrameSink() { Bind(wxEVT_TRIGGER_LOG, &FrameSink::onFrame, this); }

    std::vector<std::pair<int, int>> frames;

private:
    void onFrame(TriggerLogEvent& event) { frames.emplace_back(event.getFrame().m_type, event.getFrame().lastWord()); }
};

void feedBytes(TriggerLogEvt& log, const TailBytes& bytes)
{
    for (uint8_t b : bytes)
        log.addByte(b);
}

class TriggerLogTailTest : public ::testing::Test
{
protected:
    // The time is set by hand after the write, because writing stamps the file with the current
    // time and the tests need exact ones such as 1000 or 990.
    void append(const TailBytes& bytes, long mtime)
    {
        FILE* out = std::fopen(path.utf8_str(), "ab");
        ASSERT_NE(out, nullptr);
        // An empty append only touches the time; fwrite takes no null buffer.
        if (!bytes.empty())
            std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
        setTime(mtime);
    }
    // At a whole second plus the milliseconds.
    void setTime(long mtime, long ms = 0)
    {
        // The first entry is the access time, the second the modification time. The field counts
        // nanoseconds, so 400 ms become 400000000.
        const timespec times[2] = {{mtime, ms * 1000000}, {mtime, ms * 1000000}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.utf8_str(), times, 0), 0);
    }
    // Posted events arrive on the event loop after the tick.
    void settle() { EventPump::forMs(30); }
    uint64_t fileSize()
    {
        struct stat st{};
        return ::stat(path.utf8_str(), &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
    }

    // path is initialised from dir, so dir has to be declared first. sink is a member and so
    // outlives the tails that the tests make as locals and that post to it.
    TempDir dir;
    wxString path = dir.file("live.triggerlog");
    FrameSink sink;
    LogCapture captured;
};

const char kNewData[] = "TriggerLogTail::Notify() new data found";
} // namespace

TEST_F(TriggerLogTailTest, FirstLookReadsAllThenOnlyWhatCameWithALaterTime)
{
    append(tailJoin({kTailWord256, kTailTooShort, kTailType2, kTailBadCrc, kTailEmpty, kTailType33, kTailType64}),
           1000);
    TriggerLogTail tail(path, &sink);
    // The timer already runs after construction. Once it is stopped, the looks are just the
    // explicit Notify calls and cannot fall between two steps.
    tail.stop();
    tail.Notify();
    settle();
    const std::vector<std::pair<int, int>> first = {{1, 256}, {2, 50}, {64, 7}};
    EXPECT_EQ(sink.frames, first);
    EXPECT_EQ(captured.count(kNewData), 0u);
    EXPECT_EQ(tail.getReadPosition(), fileSize());
    // Every result is counted but an empty frame; only frame types are posted.
    EXPECT_EQ(tail.m_frameCounts, (std::map<int, int>{{1, 1}, {2, 1}, {64, 1}, {257, 1}, {258, 1}, {259, 1}}));

    // Nothing new: nothing read, nothing logged.
    tail.Notify();
    settle();
    EXPECT_EQ(sink.frames.size(), 3u);

    append(kTailWord1000, 1010);
    tail.Notify();
    settle();
    ASSERT_EQ(sink.frames.size(), 4u);
    EXPECT_EQ(sink.frames.back(), std::make_pair(1, 1000));
    EXPECT_EQ(captured.count(kNewData), 1u);
    EXPECT_EQ(tail.getReadPosition(), fileSize());
}

TEST_F(TriggerLogTailTest, BytesWithoutALaterTimeWaitForTheNextChange)
{
    append(kTailWord256, 1000);
    TriggerLogTail tail(path, &sink);
    tail.stop();
    tail.Notify();
    const uint64_t afterFirst = tail.getReadPosition();

    // Six more bytes under the same time 1000, then six under the earlier 990: both looks leave
    // them unread and the position at 6.
    append(kTailWord500, 1000);
    tail.Notify();
    append(kTailWord1000, 990);
    tail.Notify();
    settle();
    EXPECT_EQ(sink.frames.size(), 1u);
    EXPECT_EQ(tail.getReadPosition(), afterFirst);

    // Time 1001 is later than 1000, so this look reads from position 6 to the end and posts the
    // two waiting frames before the new one, in file order.
    append(kTailEscapedWord, 1001);
    tail.Notify();
    settle();
    const std::vector<std::pair<int, int>> all = {{1, 256}, {1, 500}, {1, 1000}, {1, 0x7E7D}};
    EXPECT_EQ(sink.frames, all);
    EXPECT_EQ(tail.getReadPosition(), fileSize());

    // Later within the same second still counts.
    append(kTailWord500, 1001);
    setTime(1001, 400);
    tail.Notify();
    settle();
    EXPECT_EQ(sink.frames.size(), 5u);
    EXPECT_EQ(tail.getReadPosition(), fileSize());
}

TEST_F(TriggerLogTailTest, AFrameSplitOverTwoAppendsIsPostedOnce)
{
    append({}, 1000);
    TriggerLogTail tail(path, &sink);
    tail.stop();
    tail.Notify();
    const TailBytes frame = kTailType2;
    // The bytes 0x00, 0x64, 0x00, 0x32 have no end byte. They are taken from the file but kept by
    // the decoder, so the next look continues the frame instead of reading it again.
    append(TailBytes(frame.begin(), frame.begin() + 4), 1001);
    tail.Notify();
    settle();
    EXPECT_TRUE(sink.frames.empty());
    EXPECT_EQ(tail.getFrameBytes().size(), 4u);
    append(TailBytes(frame.begin() + 4, frame.end()), 1002);
    tail.Notify();
    settle();
    EXPECT_EQ(sink.frames, (std::vector<std::pair<int, int>>{{2, 50}}));
    EXPECT_TRUE(tail.getFrameBytes().empty());
}

TEST_F(TriggerLogTailTest, AMissingOrUnreadableFileIsTriedAgainFromWhereReadingStopped)
{
    TriggerLogTail tail(path, &sink);
    tail.stop();
    tail.Notify();
    EXPECT_EQ(tail.getReadPosition(), 0u);

    // A folder in its place opens but cannot be read: the position stays.
    ASSERT_EQ(::mkdir(path.utf8_str(), 0755), 0);
    tail.Notify();
    tail.Notify();
    EXPECT_EQ(tail.getReadPosition(), 0u);
    ASSERT_EQ(::rmdir(path.utf8_str()), 0);

    append(tailJoin({kTailWord256, kTailWord500}), 1000);
    tail.Notify();
    settle();
    EXPECT_EQ(sink.frames, (std::vector<std::pair<int, int>>{{1, 256}, {1, 500}}));
    EXPECT_EQ(tail.getReadPosition(), fileSize());
    EXPECT_EQ(captured.count(kNewData), 0u) << "the first read of the file";

    // Replaced by a shorter file: only what lies beyond the old position is read.
    const uint64_t before = tail.getReadPosition();
    // The old file left the position at 12. The new one holds 6 bytes, so nothing lies past it.
    // After two more frames it holds 18, and bytes 12 to 17 are the word-500 frame alone.
    ASSERT_EQ(::unlink(path.utf8_str()), 0);
    append(kTailWord1000, 1100);
    tail.Notify();
    EXPECT_EQ(tail.getReadPosition(), before);
    append(tailJoin({kTailWord1000, kTailWord500}), 1200);
    tail.Notify();
    settle();
    EXPECT_EQ(sink.frames.size(), 3u);
    EXPECT_EQ(sink.frames.back(), std::make_pair(1, 500));
}

TEST_F(TriggerLogTailTest, AReadErrorEndsTheLookWithoutMovingOn)
{
    // Opens and seeks like any file, but reading at offset 0 fails.
    TriggerLogTail tail("/proc/self/mem", &sink);
    tail.stop();
    // Three looks, so that an error in one is seen not to shift the position for the next.
    for (int i = 0; i < 3; ++i)
        tail.Notify();
    settle();
    EXPECT_EQ(tail.getReadPosition(), 0u);
    EXPECT_TRUE(sink.frames.empty());
    EXPECT_EQ(captured.count(kNewData), 0u) << "no read ever succeeded, so every look is a first one";
}

TEST_F(TriggerLogTailTest, TheTimerLooksByItselfUntilStopped)
{
    append(kTailWord256, 1000);
    TriggerLogTail tail(path, &sink);
    EXPECT_TRUE(tail.IsRunning());
    EXPECT_EQ(tail.GetInterval(), 200);
    EXPECT_FALSE(tail.IsOneShot());
    EXPECT_TRUE(EventPump::until([&] { return sink.frames.size() == 1; }, 3000));

    tail.stop();
    EXPECT_FALSE(tail.IsRunning());
    append(kTailWord500, 1010);
    // Longer than two timer intervals of 200 ms, so a timer still running would have picked the
    // frame up.
    EventPump::forMs(500);
    EXPECT_EQ(sink.frames.size(), 1u);
    tail.start();
    EXPECT_TRUE(EventPump::until([&] { return sink.frames.size() == 2; }, 3000));
}

TEST(TriggerLogEvtTest, AnEcuLogPostsFramesUntilItsTargetIsForgotten)
{
    FrameSink sink;
    TriggerLogK5 log(&sink);
    EXPECT_EQ(log.getEventTarget(), &sink);
    // Fed byte by byte, the word-256 frame behind the bad pair is lost with it, so word 256
    // arrives once, not twice.
    feedBytes(log, tailJoin({kTailWord256, kTailBadPair, kTailType64}));
    EventPump::forMs(30);
    EXPECT_EQ(sink.frames, (std::vector<std::pair<int, int>>{{1, 256}, {64, 7}}));
    // A frame with a bad escape pair is dropped uncounted.
    EXPECT_EQ(log.m_frameCounts, (std::map<int, int>{{1, 1}, {64, 1}}));

    log.notify(0);
    EXPECT_EQ(log.getEventTarget(), nullptr);
    feedBytes(log, kTailWord500);
    EventPump::forMs(30);
    EXPECT_EQ(sink.frames.size(), 2u);
    EXPECT_EQ(log.m_frameCounts.at(1), 2) << "still decoded and counted";
}

TEST(TriggerLogEvtTest, ResetDropsTheFrameBeingCollected)
{
    FrameSink sink;
    TriggerLogEvt log(&sink);
    feedBytes(log, TailBytes(kTailType2.begin(), kTailType2.begin() + 5));
    EXPECT_EQ(log.getFrameBytes().size(), 5u);
    // Set by hand, as no frame has been completed yet, so that reset has a count to clear.
    log.m_frameCounts[1] = 9;
    log.reset();
    EXPECT_TRUE(log.getFrameBytes().empty());
    EXPECT_TRUE(log.m_frameCounts.empty());
    // The rest alone is no frame.
    feedBytes(log, TailBytes(kTailType2.begin() + 5, kTailType2.end()));
    // The leftover 0x3C, 0x02, 0x8D, 0x5D is four bytes before its end byte. That is too short for
    // type 2, so it counts as 258, and this next frame decodes normally.
    feedBytes(log, kTailWord1000);
    EventPump::forMs(30);
    EXPECT_EQ(sink.frames, (std::vector<std::pair<int, int>>{{1, 1000}}));
    EXPECT_EQ(log.m_frameCounts, (std::map<int, int>{{1, 1}, {258, 1}}));
}
