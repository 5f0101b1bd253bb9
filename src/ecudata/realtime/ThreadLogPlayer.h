#pragma once

#include "foundation/common/ProcessBase.h"

#include <atomic>
#include <cstdint>

class LogHistoryMgr;
class VORUPacket;
class wxEvtHandler;

// Replays the records of a log history at their recorded pace as if they had just come from
// the ECU: one record a pass, posted to the input handler; the end of playback is posted to
// the status handler as "SET_STOPPED". The owner writes speed, repeat, seek and history from
// the GUI thread while the worker runs, so each is a single atomic word read once a pass.
class ThreadLogPlayer : public ProcessBase
{
public:
    static constexpr int kPauseOtherFrameMs = 80;
    static constexpr int kPauseOtherRecordMs = 5;
    static constexpr int kPriority = 50;
    static constexpr int kSleepSliceMs = 10;
    static constexpr const char* kStoppedText = "SET_STOPPED";

    // Handlers and history are not owned; the input handler may be null.
    ThreadLogPlayer(wxEvtHandler* statusHandler, LogHistoryMgr* history, wxEvtHandler* inputHandler);
    ~ThreadLogPlayer() override;

    bool process() override;
    void stop() override;
    void reset() override;
    void finished() override;

    // The n-th real-time record; returns the history's answer (-1: none, play from 0).
    int seek(int n);
    // 1, 2 or 4; anything else is 1.
    void setSpeed(uint8_t speed);
    uint8_t getSpeed() const { return m_speed.load(); }
    void setLogHistory(LogHistoryMgr* history);
    // The live-data manager's push throttle: no frame is paced faster than that.
    void setMinRefreshInterval(int milliseconds) { m_minRefreshInterval = milliseconds; }

    void postPacket(const VORUPacket& packet, int index);

    // The pause after a record: frames of pages 1 to 3 at the recorded step, other frames at
    // 80 ms, each divided by the speed and never below the throttle; other records 5 ms.
    static int pauseAfter(const VORUPacket& packet, int recordedMs, int speed, int minRefreshInterval);

    unsigned getPosition() const { return m_position.load(); }
    bool isStarted() const { return m_started.load(); }
    // What the last pass slept, -1 before any.
    int getLastPause() const { return m_lastPause.load(); }

    std::atomic<uint8_t> m_speed{1};
    std::atomic<bool> m_repeat{false};

private:
    void postStopped();

    std::atomic<LogHistoryMgr*> m_history;
    wxEvtHandler* m_inputHandler;
    wxEvtHandler* m_statusHandler;
    std::atomic<bool> m_started{false};
    std::atomic<unsigned> m_position{0};
    std::atomic<unsigned> m_recordCount{0};
    std::atomic<int> m_minRefreshInterval{0};
    std::atomic<int> m_lastPause{-1};
    std::atomic<bool> m_stopRequested{false};
};
