#pragma once

// Only the inline parts of wx's integer geometry are used, so this stays free of GUI code.
#include <wx/gdicmn.h>
#include <wx/object.h>

// wxPoint with run-time class information, so that it can travel in a variant by type name.
class wxPointEx : public wxPoint, public wxObject
{
public:
    wxPointEx() : wxPoint(0, 0) {}
    wxPointEx(int px, int py) : wxPoint(px, py) {}
    wxPointEx(const wxPoint& point) : wxPoint(point) {}
    wxPointEx(const wxPointEx& other) = default;
    wxPointEx& operator=(const wxPointEx& other) = default;

private:
    wxDECLARE_DYNAMIC_CLASS(wxPointEx);
};
