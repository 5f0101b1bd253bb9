#pragma once

#include <wx/event.h>
#include <wx/string.h>

class AIMDetectorEvent;

wxDECLARE_EVENT(wxEVT_AIM_DETECTOR, AIMDetectorEvent);

// What the AiM link reports about itself ("TIMEOUT" once the dash has fallen silent).
class AIMDetectorEvent : public wxEvent
{
public:
    explicit AIMDetectorEvent(int id = 0);
    AIMDetectorEvent(const AIMDetectorEvent& other);

    wxEvent* Clone() const override { return new AIMDetectorEvent(*this); }

    const wxString& getText() const { return m_text; }
    // Deep: the copy crosses to the GUI thread.
    void setText(const wxString& text) { m_text = text.Clone(); }

private:
    wxString m_text;

    wxDECLARE_DYNAMIC_CLASS(AIMDetectorEvent);
};
