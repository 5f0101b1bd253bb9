#pragma once

#include <wx/string.h>

#include <cstdint>

// Connection statistics of the main window: the real-time packets, CRC errors and time-outs
// it has seen since it was built.
class QuorTuneInfo
{
public:
    QuorTuneInfo();
    // For a given start, in wall-clock milliseconds.
    explicit QuorTuneInfo(int64_t startMs);
    virtual ~QuorTuneInfo() = default;

    void addRtPacket() { ++m_rtPackets; }
    void addCrcError() { ++m_crcErrors; }
    void addTimeout() { ++m_timeouts; }
    // Counts the packet types 7, 150 and 144; any other changes nothing.
    void countPacket(int type);
    int64_t getElapsedTime() const;
    wxString getInfoText() const;
    // The text for an elapsed time, so it does not depend on the clock.
    wxString getInfoText(int64_t elapsedMs) const;

    unsigned getRtPackets() const { return m_rtPackets; }
    unsigned getCrcErrors() const { return m_crcErrors; }
    unsigned getTimeouts() const { return m_timeouts; }

private:
    int64_t m_startMs;
    unsigned m_rtPackets;
    unsigned m_crcErrors;
    unsigned m_timeouts;
};
