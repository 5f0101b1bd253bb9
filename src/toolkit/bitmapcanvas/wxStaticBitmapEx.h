#pragma once

#include <wx/event.h>
#include <wx/statbmp.h>

// A picture that keeps no mouse input: every mouse event goes on to the parent, its position
// moved into the parent's coordinates, so a click on the picture reaches the window under it.
class wxStaticBitmapEx : public wxStaticBitmap
{
public:
    wxStaticBitmapEx(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap,
                     const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                     long style = 0, const wxString& name = wxStaticBitmapNameStr);

    void OnMouse(wxMouseEvent& event);

private:
    wxDECLARE_EVENT_TABLE();
};
