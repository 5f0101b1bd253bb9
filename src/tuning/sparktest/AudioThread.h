#pragma once

#include "tuning/sparktest/FullDuplexTest.h"

#include <wx/thread.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

class AudioBackend;
class RingBuffer;
class SyncObj;

// The spark tester's audio worker. It idles until its run flag is set, then captures the
// default input device into the tester's ring (when there is one) and idles again. Joinable:
// its owner asks it to end and waits for it before the ring and the conditions go.
class AudioThread : public wxThread
{
public:
    static constexpr int kIdleMs = 400;

    // Neither the ring nor the conditions are owned. Without a backend the sound card is
    // used through PortAudio; a given one is not owned.
    AudioThread(RingBuffer* ring, SyncObj* sync, AudioBackend* backend = nullptr);
    ~AudioThread() override;

    void setRunFlag(bool run);
    void setMode(int mode);
    void resetRunFlag(int number);
    // From any thread; the body returns within one idle step or one captured block.
    void requestEnd();

    bool getRunFlag() const { return m_runFlag.load(); }
    int getMode() const { return m_mode.load(); }
    int getNumber() const { return m_number.load(); }
    // Idle steps and captures so far.
    unsigned getIdleSteps() const { return m_idleSteps.load(); }
    unsigned getCaptures() const { return m_captures.load(); }
    const FullDuplexTest& getCapture() const { return m_capture; }

protected:
    ExitCode Entry() override;

private:
    void runCapture();

    std::atomic<int> m_number{0};
    std::atomic<bool> m_runFlag{false};
    std::atomic<int> m_mode{0};
    FullDuplexTest m_capture;
    std::mutex m_wakeMutex;
    std::condition_variable m_wake;
    bool m_endRequested = false;
    std::atomic<unsigned> m_idleSteps{0};
    std::atomic<unsigned> m_captures{0};
};
