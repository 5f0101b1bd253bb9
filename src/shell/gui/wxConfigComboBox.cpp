/*
 * Passes the IConfigCtrl calls on to the combo box's own text, so a typed entry counts as much as
 * a listed one.
 */
#include "shell/gui/wxConfigComboBox.h"

wxConfigComboBox::wxConfigComboBox(wxWindow* parent, wxWindowID id, const wxString& value,
                                   const wxArrayString& choices)
    : wxComboBox(parent, id, value, wxDefaultPosition, wxDefaultSize, choices, wxCB_DROPDOWN)
{
}

void wxConfigComboBox::setValue(const wxString& value)
{
    SetValue(value);
}

wxString wxConfigComboBox::getValue() const
{
    return GetValue();
}
