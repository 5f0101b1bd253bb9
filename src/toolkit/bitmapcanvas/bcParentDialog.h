#pragma once

#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"

#include <wx/dialog.h>

class bcStdDialogButtonSizer;
class wxPaintEvent;

// A dialog whose client area carries drawn widgets: it owns them, receives their button clicks
// and ends its modal loop like any dialog.
class bcParentDialog : public wxDialog, public BitmapCanvasParentBase
{
public:
    // Without a parent the dialog goes on the application's top window.
    bcParentDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                   const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                   long style = wxDEFAULT_DIALOG_STYLE, const wxString& name = wxDialogNameStr);
    ~bcParentDialog() override;

    bool Show(bool show = true) override;

    // A right-aligned row of drawn standard buttons for the wxOK, wxCANCEL, wxYES, wxNO and
    // wxHELP bits; the caller owns the sizer and adds it to the dialog's layout.
    bcStdDialogButtonSizer* CreateStdDialogButtonSizer(long flags);

private:
    void OnPaint(wxPaintEvent& event);

    wxDECLARE_EVENT_TABLE();
};
