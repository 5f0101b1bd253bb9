#pragma once

#include "bitmapcanvas/BitmapCanvasWidgetBase.h"

#include <wx/string.h>

// Shows a text, one or more lines, in the label's default text: size 12, black.
class bcLabel : public BitmapCanvasWidgetBase
{
public:
    bcLabel(BitmapCanvasParentBase* parent, int id, const wxString& text,
            const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
            long style = 0, bool drawNow = false);

    wxString getText() const;

    static constexpr int kDefaultFontSize = 12;
    // The style of the texts in the program's dialogs.
    static constexpr long kDialogStyle = 13;
};
