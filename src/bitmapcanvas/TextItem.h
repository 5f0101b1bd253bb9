#pragma once

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <cstdint>

// One drawn text of the bitmap-canvas widgets with its font, colour, placement and style.
class TextItem
{
public:
    TextItem();

    // The item field by field, one per line, for the program log.
    wxString toString() const;

    wxString m_text;
    uint8_t m_level = 0;
    int m_align = 0;
    wxColour m_colour;
    double m_weight = 0.0;
    double m_height = 12.0;
    double m_angle = 0.0;
    wxString m_fontFile;
    wxRealPoint m_position;
    // 1 underline, 2 strike-through, 4 and 8 a shadow copy in one of the label's two colours.
    int m_style = 0;
};

extern const TextItem defaultTextItem;
