/*
 * Repaints a host window through an off-screen buffer, so that the cleared background never shows
 * before the canvas has drawn over it.
 */
#include "bitmapcanvas/bcCanvasPainter.h"

#include "bitmapcanvas/BitmapCanvasParentBase.h"

#include <wx/brush.h>
#include <wx/dcbuffer.h>
#include <wx/window.h>

void bcCanvasPainter::paintHost(wxWindow* host, BitmapCanvasParentBase& canvas)
{
    // A paint DC, so this must run inside the host's paint event handler.
    wxBufferedPaintDC dc(host);
    dc.SetBackground(wxBrush(host->GetBackgroundColour(), wxBRUSHSTYLE_SOLID));
    dc.Clear();
    canvas.paint(dc);
}
