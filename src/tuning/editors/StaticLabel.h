#pragma once

#include <wx/window.h>

// A plain label that draws its text centred in its window, optionally turned to read upward.
class StaticLabel : public wxWindow
{
public:
    StaticLabel(wxWindow* parent, const wxString& label, bool vertical = false);

    bool isVertical() const { return m_vertical; }

private:
    void OnPaint(wxPaintEvent& event);

    bool m_vertical;

    wxDECLARE_EVENT_TABLE();
};
