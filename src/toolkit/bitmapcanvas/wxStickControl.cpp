/*
 * Creates the control in two steps: default construction of the base, then Create with the
 * arguments unchanged.
 */
#include "toolkit/bitmapcanvas/wxStickControl.h"

#include <wx/validate.h>

wxStickControl::wxStickControl(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                               const wxSize& size, long style, const wxValidator& validator,
                               const wxString& name)
{
    wxControl::Create(parent, id, pos, size, style, validator, name);
}
