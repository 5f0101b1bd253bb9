#pragma once

#include "foundation/common/ProcessBase.h"

#include "ecu/eculink/VORUPacket.h"

#include <atomic>

class QuorLogReader;
class wxEvtHandler;

// Replays a binary log file with fixed pauses: 80 ms after a real-time frame, 10 ms after
// anything else. A read failure other than the end rewinds the file once; failing again
// right after the rewind ends the run, so an unreadable file is not retried for ever.
class ThreadControllerQuorlog : public ProcessBase
{
public:
    static constexpr int kPauseFrameMs = 80;
    static constexpr int kPauseOtherMs = 10;

    // Neither is owned.
    ThreadControllerQuorlog(QuorLogReader* reader, wxEvtHandler* target);
    ~ThreadControllerQuorlog() override;

    bool process() override;
    void reset() override { m_justRewound = false; }
    void finished() override {}

    void postPacket(const VORUPacket& packet, int source);

    // What the last pass slept, -1 before any.
    int getLastPause() const { return m_lastPause.load(); }

private:
    QuorLogReader* m_reader;
    wxEvtHandler* m_target;
    VORUPacket m_packet;
    bool m_justRewound = false;
    std::atomic<int> m_lastPause{-1};
};
