/*
 * Receives device and port events through its own bindings and hands each one to a changing list
 * of handlers. Both event types end in deliver, which walks the list by position because a handler
 * may add or remove handlers, or dispatch again, while it runs. Each walk under way lists its
 * position in m_deliveries, where removeHandler corrects it.
 */
#include "ecu/device/QuorTuneEventDispatcher.h"

#include "ecu/eculink/CommunicationEvent.h"
#include "ecu/eculink/QuorDeviceControllerEvent.h"

#include <algorithm>

QuorTuneEventDispatcher::QuorTuneEventDispatcher()
{
    Bind(wxEVT_QUOR_DEVICE_CONTROLLER, &QuorTuneEventDispatcher::dispatch, this);
    Bind(wxEVT_COMMUNICATION, &QuorTuneEventDispatcher::dispatchCommunicationEvent, this);
}

QuorTuneEventDispatcher::~QuorTuneEventDispatcher()
{
    Unbind(wxEVT_QUOR_DEVICE_CONTROLLER, &QuorTuneEventDispatcher::dispatch, this);
    Unbind(wxEVT_COMMUNICATION, &QuorTuneEventDispatcher::dispatchCommunicationEvent, this);
}

void QuorTuneEventDispatcher::addHandler(wxEvtHandler* handler)
{
    m_handlers.push_back(handler);
}

void QuorTuneEventDispatcher::removeHandler(wxEvtHandler* handler)
{
    const auto it = std::find(m_handlers.begin(), m_handlers.end(), handler);
    if (it == m_handlers.end())
        return;
    const size_t position = static_cast<size_t>(it - m_handlers.begin());
    m_handlers.erase(it);
    // With handlers A, B, C and B running, next is 2; removing A moves C to position 1, so next
    // drops to 1 and C still gets the event.
    for (size_t* next : m_deliveries)
    {
        if (position < *next)
            --*next;
    }
}

void QuorTuneEventDispatcher::dispatch(QuorDeviceControllerEvent& event)
{
    deliver(event);
}

void QuorTuneEventDispatcher::dispatchCommunicationEvent(CommunicationEvent& event)
{
    deliver(event);
}

void QuorTuneEventDispatcher::deliver(wxEvent& event)
{
    size_t next = 0;
    m_deliveries.push_back(&next);
    // The length is read afresh each step: a handler added at the end still gets the event.
    while (next < m_handlers.size())
    {
        // next moves on before the call, so a handler that removes itself already lies below it
        // and is corrected for as well.
        wxEvtHandler* handler = m_handlers[next++];
        handler->ProcessEvent(event);
    }
    m_deliveries.pop_back();
}
