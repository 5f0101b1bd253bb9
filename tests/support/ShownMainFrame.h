#pragma once

#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "foundation/common/DirHelper.h"
#include "shell/gui/WorkingDirDb.h"
#include "application/mainwindow/MainFrame.h"

#include "support/SettingsDir.h"
#include "support/StoredEcuPort.h"

#include <wx/filename.h>

#include <string>

// The program's main window shown over the settings tree, its main settings file holding the
// text with the ECU's port stored, the working stores beside it. The caller owns the window.
inline MainFrame* showMainFrame(const std::string& mainSettings,
                                const wxStringToStringHashMap& options = wxStringToStringHashMap())
{
    SettingsDir::writeFile(0, withStoredEcuPort(mainSettings));
    WorkingDirDb::setDatabaseDir(SettingsDir::configDir());
    wxFileName::Mkdir(DirHelper::getDir(1, true), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    // The canvas theme of the program's start-up: the start page draws with it.
    BitmapCanvasParentBase::initDefaultTheme();
    auto* frame = new MainFrame("QuorTune", wxPoint(20, 20), wxSize(700, 400), options);
    frame->Show();
    return frame;
}
