/*
 * Checks WAV loading and playback without a sound card. The helpers at the top build WAV files
 * byte by byte in memory, so that a test can spoil one header field at a time, and imageOf() turns
 * such bytes into the WavImage that the tests read or hand to a WavPlayer. The player talks to a
 * FakeAudioBackend: pull() plays the part of the card asking for frames, and the backend's state
 * tells what was opened and what is still open.
 */
#include "tuning/sparktest/WavImage.h"
#include "tuning/sparktest/WavPlayer.h"

#include "support/FakeAudioBackend.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <wx/log.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Low byte first, as RIFF files store numbers, whatever the byte order of the machine: 44100
// (0xAC44) becomes 44 AC.
void put16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t value)
{
    put16(out, uint16_t(value));
    put16(out, uint16_t(value >> 16));
}
// Copies exactly four characters and leaves out the terminating zero, so the name must not be
// shorter than that.
void tag(std::vector<uint8_t>& out, const char* name)
{
    out.insert(out.end(), name, name + 4);
}

// The defaults describe a file that loads; a test changes just the field it is about.
struct Format
{
    uint16_t format = 1;
    uint16_t channels = 2;
    uint32_t rate = 44100;
    uint16_t bits = 16;
};

// A WAV file of the samples given, with chunks put before the data as wanted.
std::vector<uint8_t> wavFile(const std::vector<int16_t>& samples, Format f = Format(),
                             const std::vector<uint8_t>& before = {}, long dataLength = -1)
{
    // The body is built first because the RIFF length in front of it counts everything that
    // follows, the WAVE tag included.
    std::vector<uint8_t> body;
    tag(body, "WAVE");
    tag(body, "fmt ");
    put32(body, 16);
    put16(body, f.format);
    put16(body, f.channels);
    put32(body, f.rate);
    // Byte rate and frame size are reckoned for two-byte samples whatever bits says, so the 8 bit
    // case differs from a good file in that one field.
    put32(body, f.rate * f.channels * 2);
    put16(body, uint16_t(f.channels * 2));
    put16(body, f.bits);
    body.insert(body.end(), before.begin(), before.end());
    tag(body, "data");
    // A negative dataLength writes the true size; any other value is written as given and may
    // disagree with the samples that follow.
    put32(body, dataLength < 0 ? uint32_t(samples.size() * 2) : uint32_t(dataLength));
    for (int16_t s : samples)
        put16(body, uint16_t(s));
    std::vector<uint8_t> out;
    tag(out, "RIFF");
    put32(out, uint32_t(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

std::shared_ptr<WavImage> imageOf(const std::vector<uint8_t>& bytes)
{
    auto image = std::make_shared<WavImage>();
    // A function that returns a value cannot use ASSERT, so after a failed load the test goes on
    // with the image that did not load.
    EXPECT_TRUE(image->load(bytes.data(), bytes.size())) << image->error();
    return image;
}

class WavPlayerTest : public ::testing::Test
{
protected:
    WavPlayerTest() { backend.setDevices({FakeAudioBackend::device("Speakers", 0, 2)}, 0, -1); }

    FakeAudioBackend backend;
};
}

TEST(WavImageTest, ReadsStereoMonoAndOddChunksAndRefusesWhatNoCardPlays)
{
    // Stereo as stored; mono given to both channels; a padded odd chunk before the data is
    // stepped over; a data length past the end plays what is there.
    const std::vector<int16_t> stereo = {1, -1, 2, -2, 3, -3};
    std::shared_ptr<WavImage> image = imageOf(wavFile(stereo));
    EXPECT_EQ(3u, image->frames());
    EXPECT_EQ(2, image->channels());
    EXPECT_EQ(44100, image->sampleRate());
    std::vector<int16_t> out(6);
    image->copyStereo(0, 3, out.data());
    EXPECT_EQ(stereo, out);

    Format mono;
    mono.channels = 1;
    mono.rate = 8000;
    image = imageOf(wavFile({7, -8, 9}, mono));
    out.assign(6, 0);
    image->copyStereo(0, 3, out.data());
    EXPECT_EQ((std::vector<int16_t>{7, 7, -8, -8, 9, 9}), out);

    std::vector<uint8_t> list;
    tag(list, "LIST");
    put32(list, 3);
    // The length says 3 but 4 bytes follow, as RIFF pads chunks to an even size. If the pad were
    // not stepped over, the next chunk would be read one byte too early.
    list.insert(list.end(), {'a', 'b', 'c', 0});
    EXPECT_EQ(3u, imageOf(wavFile(stereo, Format(), list))->frames());
    // Five samples are 10 bytes, though the header claims 1000: that makes two stereo frames of 4
    // bytes, and the half frame left over is dropped.
    EXPECT_EQ(2u, imageOf(wavFile({1, 2, 3, 4, 5}, Format(), {}, 1000))->frames());

    struct Refused
    {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    Format eightBit;
    eightBit.bits = 8;
    Format compressed;
    compressed.format = 3;
    Format surround;
    surround.channels = 6;
    Format slow;
    slow.rate = 10;
    std::vector<uint8_t> noData = wavFile({1, 2});
    // Cut after the 12-byte RIFF header, the 8-byte chunk header and the 16 bytes of format, right
    // before the data tag.
    noData.resize(12 + 8 + 16);
    std::vector<uint8_t> dataFirst;
    tag(dataFirst, "RIFF");
    put32(dataFirst, 16);
    tag(dataFirst, "WAVE");
    tag(dataFirst, "data");
    put32(dataFirst, 4);
    put32(dataFirst, 0);
    const Refused refused[] = {
        {"empty", {}, "not a RIFF/WAVE file"},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "not a RIFF/WAVE file"},
        {"8 bit", wavFile({1, 2}, eightBit), "not 16-bit PCM"},
        {"float", wavFile({1, 2}, compressed), "not 16-bit PCM"},
        {"6 channels", wavFile({1, 2}, surround), "neither mono nor stereo"},
        {"10 Hz", wavFile({1, 2}, slow), "sample rate out of range"},
        {"no samples", wavFile({}), "no samples"},
        {"half a frame", wavFile({1}), "no samples"},
        {"no data chunk", noData, "no data chunk"},
        {"data before format", dataFirst, "data before the format"},
    };
    for (const Refused& r : refused)
    {
        WavImage bad;
        EXPECT_FALSE(bad.load(r.bytes.data(), r.bytes.size())) << r.what;
        EXPECT_FALSE(bad.isOk()) << r.what;
        EXPECT_EQ(r.reason, bad.error()) << r.what;
        EXPECT_TRUE(bad.bytes().empty()) << r.what;
    }
}

TEST_F(WavPlayerTest, OnceEndsWithSilenceAndLoopWrapsAroundOnTheDefaultOutput)
{
    Format rate;
    rate.rate = 48000;
    std::shared_ptr<WavImage> image = imageOf(wavFile({1, 2, 3, 4, 5, 6}, rate));
    WavPlayer player(&backend);
    ASSERT_TRUE(player.play(image, false));
    ASSERT_EQ(1u, backend.state->opened.size());
    EXPECT_EQ(48000, backend.state->opened[0].sampleRate);
    EXPECT_EQ(2, backend.state->opened[0].outputChannels);
    EXPECT_EQ(0, backend.state->opened[0].inputChannels);
    EXPECT_EQ(-1, backend.state->opened[0].outputDevice);
    EXPECT_EQ(1, backend.state->scopesOpen);
    EXPECT_TRUE(player.isPlaying());
    EXPECT_EQ((std::vector<int16_t>{1, 2, 3, 4}), backend.pull(2));
    EXPECT_TRUE(player.isPlaying());
    // One frame is left for the three asked for; the other two are filled with silence, and
    // playing ends within this same pull.
    EXPECT_EQ((std::vector<int16_t>{5, 6, 0, 0, 0, 0}), backend.pull(3));
    EXPECT_FALSE(player.isPlaying());

    // Starting another ends the one before: one stream at a time.
    ASSERT_TRUE(player.play(image, true));
    EXPECT_EQ(2u, backend.state->opened.size());
    EXPECT_EQ(1, backend.state->scopesOpen);
    // Seven frames are two rounds of three and one more, so the next pull has to start at the
    // second frame: the position is kept between pulls.
    EXPECT_EQ((std::vector<int16_t>{1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6, 1, 2}), backend.pull(7));
    EXPECT_EQ((std::vector<int16_t>{3, 4, 5, 6}), backend.pull(2));
    EXPECT_TRUE(player.isPlaying());
    EXPECT_TRUE(player.isLooping());

    player.stop();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_FALSE(backend.state->open);
    EXPECT_EQ(0, backend.state->scopesOpen);
    EXPECT_EQ(nullptr, player.playing());
    // Stopping again when nothing plays must do no harm.
    player.stop();
}

TEST_F(WavPlayerTest, ALibraryRefusalIsLoggedAndLeavesNothingOpen)
{
    std::shared_ptr<WavImage> image = imageOf(wavFile({1, 2}));
    struct Case
    {
        FakeAudioBackend::Step step;
        FakeAudioBackend::Failure failure;
        const char* logged;
    };
    const Case cases[] = {
        {FakeAudioBackend::Step::Open, FakeAudioBackend::Failure::Library,
         "WavPlayer::play(): Portaudio exception: Invalid device"},
        {FakeAudioBackend::Step::Start, FakeAudioBackend::Failure::Generic,
         "WavPlayer::play(): Generic exception: out of luck"},
        {FakeAudioBackend::Step::Start, FakeAudioBackend::Failure::Unknown, "WavPlayer::play(): Unknown exception!"},
    };
    // A refusal at Start comes when the stream is already open, so play() has to close it and give
    // up its scope, and end in the same state as after a refusal at Open.
    for (const Case& c : cases)
    {
        backend.state->failAt = c.step;
        backend.state->failure = c.failure;
        // Fresh in each round, so that the count cannot include a message of an earlier one.
        LogCapture log;
        WavPlayer player(&backend);
        EXPECT_FALSE(player.play(image, true)) << c.logged;
        wxLog::FlushActive();
        EXPECT_EQ(1u, log.countContaining(c.logged)) << c.logged;
        EXPECT_FALSE(player.isPlaying());
        EXPECT_FALSE(backend.state->open);
        EXPECT_EQ(0, backend.state->scopesOpen);
    }
    // An empty image is not played at all.
    backend.state->failAt = FakeAudioBackend::Step::None;
    // With the failure switched off, a false from play() is due to the image alone.
    WavPlayer player(&backend);
    EXPECT_FALSE(player.play(std::make_shared<WavImage>(), false));
    EXPECT_FALSE(player.play(nullptr, false));
    // One scope for each of the three refusals above and none for these two calls: the image is
    // checked before a scope is opened.
    EXPECT_EQ(3, backend.state->scopesEver);
}
