#pragma once

#include "gui/FilePlayCommanderLink.h"
#include "gui/QuorToolBarToolBase.h"

class FilePlayCommanderIF;

// Switches whether the replay starts again from the first record at the end of the log.
class TbTbLogRepeat : public QuorToolBarToolBase
{
public:
    enum State
    {
        STATE_OFF = 0,
        STATE_ON = 1
    };

    explicit TbTbLogRepeat(int toolId = -1);

    void OnTool(wxCommandEvent& event) override;
    void OnToolR(wxCommandEvent&) override {}
    void OnToolEnter(wxCommandEvent&) override {}
    void initTool() override;
    bool SendObject(int code, wxObject* object, const wxString& text) override;

    FilePlayCommanderIF* getCommander() const;
    bool isRepeat() const { return m_repeat; }

private:
    FilePlayCommanderLink m_commander;
    bool m_repeat = false;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(TbTbLogRepeat);
};
