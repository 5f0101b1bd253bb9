#pragma once

#include "toolkit/bitmapcanvas/ControlColorContentValidator.h"

#include <wx/textctrl.h>

// A text field with a null text: shows null and changed content and tells its parent of edits.
class wxTextCtrlNullEx : public wxTextCtrl, public ControlColorContentValidator
{
public:
    // No window; the owner creates it and attaches the validator part itself.
    wxTextCtrlNullEx() = default;
    wxTextCtrlNullEx(wxWindow* parent, wxWindowID id, const wxString& value, const wxString& nullText,
                     const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                     long style = 0, const wxValidator& validator = wxDefaultValidator,
                     const wxString& name = wxTextCtrlNameStr, bool queueEvents = false);

    void OnTextUpdated(wxCommandEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnKillFocus(wxFocusEvent& event);

private:
    wxDECLARE_DYNAMIC_CLASS_NO_COPY(wxTextCtrlNullEx);
    wxDECLARE_EVENT_TABLE();
};
