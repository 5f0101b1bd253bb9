#pragma once

#include "application/app/QuorTuneController.h"
#include "ecu/device/QuorDeviceController.h"
#include "application/mainwindow/MainFrame.h"
#include "support/EventPump.h"

#include <wx/app.h>
#include <wx/toplevel.h>

// Stops the window's device first, so that its worker posts nothing to a window that is going,
// then destroys the window.
inline void destroyMainFrame(MainFrame* frame)
{
    if (frame == nullptr)
        return;
    if (QuorDeviceController* device = frame->getController()->getDevice())
        device->stopDevice(true);
    EventPump::forMs(20);
    frame->Destroy();
}

// Every top-level window a test left goes, and the destructions run.
inline void destroyTopLevelWindows()
{
    for (wxWindow* w : wxTopLevelWindows)
        w->Destroy();
    wxTheApp->Yield(true);
}
