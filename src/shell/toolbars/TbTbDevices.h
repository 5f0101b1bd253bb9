#pragma once

#include "shell/toolbars/QuorToolBarToolBase.h"

class QuorDeviceControllerEvent;
class QuorTuneControllerIF;

// Shows which device the device controller found (K5, Orbel, Brane), none, or the link off.
// A left click switches the link on or off, a right click opens the connection settings.
class TbTbDevices : public QuorToolBarToolBase
{
public:
    enum State
    {
        STATE_K5 = 0,
        STATE_BRANE = 1,
        STATE_NONE = 2,
        STATE_ORBEL = 3,
        STATE_NOT_FOUND = 4
    };

    explicit TbTbDevices(int toolId = -1);

    void OnTool(wxCommandEvent& event) override;
    void OnToolR(wxCommandEvent& event) override;
    void OnToolEnter(wxCommandEvent&) override {}
    void initTool() override;
    bool SendObject(int code, wxObject* object, const wxString& text) override;

    QuorTuneControllerIF* getController() const { return m_QuorTuneController; }

private:
    void OnCannotOpenPort(QuorDeviceControllerEvent& event);
    void OnDeviceConnected(QuorDeviceControllerEvent& event);
    void OnDeviceNotFound(QuorDeviceControllerEvent& event);
    void OnDeviceDisconnected(QuorDeviceControllerEvent& event);
    void OnStopped(QuorDeviceControllerEvent& event);
    void OnDeviceResumed(QuorDeviceControllerEvent& event);
    void showDeviceOf(const QuorDeviceControllerEvent& event, const char* handler, int line);
    void show(int state, const wxString& shortHelp);

    // Only its interface: the application controller lives in an area above this one.
    QuorTuneControllerIF* m_QuorTuneController = nullptr;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(TbTbDevices);
};
