#pragma once

#include <wx/event.h>

#include <cstddef>
#include <vector>

class CommunicationEvent;
class QuorDeviceControllerEvent;

// The program's fan-out point for device and port events: every event posted here goes to
// every registered handler in registration order, whatever the earlier ones did with it.
// The handlers are not owned. GUI thread only, except AddPendingEvent.
class QuorTuneEventDispatcher : public wxEvtHandler
{
public:
    QuorTuneEventDispatcher();
    ~QuorTuneEventDispatcher() override;

    QuorTuneEventDispatcher(const QuorTuneEventDispatcher&) = delete;
    QuorTuneEventDispatcher& operator=(const QuorTuneEventDispatcher&) = delete;

    // No test for duplicates: a handler added twice gets each event twice.
    void addHandler(wxEvtHandler* handler);
    // The first occurrence only; an unknown handler changes nothing.
    void removeHandler(wxEvtHandler* handler);

    void dispatch(QuorDeviceControllerEvent& event);
    void dispatchCommunicationEvent(CommunicationEvent& event);

    const std::vector<wxEvtHandler*>& getHandlers() const { return m_handlers; }

private:
    void deliver(wxEvent& event);

    std::vector<wxEvtHandler*> m_handlers;
    // The next position of each delivery under way (a handler may dispatch again), kept
    // in step when a handler is removed so no other handler is skipped.
    std::vector<size_t*> m_deliveries;
};
