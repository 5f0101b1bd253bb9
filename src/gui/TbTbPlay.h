#pragma once

#include "gui/QuorToolBarToolBase.h"

#include <wx/weakref.h>

class FilePlayCommanderIF;

// Plays and pauses the replay of the loaded log. Its picture tells what the next click does:
// the play picture while the replay stands, the pause picture while it runs.
class TbTbPlay : public QuorToolBarToolBase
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
    ~TbTbPlay() override;

    void OnTool(wxCommandEvent& event) override;
    void OnToolR(wxCommandEvent&) override {}
    void OnToolEnter(wxCommandEvent&) override {}
    void initTool() override;
    bool SendObject(int code, wxObject* object, const wxString& text) override;

    // Null before one arrived, or once it has gone.
    FilePlayCommanderIF* getCommander() const;

private:
    FilePlayCommanderIF* m_commander = nullptr;
    // Cleared by wx should the commander go before the tool.
    wxWeakRef<wxEvtHandler> m_commanderObject;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(TbTbPlay);
};
