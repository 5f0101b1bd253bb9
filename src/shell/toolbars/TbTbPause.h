#pragma once

#include "shell/toolbars/QuorToolBarToolBase.h"

// A pause button that stays disabled: the play tool pauses the replay. Every realised tool
// bar (code 9) disables it again.
class TbTbPause : public QuorToolBarToolBase
{
public:
    enum State
    {
        STATE_INACTIVE = 0,
        STATE_ACTIVE = 1
    };

    explicit TbTbPause(int toolId = -1);

    void OnTool(wxCommandEvent&) override {}
    void OnToolR(wxCommandEvent&) override {}
    void OnToolEnter(wxCommandEvent&) override {}
    void initTool() override;
    bool SendObject(int code, wxObject* object, const wxString& text) override;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(TbTbPause);
};
