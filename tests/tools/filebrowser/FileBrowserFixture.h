#pragma once

#include "tools/filebrowser/FileOpenDlg.h"

#include "foundation/common/DirHelper.h"
#include "tools/filebrowser/FileDialogSettingsSQL.h"

#include "support/ShippedProgramTree.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/toolbar.h>

#include <cstdlib>

// The shipped tree with a writable part of its own and a documents folder; the settings store
// starts empty.
class FileBrowserFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        for (unsigned id : {DirHelper::DIR_CONFIG, DirHelper::DIR_ECU})
            if (!wxDirExists(DirHelper::getDir(id)))
                wxMkdir(DirHelper::getDir(id));
        folder = docs.path() + "/";
    }
    void TearDown() override
    {
        FileDialogSettingsSQL::close();
    }

    // A tool of the browser's bar used, as a click sends it.
    static void tool(FileOpenDlg& dialog, int id, int state = 0)
    {
        wxCommandEvent event(wxEVT_TOOL, id);
        event.SetInt(state);
        event.SetEventObject(dialog.getToolBar());
        dialog.getToolBar()->GetEventHandler()->ProcessEvent(event);
    }

    ShippedProgramTree tree;
    TempDir docs;
    wxString folder;
};
