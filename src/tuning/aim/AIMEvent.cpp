/*
 * Defines the wxEVT_AIM type and its event class, creatable by name.
 */
#include "tuning/aim/AIMEvent.h"

wxDEFINE_EVENT(wxEVT_AIM, AIMEvent);
wxIMPLEMENT_DYNAMIC_CLASS(AIMEvent, wxEvent);

AIMEvent::AIMEvent(int id)
    : wxEvent(id, wxEVT_AIM)
{
}

AIMEvent::AIMEvent(const AIMEvent& other)
    : wxEvent(other)
{
}
