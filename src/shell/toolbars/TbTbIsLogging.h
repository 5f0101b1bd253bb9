#pragma once

#include "shell/toolbars/LoggingToolBase.h"

// Switches the raw recording of the ECU's packets. Its look follows the controller's log
// events only, so a switch made elsewhere shows the same way as its own click.
class TbTbIsLogging : public LoggingToolBase
{
public:
    enum State
    {
        STATE_OFF = 0,
        STATE_ON = 1,
        STATE_DISABLED = 2
    };

    explicit TbTbIsLogging(int toolId = -1);

    void OnTool(wxCommandEvent& event) override;
    void OnToolR(wxCommandEvent& event) override;
    void initTool() override;
    bool SendObject(int code, wxObject* object, const wxString& text) override;

    void OnECULogEvent(ECULogEvent& event) override;

    // The information dialog's text for a working directory.
    static wxString informationText(const wxString& workingDir);

private:
    wxDECLARE_DYNAMIC_CLASS_NO_COPY(TbTbIsLogging);
};
