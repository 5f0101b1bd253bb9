#pragma once

#include "toolkit/bitmapcanvas/ControlColorContentValidator.h"

#include <wx/checkbox.h>

// A check box whose click marks it changed and tells its parent. It has no text for the
// validator, so it always counts as null; a click does not recolour it.
class wxCheckBoxEx : public wxCheckBox, public ControlColorContentValidator
{
public:
    wxCheckBoxEx() = default;
    wxCheckBoxEx(wxWindow* parent, wxWindowID id, const wxString& label,
                 const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                 long style = 0, const wxString& name = wxCheckBoxNameStr, bool queueEvents = false);

    void OnClicked(wxCommandEvent& event);

private:
    wxDECLARE_DYNAMIC_CLASS_NO_COPY(wxCheckBoxEx);
};
