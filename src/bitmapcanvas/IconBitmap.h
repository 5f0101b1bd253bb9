#pragma once

#include <wx/colour.h>
#include <wx/control.h>
#include <wx/dc.h>
#include <wx/event.h>

// A PNG picture over two colour bands, so an icon can straddle a title band's lower edge.
class IconBitmap : public wxControl
{
public:
    IconBitmap(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, const wxString& path);

    void OnPaint(wxPaintEvent& event);
    // The bands and the picture at this size.
    void drawOn(wxDC& dc, const wxSize& size) const;

    wxString m_path;
    wxColour m_topColour;
    wxColour m_bottomColour;
};
