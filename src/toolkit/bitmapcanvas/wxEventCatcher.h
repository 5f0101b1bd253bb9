#pragma once

#include <wx/event.h>

// Sits on a host window and hands its mouse, focus and key events to the canvas parent
// that drew the widgets on it; the parent decides what each event means.
template <class T>
class wxEventCatcher : public wxEvtHandler
{
public:
    explicit wxEventCatcher(T* target) : m_target(target) {}

    void OnKeyEvent(wxKeyEvent& event) { m_target->handleHostEvent(event); }
    // Child focus comes in here too, so the argument is the common event base.
    void OnMouseEvent(wxEvent& event) { m_target->handleHostEvent(event); }

    T* m_target;
};
