#pragma once

#include <wx/event.h>

// Carries nothing: its arrival on the GUI thread is the signal to refresh the viewers.
class QuorControlEvent : public wxEvent
{
public:
    explicit QuorControlEvent(int id = 0);
    wxEvent* Clone() const override;

private:
    wxDECLARE_DYNAMIC_CLASS(QuorControlEvent);
};

wxDECLARE_EVENT(QUOR_CONTROL_EVENT, QuorControlEvent);
