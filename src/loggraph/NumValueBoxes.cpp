/*
 * Owns the box's bitmap; setting the same pointer again must not delete it.
 */
#include "loggraph/NumValueBoxes.h"

#include <wx/bitmap.h>

NumValueBoxes::~NumValueBoxes()
{
    delete m_bitmap;
}

void NumValueBoxes::setBitmap(wxBitmap* bitmap)
{
    if (bitmap == m_bitmap)
        return;
    delete m_bitmap;
    m_bitmap = bitmap;
}
