#pragma once

#include <wx/event.h>

class CommunicationEvent;
class QuorDeviceControllerEvent;
class wxWindow;

// Shows the progress of the device controller's long steps over the main window. For now it
// only counts what reaches it.
class DeviceControllerProgressBarManager : public wxEvtHandler
{
public:
    explicit DeviceControllerProgressBarManager(wxWindow* mainFrame);

    int getDeviceEventCount() const { return m_deviceEvents; }
    wxWindow* getMainFrame() const { return m_mainFrame; }

private:
    void OnDeviceEvent(QuorDeviceControllerEvent& event);
    void OnCommunicationEvent(CommunicationEvent& event);

    wxWindow* m_mainFrame;
    int m_deviceEvents = 0;
};
