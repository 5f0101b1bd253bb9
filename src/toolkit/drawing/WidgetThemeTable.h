#pragma once

#include <wx/colour.h>
#include <wx/hashmap.h>
#include <wx/string.h>

#include <cstdint>

WX_DECLARE_STRING_HASH_MAP(wxColour, ColourDefineHash);

// One named look of the live widgets: face and text colours, border width, a few drawing
// switches and the theme's named colours. Colours not given by the theme stay invalid.
class WidgetThemeTable
{
public:
    WidgetThemeTable();
    virtual ~WidgetThemeTable() = default;

    // Opaque, halfway between the face background and the pointer.
    wxColour getMixedPointerColour() const;

    wxColour m_faceBackground;
    wxColour m_faceBorder;
    wxColour m_faceBorderB;
    wxColour m_faceBorderE;
    wxColour m_facePointer;
    wxColour m_faceDiv;
    wxColour m_faceInnerButton;
    wxColour m_textTitle;
    wxColour m_textDiv;
    wxColour m_textValue;
    wxColour m_textSuffix;
    wxColour m_gridLink;
    wxColour m_gridVariableBackground;
    wxColour m_gridInactiveBackground;
    wxColour m_gridInactive;
    double m_borderWidth = 0.1;
    uint8_t m_pointerAA = 0;
    uint8_t m_border3d = 1;
    uint8_t m_innerButton3d = 1;
    uint8_t m_bmpBorder = 1;
    wxString m_name;
    ColourDefineHash m_colorDefines;
};
