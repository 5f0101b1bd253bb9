#pragma once

#include "ecu/ecuclients/RealtimeStatistics.h"

#include <wx/string.h>

#include <cstdint>
#include <memory>

// Connection statistics of the main window: the real-time packets, CRC errors and time-outs
// since it was built. The counts are those the run-time client keeps as it receives, so
// they can be read while the client's worker adds to them.
class QuorTuneInfo
{
public:
    QuorTuneInfo();
    // For a given start, in wall-clock milliseconds.
    explicit QuorTuneInfo(int64_t startMs);
    virtual ~QuorTuneInfo() = default;

    // Reads the counts of the device controller from now on; the start time stays.
    void setStatistics(std::shared_ptr<RealtimeStatistics> statistics);

    void addRtPacket() { m_counts->addPacket(); }
    void addCrcError() { m_counts->addCrcError(); }
    void addTimeout() { m_counts->addTimeout(); }
    // Counts the packet types 7, 150 and 144; any other changes nothing.
    void countPacket(int type);
    int64_t getElapsedTime() const;
    wxString getInfoText() const;
    // The text for an elapsed time, so it does not depend on the clock.
    wxString getInfoText(int64_t elapsedMs) const;

    unsigned getRtPackets() const { return m_counts->getPackets(); }
    unsigned getCrcErrors() const { return m_counts->getCrcErrors(); }
    unsigned getTimeouts() const { return m_counts->getTimeouts(); }

private:
    int64_t m_startMs;
    std::shared_ptr<RealtimeStatistics> m_counts;
};
