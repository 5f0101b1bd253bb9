#pragma once

#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "foundation/common/DirHelper.h"
#include "formats/description/MTConfigData.h"
#include "shell/gui/WorkingDirDb.h"
#include "application/mainwindow/MainFrame.h"

#include "support/MainFrameClosing.h"
#include "support/SettingsDir.h"
#include "support/ShownMainFrame.h"
#include "support/StoredEcuPort.h"
#include "support/WindowLookup.h"

#include <gtest/gtest.h>

#include <wx/filename.h>

#include <string>

// The main window shown over a fresh settings tree, no ECU and no GPS receiver.
class PlainMainFrameTest : public ::testing::Test
{
protected:
    void SetUp() override { openWindow("\n[gps]\nenabled=0\n"); }
    void TearDown() override
    {
        destroyMainFrame(frame);
        destroyTopLevelWindows();
        MTConfigData::destroyGlobal();
    }
    // The program's main settings file holds this text.
    void openWindow(const std::string& mainSettings)
    {
        frame = showMainFrame(mainSettings);
    }
    void command(int id) { WindowLookup::runCommand(frame, id); }

    SettingsDir m_settings;
    MainFrame* frame = nullptr;
};
