#pragma once

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/control.h>
#include <wx/dc.h>
#include <wx/event.h>

#include <ctime>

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

private:
    // The picture as last read, with the path and file time it was read at: a file put in
    // place or replaced while the window is up still shows at the next repaint.
    mutable wxBitmap m_picture;
    mutable wxString m_readPath;
    mutable time_t m_readTime = -1;
};
