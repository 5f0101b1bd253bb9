#pragma once

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <cstdint>

// One drawn text of the bitmap-canvas widgets with its font, colour, placement and style.
class TextItem
{
public:
    enum : int
    {
        TEXTDESC_UNDERLINE = 0x1,
        TEXTDESC_STRIKETHROUGH = 0x2,
        // A copy one pixel right and down, under the text, in the label's first or second
        // shadow colour; both may be set.
        TEXTDESC_SHADOW = 0x4,
        TEXTDESC_SHADOW_DARK = 0x8
    };

    TextItem();
    TextItem(const wxString& text, uint8_t level, int align, double height, const wxRealPoint& position,
             const wxColour& colour, double weight, double angle, const wxString& fontFile, int style);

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
