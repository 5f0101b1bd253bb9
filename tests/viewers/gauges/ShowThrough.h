#pragma once

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/colour.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

// How many pixels of `under` still show after one render of the gauge onto a picture of that
// colour: a gauge that paints all of itself, opaque, leaves none.
template <class Gauge>
int pixelsShowingThrough(Gauge* gauge, const wxColour& under)
{
    wxBitmap bitmap(gauge->GetSize());
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(under));
        dc.Clear();
        gauge->render(dc);
    }
    const wxImage shown = bitmap.ConvertToImage();
    int left = 0;
    for (int y = 0; y < shown.GetHeight(); ++y)
        for (int x = 0; x < shown.GetWidth(); ++x)
            left += wxColour(shown.GetRed(x, y), shown.GetGreen(x, y), shown.GetBlue(x, y)) == under ? 1 : 0;
    return left;
}
