#pragma once

#include "shell/toolbars/LoggingToolBase.h"

// Switches the advanced recording, which may also write out what the log history holds.
// Numbers its off and on states the other way round from the raw tool.
class TbTbIsAdvLogging : public LoggingToolBase
{
public:
    enum State
    {
        STATE_ON = 0,
        STATE_OFF = 1,
        STATE_DISABLED = 2
    };

    explicit TbTbIsAdvLogging(int toolId = -1);

    void OnTool(wxCommandEvent& event) override;
    void OnToolR(wxCommandEvent& event) override;
    void initTool() override;
    bool SendObject(int code, wxObject* object, const wxString& text) override;

    void OnECULogEvent(ECULogEvent& event) override;

    // The setting message for a stored "quorlogpreferences" value.
    static wxString settingText(long preference);

private:
    wxDECLARE_DYNAMIC_CLASS_NO_COPY(TbTbIsAdvLogging);
};
