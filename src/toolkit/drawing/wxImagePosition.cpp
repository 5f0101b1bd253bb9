/*
 * Generates the array's methods, which need arrimpl.cpp and the complete element type.
 */
#include "toolkit/drawing/wxImagePosition.h"

#include <wx/arrimpl.cpp>

WX_DEFINE_OBJARRAY(wxImagePositionArray);

wxImagePosition::wxImagePosition(const wxImage& image, const wxPoint& position)
    : m_image(image), m_position(position)
{
}
