#pragma once

#include "toolkit/bitmapcanvas/TextItem.h"

#include <wx/colour.h>
#include <wx/string.h>

#include <vector>

class bcStaticBitmap;

// One field of the bitmap-canvas status bar: its text item and how the field is laid out.
class StatusTextDesc
{
public:
    StatusTextDesc();
    // A null text colour stands for black; the field colour is kept as given.
    StatusTextDesc(int field, const wxString& text, int width, const wxColour& textColour,
                   const wxColour& fieldColour);
    StatusTextDesc(const StatusTextDesc& other) = default;
    StatusTextDesc& operator=(const StatusTextDesc& other) = default;
    virtual ~StatusTextDesc() = default;

    TextItem m_textItem;
    int m_field = 0;
    // Above 0 pixels; 0 or below a share of the width left over (0 counts as 1).
    int m_width = 0;
    wxColour m_fieldColour;
    // Empty for none; an image file, or an art-provider id where no such file exists.
    wxString m_iconFile;
    // 0 sunken, 2 raised, any other value none.
    int m_border = 0;
    // Belongs to the status bar; copies refer to the same widget.
    bcStaticBitmap* m_iconWidget = nullptr;
    // (0, 2) until the status bar shows an icon, (1, 3) after.
    int m_iconX = 0;
    int m_iconY = 2;
};

// Holds its own copies.
using StatusTextDescArray = std::vector<StatusTextDesc>;

extern const StatusTextDesc defaultStatusTextDesc;
