/*
 * Builds text items, either with the default font and colour or from given values, and lists one
 * as "name=value" lines for reading. The default constructor relies on the class's member
 * initialisers for the numbers, such as a height of 12.
 */
#include "toolkit/bitmapcanvas/TextItem.h"

const TextItem defaultTextItem;

TextItem::TextItem() : m_colour(0, 0, 0, wxALPHA_OPAQUE), m_fontFile("arial.ttf"), m_position(0.0, 0.0)
{
}

TextItem::TextItem(const wxString& text, uint8_t level, int align, double height, const wxRealPoint& position,
                   const wxColour& colour, double weight, double angle, const wxString& fontFile, int style)
    : m_text(text), m_level(level), m_align(align), m_colour(colour), m_weight(weight), m_height(height),
      m_angle(angle), m_fontFile(fontFile), m_position(position), m_style(style)
{
}

wxString TextItem::toString() const
{
    wxString text = "Text=" + m_text;
    text += wxString::Format("\nLevel=%i", static_cast<int>(m_level));
    text += wxString::Format("\nAlign=%i", m_align);
    // A colour that wxWidgets knows by name is written as that name, others in CSS form.
    text += "\nColor=" + m_colour.GetAsString(wxC2S_NAME | wxC2S_CSS_SYNTAX);
    text += wxString::Format("\nWeight=%.1f", m_weight);
    text += wxString::Format("\nHeight=%.1f", m_height);
    text += wxString::Format("\nAngle=%.2f", m_angle);
    text += "\nFontfile=" + m_fontFile;
    // The position is cut to whole numbers, so 3.9 is written as 3.
    text += wxString::Format("\nPosition:x=%i,y=%i", static_cast<int>(m_position.x),
                             static_cast<int>(m_position.y));
    text += wxString::Format("\nStyle=%i", m_style);
    return text;
}
