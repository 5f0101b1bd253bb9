/*
 * Paints a control with a checkerboard and a fixed set of shapes, one of them in a colour that can
 * be changed. A new colour or size only invalidates the control; the paint event that follows
 * draws the whole picture anew through a buffered context, so no picture is kept between paints.
 */
#include "toolkit/drawing/ColorWindow.h"

#include "toolkit/drawing/wxAgg2.h"
#include "toolkit/drawing/wxAggBlur.h"
#include "toolkit/drawing/wxAggBrush.h"

#include <wx/dcbuffer.h>

ColorWindow::ColorWindow(wxWindow* parent) : wxControl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0)
{
    // wxAutoBufferedPaintDC requires this style: the background is not erased beforehand, and
    // paintScene covers the whole area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_SIZE, &ColorWindow::OnSize, this);
    Bind(wxEVT_PAINT, &ColorWindow::OnPaint, this);
}

void ColorWindow::setColour(const wxColour& colour)
{
    m_colour = colour;
    Refresh(false);
}

void ColorWindow::OnSize(wxSizeEvent& event)
{
    Refresh(false);
    // Lets the default size handling run as well.
    event.Skip();
}

void ColorWindow::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    paintScene(dc);
}

void ColorWindow::paintScene(wxDC& dc)
{
    const wxSize size = GetClientSize();
    dc.SetBackground(wxBrush(wxColour(158, 158, 158)));
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.SetPen(wxPen(*wxWHITE, 1));
    dc.Clear();
    // Rows alternate their first white square: y = 0 starts at x = 10, y = 10 at x = 0.
    for (int y = 0; y < size.y; y += 10)
        for (int x = (y % 20 == 0) ? 10 : 0; x < size.x; x += 20)
            dc.DrawRectangle(x, y, 10, 10);
    if (size.x <= 0 || size.y <= 0)
        return;

    // Starts fully transparent, so the board stays visible wherever no shape is drawn.
    wxAgg2 agg(size.x, size.y, wxColour(0, 0, 0, 0));
    wxAggBrush brush;
    brush.setStyle(wxAggBrush::STYLE_SOLID);
    brush.setColour(wxColour(128, 0, 0, 255));
    brush.setColour2(wxColour(0, 128, 128, 255));
    brush.setGradientAngle(45.0);
    agg.setShadow(wxAggBlur(10, 10, 10, agg::rgba(20 / 255.0, 20 / 255.0, 20 / 255.0, 1.0)));
    agg.setBrush(brush);
    agg.drawRect(10, 10, 120, 220);
    agg.drawCircle(180, 120, 60);
    // The chosen colour fills a circle of its own, so blending over the board shows.
    brush.setColour(m_colour);
    agg.setBrush(brush);
    agg.drawCircle(180, 260, 40);
    agg.blitTo(dc, 0, 0);
}
