#pragma once

#include "toolkit/bitmapcanvas/ControlColorContentValidator.h"

#include <wx/combobox.h>

// A combo box with a null text: shows null and changed content and tells its parent of edits.
class wxComboBoxNullEx : public wxComboBox, public ControlColorContentValidator
{
public:
    // No window; the owner creates it and attaches the validator part itself.
    wxComboBoxNullEx() = default;
    wxComboBoxNullEx(wxWindow* parent, wxWindowID id, const wxString& value, const wxString& nullText,
                     const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                     const wxArrayString& choices = wxArrayString(), long style = 0,
                     const wxValidator& validator = wxDefaultValidator,
                     const wxString& name = wxComboBoxNameStr, bool queueEvents = false);

    void OnTextUpdated(wxCommandEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnKillFocus(wxFocusEvent& event);

private:
    wxDECLARE_DYNAMIC_CLASS_NO_COPY(wxComboBoxNullEx);
    wxDECLARE_EVENT_TABLE();
};
