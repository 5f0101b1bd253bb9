#pragma once

#include "shell/gui/IConfigCtrl.h"

#include <wx/arrstr.h>
#include <wx/combobox.h>

// An editable drop-down list bound to one configuration value: its choices plus any text.
class wxConfigComboBox : public wxComboBox, public IConfigCtrl
{
public:
    wxConfigComboBox(wxWindow* parent, wxWindowID id, const wxString& value, const wxArrayString& choices);

    void setValue(const wxString& value) override;
    wxString getValue() const override;
};
