#include "viewers/loggraph/NumValueBoxes.h"

#include <wx/bitmap.h>
#include <wx/dc.h>

NumValueBoxes::~NumValueBoxes()
{
    delete m_bitmap;
}

void NumValueBoxes::setBitmap(wxBitmap* bitmap)
{
    if (bitmap == m_bitmap)
        return;
    // The copy holds the old picture until the next paint: it goes with it now.
    m_copy.reset();
    delete m_bitmap;
    m_bitmap = bitmap;
}

void NumValueBoxes::paint(wxDC& dc)
{
    if (m_bitmap != nullptr && m_bitmap->IsOk())
        m_copy.draw(dc, *m_bitmap, static_cast<int>(x), static_cast<int>(y), true);
}
