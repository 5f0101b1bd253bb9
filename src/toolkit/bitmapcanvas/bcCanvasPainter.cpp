#include "toolkit/bitmapcanvas/bcCanvasPainter.h"

#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"

#include <wx/brush.h>
#include <wx/dcclient.h>
#include <wx/window.h>

void bcCanvasPainter::paintHost(wxWindow* host, BitmapCanvasParentBase& canvas)
{
    // GTK 3 paints every window through a buffer of its own: one more here copied the whole
    // window at each paint and kept a picture as large as the largest window painted.
    wxPaintDC dc(host);
    dc.SetBackground(wxBrush(host->GetBackgroundColour(), wxBRUSHSTYLE_SOLID));
    dc.Clear();
    canvas.paint(dc);
}
