#pragma once

#include "foundation/common/DoubleArray.h"
#include "foundation/common/ObserverBase.h"
#include "foundation/config/FirmwareInfo.h"
#include "ecu/triggerframes/TriggerFrame.h"

#include <wx/dynarray.h>
#include <wx/string.h>

#include <cstddef>
#include <map>
#include <memory>
#include <vector>

typedef std::vector<std::unique_ptr<TriggerFrame>> TriggerFrameArray;

// One trigger log in memory: the raw stream as received or read (escapes and frame ends
// included), the frames decoded from it, the event times per event type in milliseconds, how
// often each decode result came up, and who made the log. The graph, the results window and
// the manager read the members directly.
class TriggerLog : public ObserverBase
{
public:
    TriggerLog();
    ~TriggerLog() override;
    TriggerLog(const TriggerLog&) = delete;
    TriggerLog& operator=(const TriggerLog&) = delete;

    // Empties bytes, frames, times and counts; the identity stays.
    virtual void reset();

    void setFirmwareInfo(const FirmwareInfo& info);
    void getHeaderInfo(wxString& version, wxString& creationTime, wxString& serialNumber) const;

    // Cuts the stream at its end bytes, decodes every frame, counts every result but that of
    // an empty frame, and appends the frames that decoded to a type. Bytes after the last end
    // byte are an unfinished frame and stay undecoded.
    void fillTRDataArray(const wxArrayInt& bytes, TriggerFrameArray& frames);
    // Decodes m_rawBytes into m_frames, then turns the frames into event times, unwrapping the
    // 16-bit tick counter over this whole pass.
    void decode();
    // Empty for a type with no events; the map is left alone.
    const DoubleArray& getEventTimes(int eventType) const;

    // The bytes of frame index: after the previous end (from 0 for the first) up to its own end.
    static wxArrayInt frameBytes(const wxArrayInt& bytes, const wxArrayInt& ends, size_t index);
    // The one decoder of a frame: the escaped bytes [begin, end) of the stream, unescaped on
    // their own (an escape before the end byte and a bad pair give nothing), into frame.
    // Returns what TriggerFrame::addFrame returns; badPairs gets the bad escape pairs seen.
    // scratch only saves an allocation per frame.
    static unsigned decodeFrame(const int* begin, const int* end, TriggerFrame& frame, wxArrayInt& scratch,
                                int* badPairs = nullptr);
    // Counts a decode result as m_frameCounts does: every result but an empty frame.
    void countResult(unsigned result);

    wxArrayInt m_rawBytes;
    TriggerFrameArray m_frames;
    TriggerTimeMap m_eventTimes;
    std::map<int, int> m_frameCounts;
    wxString m_firmwareVersion;
    wxString m_creationTime;
    wxString m_serialNumber;
    FirmwareInfo m_firmwareInfo;
};
