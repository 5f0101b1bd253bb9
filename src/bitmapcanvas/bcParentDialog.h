#pragma once

#include "bitmapcanvas/BitmapCanvasParentBase.h"

#include <wx/dialog.h>

// A dialog whose client area carries bitmap-canvas widgets: it owns them, receives their
// button clicks and ends its modal loop like any dialog.
class bcParentDialog : public wxDialog, public BitmapCanvasParentBase
{
public:
    bcParentDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                   const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                   long style = wxDEFAULT_DIALOG_STYLE, const wxString& name = wxDialogNameStr);
    ~bcParentDialog() override;
};
