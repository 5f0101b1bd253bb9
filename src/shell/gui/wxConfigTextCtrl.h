#pragma once

#include "shell/gui/IConfigCtrl.h"

#include <wx/textctrl.h>

// A text field bound to one configuration value.
class wxConfigTextCtrl : public wxTextCtrl, public IConfigCtrl
{
public:
    wxConfigTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value, long style = 0);

    // Emits the text-changed event, as typing would.
    void setValue(const wxString& value) override;
    wxString getValue() const override;
};
