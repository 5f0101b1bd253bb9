#pragma once

#include <wx/event.h>

class AIMEvent;

wxDECLARE_EVENT(wxEVT_AIM, AIMEvent);

// Registered like the other events; nothing posts it yet.
class AIMEvent : public wxEvent
{
public:
    explicit AIMEvent(int id = 0);
    AIMEvent(const AIMEvent& other);

    wxEvent* Clone() const override { return new AIMEvent(*this); }

private:
    wxDECLARE_DYNAMIC_CLASS(AIMEvent);
};
