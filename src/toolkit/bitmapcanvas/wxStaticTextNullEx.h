#pragma once

#include "toolkit/bitmapcanvas/ControlColorContentValidator.h"

#include <wx/stattext.h>

// A label with a null text; its owner drives it through the validator part.
class wxStaticTextNullEx : public wxStaticText, public ControlColorContentValidator
{
public:
    wxStaticTextNullEx() = default;
    wxStaticTextNullEx(wxWindow* parent, wxWindowID id, const wxString& label, const wxString& nullText,
                       const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                       long style = 0, const wxString& name = wxStaticTextNameStr, bool queueEvents = false);

private:
    wxDECLARE_DYNAMIC_CLASS_NO_COPY(wxStaticTextNullEx);
};
