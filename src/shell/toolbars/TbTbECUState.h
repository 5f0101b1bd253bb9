#pragma once

#include "shell/toolbars/QuorToolBarToolBase.h"

class QuorDeviceControllerEvent;

// Shows the link to the ECU: off, nothing found, run time, boot loader or password-locked.
// Driven only by the device events the layout handler passes on; clicks do nothing.
class TbTbECUState : public QuorToolBarToolBase
{
public:
    enum State
    {
        STATE_FALSE = 1,
        STATE_OFFLINE = 2,
        STATE_BOOT = 4,
        STATE_RUNTIME = 5,
        STATE_LOCKED = 6
    };

    explicit TbTbECUState(int toolId = -1);

    void OnTool(wxCommandEvent&) override {}
    void OnToolR(wxCommandEvent&) override {}
    void OnToolEnter(wxCommandEvent&) override {}
    void initTool() override;
    bool SendObject(int code, wxObject* object, const wxString& text) override;

private:
    void OnLinkOffline(QuorDeviceControllerEvent& event);
    void OnLinkLost(QuorDeviceControllerEvent& event);
    void OnLinkUp(QuorDeviceControllerEvent& event);
    void OnLinkLocked(QuorDeviceControllerEvent& event);

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(TbTbECUState);
};
