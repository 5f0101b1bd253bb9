/*
 * Turns a raw byte stream into decoded frames and then into event times. decode() drives it:
 * fillTRDataArray() cuts the stream at the end bytes and passes each piece through decodeFrame()
 * and countResult(), after which the kept frames add their times to m_eventTimes. Frames and
 * counts are added to what is already there, so reset() has to come before a stream is decoded
 * again.
 */
#include "viewers/triggerlog/TriggerLog.h"

#include "foundation/common/Logger.h"
#include "ecu/eculink/EscapedCrcFrame.h"
#include "ecu/eculink/Unescaper.h"

#include <algorithm>
#include <cstdint>

namespace
{
// Lets getEventTimes() return a reference for an unknown type without inserting an entry into the
// map.
const DoubleArray kNoEventTimes;
}

TriggerLog::TriggerLog()
{
    TriggerLog::reset();
}

TriggerLog::~TriggerLog() = default;

void TriggerLog::reset()
{
    m_rawBytes.Clear();
    m_frames.clear();
    m_eventTimes.clear();
    m_frameCounts.clear();
}

void TriggerLog::setFirmwareInfo(const FirmwareInfo& info)
{
    m_firmwareInfo = info;
    m_firmwareVersion = info.getVersionString();
    m_serialNumber = info.getSerialNumber();
}

void TriggerLog::getHeaderInfo(wxString& version, wxString& creationTime, wxString& serialNumber) const
{
    version = m_firmwareVersion;
    creationTime = m_creationTime;
    serialNumber = m_serialNumber;
}

unsigned TriggerLog::decodeFrame(const int* begin, const int* end, TriggerFrame& frame, wxArrayInt& scratch,
                                 int* badPairs)
{
    // A new unescaper per frame keeps an escape left open at the end of one frame from changing
    // the first byte of the next.
    Unescaper unescaper;
    scratch.Empty();
    for (const int* at = begin; at < end; ++at)
    {
        uint8_t byte = 0;
        if (unescaper.parse(static_cast<uint8_t>(*at), byte))
            scratch.Add(byte);
    }
    if (badPairs)
        *badPairs = unescaper.m_errorCount;
    return frame.addFrame(scratch);
}

void TriggerLog::countResult(unsigned result)
{
    if (result != TriggerFrame::RESULT_EMPTY)
        ++m_frameCounts[static_cast<int>(result)];
}

wxArrayInt TriggerLog::frameBytes(const wxArrayInt& bytes, const wxArrayInt& ends, size_t index)
{
    wxArrayInt frame;
    if (index >= ends.size())
        return frame;
    const size_t size = bytes.size();
    // With ends 4 and 9, frame 1 starts at 5 and stops before 9, so neither end byte is part of
    // it.
    size_t start = index == 0 ? 0 : static_cast<size_t>(ends[index - 1]) + 1;
    if (start >= size)
        start = size == 0 ? 0 : size - 1;
    const size_t stop = std::min(static_cast<size_t>(ends[index]), size);
    for (size_t i = start; i < stop; ++i)
        frame.Add(bytes[i]);
    return frame;
}

void TriggerLog::fillTRDataArray(const wxArrayInt& bytes, TriggerFrameArray& frames)
{
    // One pass over the stream: the escapes counted over the whole of it, and the frame ends.
    Unescaper whole;
    // The pass over the whole stream supplies only the escape count for the log messages; the
    // frames' bytes are unescaped again, piece by piece.
    std::vector<size_t> ends;
    const size_t size = bytes.size();
    for (size_t i = 0; i < size; ++i)
    {
        uint8_t ignored = 0;
        whole.parse(static_cast<uint8_t>(bytes[i]), ignored);
        if ((bytes[i] & 0xFF) == EscapedCrcFrame::kEnd)
            ends.push_back(i);
    }
    if (whole.m_escapedCount == 0)
        Logger::logMessage(0, "TriggerLog::fillTRDataArray() unescape UNKNOWN!");
    if (ends.empty())
    {
        Logger::logMessage(0, "TriggerLog::fillTRDataArray() unescape OK!: %i", whole.m_escapedCount);
        return;
    }

    const int* data = &bytes[0];
    wxArrayInt scratch;
    size_t start = 0;
    for (size_t end : ends)
    {
        auto frame = std::make_unique<TriggerFrame>();
        const unsigned result = decodeFrame(data + start, data + end, *frame, scratch);
        countResult(result);
        // A result above 255 is no frame type: it has been counted, but the frame is freed here.
        if (result <= 255)
            frames.push_back(std::move(frame));
        start = end + 1;
    }
    Logger::logMessage(0, "TriggerLog::fillTriggerData() END");
}

void TriggerLog::decode()
{
    fillTRDataArray(m_rawBytes, m_frames);
    // Both values live across the loop because each frame continues the tick unwrapping where the
    // previous one left off; the frames must therefore stay in stream order.
    int64_t base = 0;
    int64_t maximum = 0;
    for (const std::unique_ptr<TriggerFrame>& frame : m_frames)
        frame->appendTimes(m_eventTimes, base, maximum);
}

const DoubleArray& TriggerLog::getEventTimes(int eventType) const
{
    const auto it = m_eventTimes.find(eventType);
    return it == m_eventTimes.end() ? kNoEventTimes : it->second;
}
