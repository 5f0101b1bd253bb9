#pragma once

#include "viewers/rtdatastat/PageBase.h"

// The page of the saved expressions, the second of the editor.
class ExpressionPage : public PageBase
{
public:
    ExpressionPage(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                   const wxString& name);

    void fillNames() override;
    void createControls() override;
    void OnNameSelected(wxCommandEvent& event) override;
};
