/*
 * Turns a live byte stream into posted trigger-log events: bytes gather up to the end byte, then
 * the frame is decoded, counted and posted, and the buffer starts over.
 */
#include "viewers/triggerlog/TriggerLogEvt.h"

#include "ecu/eculink/EscapedCrcFrame.h"
#include "ecu/triggerframes/TriggerLogEvent.h"

#include <wx/event.h>

TriggerLogEvt::TriggerLogEvt(wxEvtHandler* eventTarget) : m_eventTarget(eventTarget)
{
}

TriggerLogEvt::~TriggerLogEvt() = default;

void TriggerLogEvt::addByte(uint8_t byte)
{
    if (byte != EscapedCrcFrame::kEnd)
    {
        m_frameBytes.Add(byte);
        return;
    }
    endFrame();
    m_frameBytes.Clear();
}

void TriggerLogEvt::endFrame()
{
    // Two end bytes in a row give an empty frame, and an empty array has no element 0 to point at.
    const int* begin = m_frameBytes.empty() ? nullptr : &m_frameBytes[0];
    TriggerFrame frame;
    int badPairs = 0;
    const unsigned result = decodeFrame(begin, begin + m_frameBytes.size(), frame, m_scratch, &badPairs);
    if (badPairs > 0)
        return;
    countResult(result);
    if (m_eventTarget && result <= 255)
    {
        TriggerLogEvent event;
        event.setFrame(frame);
        // Queues a clone; the local event may go.
        wxPostEvent(m_eventTarget, event);
    }
}

void TriggerLogEvt::reset()
{
    m_frameBytes.Clear();
    TriggerLog::reset();
}

void TriggerLogEvt::notify(int /*value*/)
{
    m_eventTarget = nullptr;
}
