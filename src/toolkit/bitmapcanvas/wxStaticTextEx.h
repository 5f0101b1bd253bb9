#pragma once

#include <wx/event.h>
#include <wx/stattext.h>

// A label that is transparent to the mouse: every mouse event goes to the window that
// created it, in that window's coordinates, so the parent's hit-testing sees through it.
class wxStaticTextEx : public wxStaticText
{
public:
    wxStaticTextEx(wxWindow* parent, wxWindowID id, const wxString& label,
                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                   long style = 0, const wxString& name = wxStaticTextNameStr);

    void OnMouseEvent(wxMouseEvent& event);

private:
    // Not owned; a wx parent outlives its children.
    wxWindow* m_eventTarget;

    wxDECLARE_EVENT_TABLE();
};
