/*
 * Checks the export of trigger times in milliseconds as 16-bit stereo sound at 44100 frames per
 * second, the first list on channel one and the second on channel two. The tests build an exporter
 * from two lists, save into a temporary folder and take the result apart again, byte by byte with
 * the helpers here and through Python's wave module as an independent reader. A recorder attached
 * as observer collects the progress values, which end with 100 after failures as well. The
 * remaining tests cover the choice between WAV and raw, failed and oversized exports, and file
 * permissions.
 */
#include "viewers/triggerlog/TriggerLogSaveAudio.h"

#include "foundation/common/ObserverBase.h"

#include "support/CommandOutput.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filefn.h>

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
DoubleArray audioTimes(std::initializer_list<double> list)
{
    DoubleArray times;
    for (double t : list)
        times.Add(t);
    return times;
}

// A file that cannot be opened gives an empty vector, which the size checks in the tests then
// catch.
std::vector<uint8_t> bytesOf(const wxString& path)
{
    std::vector<uint8_t> bytes;
    FILE* in = std::fopen(path.utf8_str(), "rb");
    if (!in)
        return bytes;
    // An int, so that a byte of 0xFF stays distinct from EOF.
    int c = 0;
    while ((c = std::fgetc(in)) != EOF)
        bytes.push_back(static_cast<uint8_t>(c));
    std::fclose(in);
    return bytes;
}

// The caller must make sure that four bytes exist from at on. The top byte is widened to unsigned
// first, since shifting it as an int could reach the sign bit.
uint32_t little32(const std::vector<uint8_t>& b, size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// The frames as (first, second) channel samples, from offset on.
std::vector<std::pair<int, int>> framesOf(const std::vector<uint8_t>& b, size_t offset)
{
    std::vector<std::pair<int, int>> frames;
    // Four bytes make a frame, and an incomplete one at the end is dropped. The cast to int16_t
    // restores the sign: bytes 0x01 0x80 form 0x8001, which is -32767.
    for (size_t at = offset; at + 3 < b.size(); at += 4)
        frames.emplace_back(static_cast<int16_t>(b[at] | (b[at + 1] << 8)),
                            static_cast<int16_t>(b[at + 2] | (b[at + 3] << 8)));
    return frames;
}

// Python's own WAV reader: channels, sample width, rate, frame count.
std::string pythonWave(const wxString& path)
{
    // Error output is merged in, so a file that Python rejects shows its message in the failed
    // comparison.
    return commandOutput("python3 -c \"import sys, wave; w = wave.open(sys.argv[1]); "
                         "print(w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getnframes())\" '" +
                         std::string(path.utf8_str()) + "' 2>&1");
}

// The using line keeps the other notify overloads of the base visible, which the override would
// otherwise hide.
class ProgressRecorder : public ObserverBase
{
public:
    using ObserverBase::notify;
    void notify(int value) override { values.push_back(value); }
    std::vector<int> values;
};

// 40 samples, about 0.9 ms: up to 32767 at index 9, through 0 at index 19, down to -32767 at index
// 29 and back to -1.
const std::array<int, 40> kPulse = {
    3276,   6553,   9830,   13106,  16383,  19660,  22936,  26213,  29490,  32767,  29491,  26214,  22937,  19661,
    16384,  13107,  9831,   6554,   3277,   0,      -3276,  -6553,  -9830,  -13106, -16383, -19660, -22936, -26213,
    -29490, -32767, -29492, -26215, -22938, -19662, -16385, -13108, -9832,  -6555,  -3278,  -1};

// Frames [from, from + length) of channel one carry the first length pulse samples.
void expectPulse(const std::vector<std::pair<int, int>>& frames, size_t from, size_t length)
{
    // A failed assertion leaves only this helper, and the calling test goes on. at() throws when a
    // pulse would run past the frames.
    for (size_t k = 0; k < length; ++k)
        ASSERT_EQ(frames.at(from + k).first, kPulse[k]) << "frame " << from + k;
}

class TriggerLogSaveAudioTest : public ::testing::Test
{
protected:
    TempDir dir;
    DoubleArray none;
};
} // namespace

TEST_F(TriggerLogSaveAudioTest, ThePulseIsOneTriangleCycle)
{
    const auto pulse = TriggerLogSaveAudio::makePulse(32767, -32768);
    for (size_t k = 0; k < kPulse.size(); ++k)
        EXPECT_EQ(pulse[k], kPulse[k]) << k;
}

TEST_F(TriggerLogSaveAudioTest, EmptyListsGiveOneRestFrame)
{
    TriggerLogSaveAudio audio(none, none);
    EXPECT_EQ(audio.getSampleCount(), 1);
    const wxString wav = dir.file("empty.wav");
    const wxString raw = dir.file("empty.raw");
    ASSERT_TRUE(audio.saveWav(wav));
    ASSERT_TRUE(audio.saveRaw(raw));

    const std::vector<uint8_t> header = bytesOf(wav);
    // 44 header bytes and one frame of 4 bytes.
    ASSERT_EQ(header.size(), 48u);
    const std::vector<uint8_t> expected = {'R', 'I', 'F', 'F', 40, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                                           16,  0,   0,   0,   1,  0, 2, 0, 0x44, 0xAC, 0, 0, 0x10, 0xB1, 2, 0,
                                           4,   0,   16,  0,   'd', 'a', 't', 'a', 4, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(header, expected);
    EXPECT_EQ(pythonWave(wav), "2 2 44100 1");
    EXPECT_EQ(bytesOf(raw), std::vector<uint8_t>(4, 0));
}

TEST_F(TriggerLogSaveAudioTest, PulsesStartAtTheirSampleAndEndWithTheLog)
{
    struct Case
    {
        const char* what;
        DoubleArray first;
        DoubleArray second;
        // Frames run up to the last event: 2 ms is 88.2 frames, so frames 0 to 88 exist, 89 in
        // all.
        int64_t frames;
        // Channel one: pulse starts and how much of each plays.
        std::vector<std::pair<size_t, size_t>> pulses;
    };
    Case cases[] = {
        {"one event at 0", audioTimes({0}), audioTimes({}), 1, {{0, 1}}},
        {"0, 1, 2 ms", audioTimes({0, 1, 2}), audioTimes({}), 89, {{0, 40}, {45, 40}}},
        {"0 and 0.5 ms cut the first", audioTimes({0, 0.5, 3}), audioTimes({}), 133, {{0, 23}, {23, 40}}},
    };
    for (Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TriggerLogSaveAudio audio(c.first, c.second);
        EXPECT_EQ(audio.getSampleCount(), c.frames);
        const wxString path = dir.file("out.wav");
        ASSERT_TRUE(audio.saveWav(path));
        const std::vector<uint8_t> bytes = bytesOf(path);
        ASSERT_EQ(bytes.size(), 44 + 4 * static_cast<size_t>(c.frames));
        // The size field at byte 4 leaves out the first 8 of the 44 header bytes, hence 36 plus
        // the data.
        EXPECT_EQ(little32(bytes, 4), 4 * c.frames + 36);
        EXPECT_EQ(little32(bytes, 40), 4 * c.frames);
        EXPECT_EQ(pythonWave(path), "2 2 44100 " + std::to_string(c.frames));
        const auto frames = framesOf(bytes, 44);
        // Marks the frames covered by a pulse, so that the loop below can demand silence in all
        // others.
        std::vector<bool> inPulse(frames.size(), false);
        for (const auto& [from, length] : c.pulses)
        {
            expectPulse(frames, from, length);
            for (size_t k = 0; k < length; ++k)
                inPulse[from + k] = true;
        }
        for (size_t i = 0; i < frames.size(); ++i)
        {
            if (!inPulse[i])
            {
                EXPECT_EQ(frames[i].first, 0) << "frame " << i;
            }
            EXPECT_EQ(frames[i].second, 0) << "frame " << i;
        }
    }
}

TEST_F(TriggerLogSaveAudioTest, TheSecondChannelRestsAfterItsLastPulse)
{
    const DoubleArray first = audioTimes({0, 5});
    const DoubleArray second = audioTimes({0.5});
    TriggerLogSaveAudio audio(first, second);
    const wxString path = dir.file("two.raw");
    ASSERT_TRUE(audio.saveRaw(path));
    const auto frames = framesOf(bytesOf(path), 0);
    ASSERT_EQ(frames.size(), static_cast<size_t>(audio.getSampleCount()));
    for (size_t i = 0; i < frames.size(); ++i)
    {
        // 0.5 ms starts at frame 23 and 40 samples end before 63. The first list keeps the log
        // running to 5 ms, so this pulse plays in full and silence must follow it.
        const bool pulse = i >= 23 && i < 63;
        EXPECT_EQ(frames[i].second, pulse ? kPulse[i - 23] : 0) << "frame " << i;
    }
}

TEST_F(TriggerLogSaveAudioTest, ProgressComesEvery1001FramesRisingThen100)
{
    const DoubleArray first = audioTimes({0, 100, 200, 299.5});
    TriggerLogSaveAudio audio(first, none);
    ProgressRecorder progress;
    audio.addObserver(&progress);
    ASSERT_TRUE(audio.saveRaw(dir.file("p.raw")));
    const int64_t frames = audio.getSampleCount();
    ASSERT_EQ(frames, 13208);
    // 13208 / 1001 gives 13 reports along the way, plus the closing 100.
    ASSERT_EQ(progress.values.size(), static_cast<size_t>(frames / 1001) + 1);
    EXPECT_EQ(progress.values.back(), 100);
    for (size_t i = 0; i + 1 < progress.values.size(); ++i)
    {
        // Frame 1000 + 1001 i was just written.
        const double t = static_cast<double>(1000 + 1001 * i) * (1000.0 / 44100.0);
        // The percentage is the time of the frame against the last event, truncated: frame 1000
        // lies at 22.68 ms, which is 7 percent of 299.5 ms.
        EXPECT_EQ(progress.values[i], static_cast<int>(t * 100 / 299.5)) << i;
        if (i > 0)
        {
            EXPECT_GE(progress.values[i], progress.values[i - 1]);
        }
        EXPECT_LT(progress.values[i], 100);
    }
}

TEST_F(TriggerLogSaveAudioTest, TheChosenNameDecidesTheKind)
{
    const DoubleArray first = audioTimes({0});
    struct Case
    {
        const char* chosen;
        const char* written;
        bool raw;
    } cases[] = {{"a.RAW", "a.RAW", true},
                 {"a.raw", "a.raw", true},
                 {"a.wav", "a.wav", false},
                 {"a.Wav", "a.Wav", false},
                 {"a", "a.WAV", false},
                 {"a.txt", "a.txt.WAV", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.chosen);
        // Starts as the opposite of the expected value, so a targetPath that left it untouched
        // would fail.
        bool raw = !c.raw;
        // The ending is matched without regard to case and kept as typed; any other name gets .WAV
        // appended, not swapped in.
        EXPECT_EQ(TriggerLogSaveAudio::targetPath(dir.file(c.chosen), raw), dir.file(c.written));
        EXPECT_EQ(raw, c.raw);

        TriggerLogSaveAudio audio(first, none);
        wxString written;
        ASSERT_TRUE(audio.save(dir.file(c.chosen), &written));
        EXPECT_EQ(written, dir.file(c.written));
        EXPECT_EQ(bytesOf(written).size(), c.raw ? 4u : 48u);
        // Clears the folder for the next case and fails if no file stands under the reported name.
        ASSERT_EQ(::unlink(written.utf8_str()), 0);
    }
}

TEST_F(TriggerLogSaveAudioTest, AFailedExportSaysSoKeepsTheOldFileAndEndsTheProgress)
{
    const DoubleArray first = audioTimes({0, 1});
    TriggerLogSaveAudio audio(first, none);
    ProgressRecorder progress;
    audio.addObserver(&progress);
    TempDir::writeText(dir.file("plain"), "x");
    // "plain" is a file, so no path below it can be created.
    EXPECT_FALSE(audio.saveWav(dir.file("plain/out.wav")));
    EXPECT_FALSE(audio.getError().empty());
    EXPECT_FALSE(audio.saveRaw(dir.file("no/such/out.raw")));
    // One closing 100 for each of the two failures, with nothing before it.
    EXPECT_EQ(progress.values, (std::vector<int>{100, 100}));

    // A name taken by a folder: the export cannot land and leaves no stray file.
    ASSERT_EQ(::mkdir(dir.file("taken.wav").utf8_str(), 0755), 0);
    EXPECT_FALSE(audio.saveWav(dir.file("taken.wav")));
    wxArrayString left;
    // GetAllFiles descends into folders and counts files, hidden ones included, but not the folder
    // "taken.wav" itself.
    EXPECT_EQ(wxDir::GetAllFiles(dir.path(), &left), 1u) << "only the plain file";
}

TEST_F(TriggerLogSaveAudioTest, ALogTooLongForTheHeaderIsRefused)
{
    // 2^27 frames last 3043.4 s.
    const DoubleArray longLog = audioTimes({0, 3044000.0});
    // 3044000 ms at 44.1 frames each is 134240400 frames, above 2^27 = 134217728. Both formats
    // must refuse it.
    TriggerLogSaveAudio audio(longLog, none);
    ProgressRecorder progress;
    audio.addObserver(&progress);
    EXPECT_FALSE(audio.saveWav(dir.file("long.wav")));
    EXPECT_FALSE(audio.saveRaw(dir.file("long.raw")));
    EXPECT_NE(audio.getError().find("too long"), wxString::npos);
    EXPECT_FALSE(wxFileExists(dir.file("long.wav")));
    EXPECT_EQ(progress.values, (std::vector<int>{100, 100}));

    const DoubleArray justFits = audioTimes({3043.0 * 1000});
    // 3043000 ms gives 134196300 frames, just below the limit. Only the count is asked for, as
    // saving would write over 500 MB.
    EXPECT_LT(TriggerLogSaveAudio(justFits, none).getSampleCount(), TriggerLogSaveAudio::kMaxSampleCount);
}

TEST_F(TriggerLogSaveAudioTest, ANewFileTakesTheUmask)
{
    // The umask belongs to the whole process. The result of the save is therefore kept and
    // asserted only after the old mask is back, since a failing ASSERT would return early.
    const mode_t old = ::umask(027);
    const DoubleArray first = audioTimes({0});
    TriggerLogSaveAudio audio(first, none);
    const bool saved = audio.saveWav(dir.file("masked.wav"));
    ::umask(old);
    ASSERT_TRUE(saved);
    struct stat st{};
    ASSERT_EQ(::stat(dir.file("masked.wav").utf8_str(), &st), 0);
    // 0666 without the bits of 027 is 0640.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}
