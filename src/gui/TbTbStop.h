#pragma once

#include "gui/FilePlayCommanderLink.h"
#include "gui/QuorToolBarToolBase.h"

class FilePlayCommanderIF;

// Stops the replay of the loaded log and rewinds it; the commander resets the play tool.
class TbTbStop : public QuorToolBarToolBase
{
public:
    enum State
    {
        STATE_INACTIVE = 0,
        STATE_ACTIVE = 1
    };

    explicit TbTbStop(int toolId = -1);

    void OnTool(wxCommandEvent& event) override;
    void OnToolR(wxCommandEvent&) override {}
    void OnToolEnter(wxCommandEvent&) override {}
    void initTool() override;
    bool SendObject(int code, wxObject* object, const wxString& text) override;

    FilePlayCommanderIF* getCommander() const;

private:
    FilePlayCommanderLink m_commander;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(TbTbStop);
};
