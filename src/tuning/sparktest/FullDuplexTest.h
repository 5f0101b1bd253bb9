#pragma once

#include "foundation/platform/AudioStream.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include <wx/string.h>

class RingBuffer;
class SyncObj;

// Lists the sound devices into the program log, and captures the default input device into
// a ring of sound blocks for the spark tester's analysis. The capture blocks its caller for
// about 90 s, so it runs on a worker thread; it ends early when asked to.
class FullDuplexTest
{
public:
    static constexpr unsigned kFramesPerBlock = 1024;
    static constexpr int kBytesPerBlock = kFramesPerBlock * 4;
    static constexpr int kSampleRate = 96000;
    // About 90 s of sound at the capture's rate.
    static constexpr int kPasses = 8437;
    static constexpr int kFullRingSleepMs = 1000;

    // Neither the ring nor the conditions are owned; the conditions may be null. Without a
    // backend the sound card is used through PortAudio; a given one is not owned.
    FullDuplexTest(RingBuffer* ring, int number, SyncObj* sync, AudioBackend* backend = nullptr);
    virtual ~FullDuplexTest();

    FullDuplexTest(const FullDuplexTest&) = delete;
    FullDuplexTest& operator=(const FullDuplexTest&) = delete;

    void prepare();
    // Logs the devices and returns their "index name" lines; empty when the library fails
    // (an error box says why) or has none.
    std::vector<wxString> listDevices();
    // Keeps the sound library initialised until the object goes.
    void initAudio();
    // A modal "Error" box; from a worker thread it is shown on the GUI thread.
    void showError(const char* text);
    // Means of the left and the right samples of stereo frames; 0 and 0 for no frames.
    void computeMeans(const int16_t* frames, int count);
    void fullDuplexTest();
    // Whether the library has a default input device; a failing library has none.
    bool hasCaptureDevice();
    // Whether the library lists any device at all; true when the library fails to say.
    bool hasAnyDevice();
    // From any thread: the capture ends at its next pass or sleep.
    void requestStop() { m_stopRequested = true; }

    int getLeftMean() const { return m_leftMean; }
    int getRightMean() const { return m_rightMean; }
    int getNumber() const { return m_number; }
    // Blocks the capture wrote into the ring so far.
    unsigned getBlocksWritten() const { return m_blocksWritten.load(); }

private:
    void capture();
    // False when a stop came during the sleep.
    bool sleepUnlessStopped(int ms);

    int m_leftMean = 0;
    int m_rightMean = 0;
    RingBuffer* m_ringBuffer;
    int m_number;
    SyncObj* m_syncObj;
    std::unique_ptr<AudioBackend> m_ownBackend;
    AudioBackend* m_backend;
    std::unique_ptr<AudioBackend::Scope> m_initialised;
    std::atomic<bool> m_stopRequested{false};
    std::atomic<unsigned> m_blocksWritten{0};
};
