#pragma once

#include "shell/toolbars/FilePlayToolBase.h"

// Stops the replay of the loaded log and rewinds it; the commander resets the play tool.
class TbTbStop : public FilePlayToolBase
{
public:
    enum State
    {
        STATE_INACTIVE = 0,
        STATE_ACTIVE = 1
    };

    explicit TbTbStop(int toolId = -1);

    void OnTool(wxCommandEvent& event) override;
    void initTool() override;
    bool SendObject(int code, wxObject* object, const wxString& text) override;

private:
    wxDECLARE_DYNAMIC_CLASS_NO_COPY(TbTbStop);
};
