/*
 * Creates a panel, sets it up as a widget host with init, and routes its paint events to
 * bcCanvasPainter.
 */
#include "toolkit/bitmapcanvas/bcParentPanel.h"

#include "toolkit/bitmapcanvas/bcCanvasPainter.h"

#include <wx/event.h>

wxBEGIN_EVENT_TABLE(bcParentPanel, wxPanel)
    EVT_PAINT(bcParentPanel::OnPaint)
wxEND_EVENT_TABLE()

bcParentPanel::bcParentPanel(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                             long style, const wxString& name)
{
    Create(parent, id, position, size, style, name);
    init(this);
}

bcParentPanel::~bcParentPanel() = default;

void bcParentPanel::Refresh(bool, const wxRect* rect)
{
    // The caller's erase argument is dropped, so even Refresh(true) repaints without erasing.
    wxPanel::Refresh(false, rect);
}

void bcParentPanel::OnPaint(wxPaintEvent&)
{
    bcCanvasPainter::paintHost(this, *this);
}
