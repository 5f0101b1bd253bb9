/*
 * Paints two colour bands with a PNG on top. OnPaint gives drawOn a buffered context and the
 * client size, and drawOn keeps the decoded picture between repaints, reading the file again only
 * when its path or modification time differs.
 */
#include "toolkit/bitmapcanvas/IconBitmap.h"

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dcbuffer.h>
#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/pen.h>

IconBitmap::IconBitmap(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, const wxString& path)
    : wxControl(parent, id, pos, size, wxBORDER_NONE, wxDefaultValidator, wxControlNameStr), m_path(path)
{
    // Leaves the whole background to the paint handler, as buffered painting needs to avoid
    // flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &IconBitmap::OnPaint, this);
}

void IconBitmap::OnPaint(wxPaintEvent&)
{
    wxBufferedPaintDC dc(this);
    drawOn(dc, GetClientSize());
}

void IconBitmap::drawOn(wxDC& dc, const wxSize& size) const
{
    const int w = size.GetWidth();
    const int half = size.GetHeight() / 2;
    dc.SetBrush(wxBrush(m_topColour));
    dc.SetPen(wxPen(m_topColour, 1));
    // At height 24, half is 12: the top band takes 14 rows and the bottom one the remaining 10.
    dc.DrawRectangle(0, 0, w, half + 2);
    dc.SetBrush(wxBrush(m_bottomColour));
    dc.SetPen(wxPen(m_bottomColour, 1));
    dc.DrawRectangle(0, half + 2, w, half - 2);
    // A missing picture leaves the bands alone.
    const time_t fileTime = !m_path.empty() && wxFileExists(m_path) ? wxFileModificationTime(m_path) : -1;
    if (fileTime == -1)
        return;
    if (m_path != m_readPath || fileTime != m_readTime)
    {
        wxImage image;
        m_picture = image.LoadFile(m_path, wxBITMAP_TYPE_PNG) ? wxBitmap(image) : wxBitmap();
        // Recorded after a failed read too, so a broken file is not decoded again at each repaint.
        m_readPath = m_path;
        m_readTime = fileTime;
    }
    if (m_picture.IsOk())
        dc.DrawBitmap(m_picture, 0, 0, false);
}
