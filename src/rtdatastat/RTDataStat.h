#pragma once

#include <wx/frame.h>

// The live-statistics window. Deleting it closes it.
class RTDataStat : public wxFrame
{
public:
    RTDataStat(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = "Realtime data statistics");
};
