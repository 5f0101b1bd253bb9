/*
 * Builds a status bar field's description and the shared default one; a null text colour leaves
 * the text item's own opaque black in place.
 */
#include "toolkit/bitmapcanvas/StatusTextDesc.h"

const StatusTextDesc defaultStatusTextDesc;

StatusTextDesc::StatusTextDesc() = default;

StatusTextDesc::StatusTextDesc(int field, const wxString& text, int width, const wxColour& textColour,
                               const wxColour& fieldColour)
    : m_field(field), m_width(width), m_fieldColour(fieldColour)
{
    m_textItem.m_text = text;
    if (textColour != wxNullColour)
        m_textItem.m_colour = textColour;
}
