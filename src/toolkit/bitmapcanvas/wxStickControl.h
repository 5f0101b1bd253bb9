#pragma once

#include <wx/control.h>

// A plain control window, for places that need a control without any look or behaviour.
class wxStickControl : public wxControl
{
public:
    wxStickControl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize, long style = 0,
                   const wxValidator& validator = wxDefaultValidator,
                   const wxString& name = wxControlNameStr);
};
