/*
 * Carries a decoded TriggerFrame by value through the wxWidgets event system.
 */
#pragma once

#include "ecu/triggerframes/TriggerFrame.h"

#include <wx/event.h>

class TriggerLogEvent;

wxDECLARE_EVENT(wxEVT_TRIGGER_LOG, TriggerLogEvent);

// One complete frame of the trigger-log channel.
class TriggerLogEvent : public wxEvent
{
public:
    explicit TriggerLogEvent(int id = 0);
    TriggerLogEvent(const TriggerLogEvent& other);

    // wxWidgets queues a clone of a pending event, so the frame has to be copied along; the
    // sender's event may be gone at delivery.
    wxEvent* Clone() const override { return new TriggerLogEvent(*this); }

    const TriggerFrame& getFrame() const { return m_frame; }
    void setFrame(const TriggerFrame& frame) { m_frame = frame; }

private:
    TriggerFrame m_frame;

    wxDECLARE_DYNAMIC_CLASS(TriggerLogEvent);
};
