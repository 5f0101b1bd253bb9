#pragma once

#include <wx/event.h>

class QuorDeviceController;
class wxWindow;

// The SD-card commands of the Tools menu. Not built yet; requests are only logged.
class SDCardDirector : public wxEvtHandler
{
public:
    SDCardDirector(wxWindow* mainFrame, QuorDeviceController* device);
    void runCommand(int command);
    wxWindow* getMainFrame() const { return m_mainFrame; }
    QuorDeviceController* getDevice() const { return m_device; }

private:
    wxWindow* m_mainFrame;
    QuorDeviceController* m_device;
};
