#pragma once

// Only the inline parts of wx's integer geometry are used, so this stays free of GUI code.
#include <wx/gdicmn.h>
#include <wx/object.h>

// wxSize with run-time class information, so that it can travel in a variant by type name.
class wxSizeEx : public wxSize, public wxObject
{
public:
    wxSizeEx() : wxSize(0, 0) {}
    wxSizeEx(int w, int h) : wxSize(w, h) {}
    wxSizeEx(const wxSize& size) : wxSize(size) {}
    wxSizeEx(const wxSizeEx& other) = default;
    wxSizeEx& operator=(const wxSizeEx& other) = default;

private:
    wxDECLARE_DYNAMIC_CLASS(wxSizeEx);
};
