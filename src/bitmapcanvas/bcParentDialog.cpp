#include "bitmapcanvas/bcParentDialog.h"

bcParentDialog::bcParentDialog(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                               const wxSize& size, long style, const wxString& name)
    : wxDialog(parent, id, title, position, size, style, name)
{
}

// The widgets go (with their controls) before the dialog's windows do.
bcParentDialog::~bcParentDialog() = default;
