#pragma once

#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "foundation/common/DirHelper.h"
#include "formats/description/MTConfigData.h"
#include "ecu/device/QuorTuneEventDispatcher.h"
#include "ecu/eculink/QuorDeviceControllerEvent.h"
#include "shell/gui/WorkingDirDb.h"
#include "application/mainwindow/MainFrame.h"

#include "support/MainFrameClosing.h"
#include "support/SettingsDir.h"
#include "support/ShownMainFrame.h"
#include "support/StoredEcuPort.h"
#include "support/WindowLookup.h"

#include <gtest/gtest.h>

#include <wx/filename.h>

#include <algorithm>
#include <string>
#include <vector>

// The real main window over the settings a test writes, with the device controller's events
// it dispatches kept in order, so a test can wait for a connection or count what came.
class WatchedMainFrameTest : public ::testing::Test
{
protected:
    // settings is the whole settings file; the working stores go beside it.
    void show(const std::string& settings)
    {
        frame = showMainFrame(settings);
        frame->getEventDispatcher()->addHandler(&watcher);
        watcher.Bind(wxEVT_QUOR_DEVICE_CONTROLLER, [this](QuorDeviceControllerEvent& event) {
            codes.push_back(event.GetId());
        });
    }
    void TearDown() override
    {
        if (frame)
            frame->getEventDispatcher()->removeHandler(&watcher);
        destroyMainFrame(frame);
        destroyTopLevelWindows();
        WorkingDirDb::close();
        MTConfigData::destroyGlobal();
    }
    int count(int code) const { return static_cast<int>(std::count(codes.begin(), codes.end(), code)); }
    void command(int id) { WindowLookup::runCommand(frame, id); }

    SettingsDir dir;
    MainFrame* frame = nullptr;
    wxEvtHandler watcher;
    std::vector<int> codes;
};
