/*
 * Plays silence through the PortAudio backend into ALSA's null device, so a stream's whole life
 * can run where there is no sound card. A temporary ALSA configuration goes into the environment
 * before the backend is created, because the library finds its devices from it. The stream is then
 * opened, started, stopped and closed, while a callback outside the test's own control flow counts
 * buffers into atomics that the test thread polls. Where the configuration or the device is
 * missing the test is skipped, not failed.
 */
#include "foundation/platform/PortAudioBackend.h"

#include "foundation/platform/AudioError.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace
{
const char* const kSystemAlsaConf = "/usr/share/alsa/alsa.conf";

// ALSA's default device becomes its null device: a card that takes every frame.
class NullCardConfig
{
public:
    NullCardConfig()
    {
        if (access(kSystemAlsaConf, R_OK) != 0)
            return;
        // mkstemp replaces the X's in place, so this has to be a writable array and not a pointer
        // to a literal.
        char pattern[] = "/tmp/tb_alsa_XXXXXX";
        const int fd = mkstemp(pattern);
        if (fd < 0)
            return;
        close(fd);
        m_path = pattern;
        // The stream is a temporary: the file is flushed and closed at the end of this statement,
        // before its path is exported. The angle brackets include the system's configuration, and
        // the exclamation mark replaces its default device instead of merging with it.
        std::ofstream(m_path) << "<" << kSystemAlsaConf << ">\npcm.!default { type null }\n";
        setenv("ALSA_CONFIG_PATH", m_path.c_str(), 1);
        present = true;
    }
    ~NullCardConfig()
    {
        if (!m_path.empty())
            std::remove(m_path.c_str());
    }
    bool present = false;

private:
    std::string m_path;
};

// Written by the audio callback while the test thread reads it, hence the atomics.
struct Counter
{
    std::atomic<int> calls{0};
    std::atomic<unsigned long> frames{0};
};

int countingCallback(void* context, const void*, void* output, unsigned long frames)
{
    auto* counter = static_cast<Counter*>(context);
    // Two 16-bit samples a frame, for stereo: 1024 frames clear 2048 samples.
    std::fill_n(static_cast<int16_t*>(output), frames * 2, int16_t(0));
    counter->frames += frames;
    ++counter->calls;
    // Zero tells PortAudio to go on calling.
    return 0;
}
} // namespace

TEST(PortAudioBackendTest, NullDeviceIsListedAndPlaysThroughACallbackStream)
{
    NullCardConfig config;
    if (!config.present)
        GTEST_SKIP() << "no ALSA configuration at " << kSystemAlsaConf << ": no null device to open";
    PortAudioBackend backend;
    auto scope = backend.enter();
    const std::vector<AudioDeviceInfo> devices = backend.devices();
    const int output = backend.defaultOutputDevice();
    if (devices.empty() || output < 0)
        GTEST_SKIP() << "PortAudio lists no ALSA device here";

    ASSERT_LT(output, static_cast<int>(devices.size()));
    const AudioDeviceInfo& device = devices[output];
    EXPECT_EQ(device.index, output);
    EXPECT_TRUE(device.defaultOutput);
    EXPECT_FALSE(device.name.empty());
    EXPECT_GE(device.maxOutputChannels, 2);
    EXPECT_GT(device.defaultHighOutputLatency, 0.0);
    EXPECT_GE(device.defaultHighOutputLatency, device.defaultLowOutputLatency);

    auto stream = backend.createCallbackStream();
    ASSERT_NE(stream, nullptr);
    AudioStreamParameters parameters;
    parameters.outputDevice = output;
    parameters.outputLatency = device.defaultHighOutputLatency;
    ASSERT_TRUE(stream->isSupported(parameters));
    EXPECT_TRUE(stream->isStopped()) << "a closed stream counts as stopped";

    Counter counter;
    stream->open(parameters, &countingCallback, &counter);
    EXPECT_TRUE(stream->isOpen());
    EXPECT_TRUE(stream->isStopped());
    stream->start();
    EXPECT_FALSE(stream->isStopped());
    // The deadline turns a callback that is never called into a failed count below, not a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (counter.calls < 4 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Stopped and closed before the counts are read, and before the counter goes: it is declared
    // after the stream and so is destroyed first.
    stream->stop();
    stream->close();
    EXPECT_GE(counter.calls.load(), 4);
    EXPECT_EQ(counter.frames.load() % 1024, 0u) << "whole buffers of the asked size";
    EXPECT_FALSE(stream->isOpen());

    // A device the library does not have is its refusal, not a crash.
    AudioStreamParameters absent = parameters;
    absent.outputDevice = static_cast<int>(devices.size()) + 3;
    EXPECT_THROW(stream->isSupported(absent), AudioError);
}
