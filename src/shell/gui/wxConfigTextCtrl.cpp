/*
 * Maps the IConfigCtrl calls onto the text control's own value.
 */
#include "shell/gui/wxConfigTextCtrl.h"

wxConfigTextCtrl::wxConfigTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value, long style)
    : wxTextCtrl(parent, id, value, wxDefaultPosition, wxDefaultSize, style)
{
}

void wxConfigTextCtrl::setValue(const wxString& value)
{
    // SetValue, not ChangeValue: the latter would send no wxEVT_TEXT.
    SetValue(value);
}

wxString wxConfigTextCtrl::getValue() const
{
    return GetValue();
}
