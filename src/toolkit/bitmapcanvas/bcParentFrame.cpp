/*
 * Creates a top-level frame in two steps, window first and widget host second, and passes its
 * paint events to bcCanvasPainter.
 */
#include "toolkit/bitmapcanvas/bcParentFrame.h"

#include "toolkit/bitmapcanvas/bcCanvasPainter.h"

#include <wx/event.h>
#include <wx/settings.h>

wxBEGIN_EVENT_TABLE(bcParentFrame, wxFrame)
    EVT_PAINT(bcParentFrame::OnPaint)
wxEND_EVENT_TABLE()

bcParentFrame::bcParentFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                             const wxSize& size, long style)
{
    Create(parent, id, title, position, size, style);
    // A frame's own default background can differ from that of dialogs and panels, so the button
    // face colour is set explicitly.
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    ClearBackground();
    init(this);
}

bcParentFrame::~bcParentFrame() = default;

void bcParentFrame::Refresh(bool eraseBackground, const wxRect* rect)
{
    wxFrame::Refresh(eraseBackground, rect);
}

void bcParentFrame::OnPaint(wxPaintEvent&)
{
    bcCanvasPainter::paintHost(this, *this);
}
