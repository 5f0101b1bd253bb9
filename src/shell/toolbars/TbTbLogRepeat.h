#pragma once

#include "shell/toolbars/FilePlayToolBase.h"

// Switches whether the replay starts again from the first record at the end of the log.
class TbTbLogRepeat : public FilePlayToolBase
{
public:
    enum State
    {
        STATE_OFF = 0,
        STATE_ON = 1
    };

    explicit TbTbLogRepeat(int toolId = -1);

    void OnTool(wxCommandEvent& event) override;
    void initTool() override;
    bool SendObject(int code, wxObject* object, const wxString& text) override;

    bool isRepeat() const { return m_repeat; }

private:
    bool m_repeat = false;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(TbTbLogRepeat);
};
