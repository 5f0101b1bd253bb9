#pragma once

#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "foundation/common/DirHelper.h"
#include "shell/gui/WorkingDirDb.h"
#include "application/mainwindow/MainFrame.h"

#include "viewers/widgets/SqliteShell.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"
#include "support/StoredEcuPort.h"

#include <wx/filename.h>

#include <string>

// What a main-window test of stored gauge groups starts from: settings in which groups dock
// and GPS is off, the working stores in the settings folder, and the groups and gauges files
// the window's group manager opens, made by the sqlite3 command so no code under test writes them.
class StoredGroupFiles
{
public:
    static void writeSettings()
    {
        SettingsDir::writeFile(0, withStoredEcuPort("[environment]\ngauge_groups_float_behav=1\n[gps]\nenabled=0\n"));
        WorkingDirDb::setDatabaseDir(SettingsDir::configDir());
        wxFileName::Mkdir(DirHelper::getDir(1, true), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    }

    static wxString gaugesFile() { return SettingsDir::configDir() + "gauges-1280x1024.db"; }
    static wxString groupsFile() { return SettingsDir::configDir() + "k5groups.db"; }

    // groupRows are the VALUES of (name, hotkey); gaugeInsert is the INSERT statement of the
    // gauge rows, its columns as the test needs them.
    static void writeStores(const TempDir& files, const std::string& groupRows, const std::string& gaugeInsert)
    {
        sqliteShell(files, groupsFile(),
                    "CREATE TABLE groups (id INTEGER PRIMARY KEY AUTOINCREMENT, name VARCHAR(64), hotkey VARCHAR(16));"
                    "INSERT INTO groups (name, hotkey) VALUES " +
                        groupRows + ";");
        sqliteShell(files, gaugesFile(),
                    "CREATE TABLE gauges (id INTEGER PRIMARY KEY, name VARCHAR(32), type VARCHAR(32), x INTEGER, "
                    "y INTEGER, width INTEGER, height INTEGER, descriptor VARCHAR(32), theme VARCHAR(32), "
                    "group_id INTEGER);" +
                        gaugeInsert);
    }

    // The real main window, shown.
    static MainFrame* showMainFrame(const wxSize& size = wxSize(800, 500))
    {
        // The canvas theme of the program's start-up: the start page draws with it.
        BitmapCanvasParentBase::initDefaultTheme();
        auto* frame = new MainFrame("QuorTune", wxPoint(20, 20), size, wxStringToStringHashMap());
        frame->Show();
        return frame;
    }
};
