#pragma once

#include "viewers/rtdatastat/PageBase.h"

// The page of the saved filters, the first of the editor.
class FilterPage : public PageBase
{
public:
    FilterPage(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
               const wxString& name);

    void fillNames() override;
    void createControls() override;
    void OnNameSelected(wxCommandEvent& event) override;
};
