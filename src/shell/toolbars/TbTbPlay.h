#pragma once

#include "shell/toolbars/FilePlayToolBase.h"

// Plays and pauses the replay of the loaded log. Its picture tells what the next click does:
// the play picture while the replay stands, the pause picture while it runs.
class TbTbPlay : public FilePlayToolBase
{
public:
    enum State
    {
        STATE_PLAY_INACTIVE = 0,
        STATE_PLAY = 1,
        STATE_PAUSE_INACTIVE = 2,
        STATE_PAUSE = 3
    };

    explicit TbTbPlay(int toolId = -1);

    void OnTool(wxCommandEvent& event) override;
    void initTool() override;
    bool SendObject(int code, wxObject* object, const wxString& text) override;

private:
    wxDECLARE_DYNAMIC_CLASS_NO_COPY(TbTbPlay);
};
