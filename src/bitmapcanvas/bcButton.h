#pragma once

#include "bitmapcanvas/BitmapCanvasWidgetBase.h"

#include <wx/string.h>

// A push button: a click sends a button-click command event with the button's id to its parent.
class bcButton : public BitmapCanvasWidgetBase
{
public:
    bcButton(BitmapCanvasParentBase* parent, int id, const wxString& label,
             const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
             long style = kStandardStyle);

    wxString getLabel() const;

    static constexpr long kStandardStyle = 1029;
};
