/*
 * Hosts drawn widgets on a borderless panel: the constructor creates the panel, then hands it to
 * the canvas part, and each paint event goes to bcCanvasPainter.
 */
#include "toolkit/bitmapcanvas/bcToolBar.h"

#include "toolkit/bitmapcanvas/bcCanvasPainter.h"

#include <wx/event.h>

wxBEGIN_EVENT_TABLE(bcToolBar, wxPanel)
    EVT_PAINT(bcToolBar::OnPaint)
wxEND_EVENT_TABLE()

bcToolBar::bcToolBar(wxWindow* parent, wxWindowID id)
{
    Create(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    init(this);
}

bcToolBar::~bcToolBar() = default;

void bcToolBar::Refresh(bool, const wxRect* rect)
{
    wxPanel::Refresh(false, rect);
}

void bcToolBar::OnPaint(wxPaintEvent&)
{
    bcCanvasPainter::paintHost(this, *this);
}
