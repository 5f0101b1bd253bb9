#pragma once

#include "shell/toolbars/StateLightIconBase.h"

class ProcessBase;
class QuorDeviceControllerEvent;

// A light naming the device kind found on the ECU link ("K5", "ORB", "BRANE") or "N/A" in
// red or white; a click starts or stops the worker process it was given.
class DevicesIcon : public StateLightIconBase
{
public:
    enum State
    {
        NA_RED = 0,
        NA_WHITE = 1,
        BRANE = 2,
        K5 = 3,
        ORB = 4
    };

    DevicesIcon(wxWindow* parent, wxWindowID id, const wxString& bitmapDir, wxPoint position,
                wxEvtHandler* eventSource, ProcessBase* process);
    ~DevicesIcon() override;

    void initBitmap() override;
    // States outside 0 to 4 are ignored.
    void setState(int state);
    void setDeviceKind(int kind);

    // The port cannot be opened or the link was stopped: white.
    void OnLinkOff(QuorDeviceControllerEvent& event);
    // No device found, or the one found went: red.
    void OnLinkLost(QuorDeviceControllerEvent& event);
    // A device connected or the link resumed: its kind.
    void OnLinkUp(QuorDeviceControllerEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);

private:
    ProcessBase* m_process = nullptr;
    wxEvtHandler* m_eventSource = nullptr;

    wxDECLARE_EVENT_TABLE();
};
