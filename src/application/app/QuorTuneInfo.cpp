/*
 * Keeps the counts of one realtime session and turns them into a text report. Packet types feed
 * the counters, which sit in a shared statistics object that can be swapped for one another owner
 * also fills; the report reads them against the time since the start.
 */
#include "application/app/QuorTuneInfo.h"

#include "ecu/eculink/Voru.h"

#include <wx/datetime.h>
#include <wx/longlong.h>
#include <wx/time.h>

QuorTuneInfo::QuorTuneInfo() : QuorTuneInfo(wxGetUTCTimeMillis().GetValue())
{
}

QuorTuneInfo::QuorTuneInfo(int64_t startMs) : m_startMs(startMs), m_counts(std::make_shared<RealtimeStatistics>())
{
}

void QuorTuneInfo::setStatistics(std::shared_ptr<RealtimeStatistics> statistics)
{
    // A null pointer is ignored, so the counters stay usable; counts gathered before a swap are
    // not carried over.
    if (statistics)
        m_counts = std::move(statistics);
}

void QuorTuneInfo::countPacket(int type)
{
    // Any other type is left uncounted.
    if (type == Voru::REALTIME)
        addRtPacket();
    else if (type == Voru::REALTIME_CRC_ERROR)
        addCrcError();
    else if (type == Voru::REALTIME_TIMEOUT)
        addTimeout();
}

int64_t QuorTuneInfo::getElapsedTime() const
{
    return wxGetUTCTimeMillis().GetValue() - m_startMs;
}

wxString QuorTuneInfo::getInfoText() const
{
    return getInfoText(getElapsedTime());
}

wxString QuorTuneInfo::getInfoText(int64_t elapsedMs) const
{
    // The wall clock can be set back; a negative span would become a huge unsigned number of
    // seconds below.
    if (elapsedMs < 0)
        elapsedMs = 0;
    // With no day field, hours run past 24: 50 hours print as 50:00:00.
    const wxTimeSpan elapsed = wxTimeSpan::Milliseconds(elapsedMs);
    const uint64_t seconds = static_cast<uint64_t>(elapsedMs) / 1000u;
    // Within the first second there is no whole second to divide by yet.
    // One reading of each count: the worker may add between two.
    const unsigned packets = getRtPackets();
    // Both divisions round down: 45 packets in 2500 ms give 45 / 2 = 22.
    const unsigned frequency = seconds == 0 ? 0u : static_cast<unsigned>(packets / seconds);
    wxString text = "Elapsed time: " + elapsed.Format("%H:%M:%S") + "\n";
    text += wxString::Format("Received RT packets: %d \n", static_cast<int>(packets));
    text += wxString::Format("Average update frequency: %d\n", static_cast<int>(frequency));
    text += wxString::Format("RT CRC errors: %d\n", static_cast<int>(getCrcErrors()));
    text += wxString::Format("RT timedout packets: %d\n", static_cast<int>(getTimeouts()));
    return text;
}
