/*
 * Defines the event's type and the Clone that wxWidgets calls to queue a copy.
 */
#include "ecudata/staticdata/QuorControlEvent.h"

wxDEFINE_EVENT(QUOR_CONTROL_EVENT, QuorControlEvent);

wxIMPLEMENT_DYNAMIC_CLASS(QuorControlEvent, wxEvent);

QuorControlEvent::QuorControlEvent(int id) : wxEvent(id, QUOR_CONTROL_EVENT)
{
}

wxEvent* QuorControlEvent::Clone() const
{
    return new QuorControlEvent(*this);
}
