#pragma once

#include <wx/bitmap.h>

class wxDC;
struct _cairo;
struct _cairo_surface;
struct _cairo_device;

// A picture that a window paints again and again, kept as a copy on the display's side of
// the paint's surface. A bitmap or an image drawn onto a window's surface is sent to the X
// server at every paint, whose completion wakes the program; a copy on a surface like the
// window's is drawn there without a transfer. Drawing the copy gives the pixels of drawing
// the picture itself: it holds the picture's pixels as they are, its mask turned into
// alpha. Onto a surface in the program's memory (a bitmap's, a printer's) the picture is
// drawn as it is.
class DisplayCopy
{
public:
    DisplayCopy() = default;
    ~DisplayCopy();
    DisplayCopy(const DisplayCopy&) = delete;
    DisplayCopy& operator=(const DisplayCopy&) = delete;
    DisplayCopy(DisplayCopy&& other) noexcept;
    DisplayCopy& operator=(DisplayCopy&& other) noexcept;

    // As dc.DrawBitmap(bitmap, x, y, useMask). The copy follows a new bitmap, told apart by
    // its data, which is held meanwhile: a bitmap once drawn is not drawn into again.
    void draw(wxDC& dc, const wxBitmap& bitmap, int x, int y, bool useMask);
    // As cairo_set_source_surface(cr, image, x, y) and a fill of the image's box at (x, y).
    // The image is held until another one comes; it must not be drawn into meanwhile.
    void fill(_cairo* cr, _cairo_surface* image, int x, int y);
    // Lets the copy and what it was made of go.
    void reset();
    // How often a copy was made, and how often one was drawn, for checks.
    unsigned copies() const { return m_copies; }
    unsigned copyDraws() const { return m_copyDraws; }

private:
    // The copy for the target; null when the target is in memory or none could be made.
    _cairo_surface* copyFor(_cairo_surface* target, int width, int height, bool& made);
    void release();

    wxBitmap m_bitmap;
    bool m_useMask = false;
    _cairo_surface* m_image = nullptr;
    _cairo_surface* m_copy = nullptr;
    _cairo_device* m_device = nullptr;
    int m_targetType = -1;
    unsigned m_copies = 0;
    unsigned m_copyDraws = 0;
};
