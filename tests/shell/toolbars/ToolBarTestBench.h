#pragma once

#include "foundation/common/DirHelper.h"
#include "shell/toolbars/FrameLayoutHandler.h"
#include "shell/toolbars/QuorToolBarToolBase.h"

#include "ToolBarFrame.h"
#include "support/EventPump.h"
#include "support/SettingsDir.h"
#include "support/TestPaths.h"
#include "support/ToolIcons.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/toolbar.h>

#include <cstring>
#include <memory>

// The frame and bar of ToolBarFrame over the program's tool pictures in a settings tree of
// its own, shown for each test.
class ToolBarTestBench : public ::testing::Test, protected ToolBarFrame
{
protected:
    void SetUp() override
    {
        copyProgramToolPictures();
        openBar("tool bar bench", wxSize(500, 120), barSize, wxTB_FLAT | wxTB_HORIZONTAL);
        frame->Show();
    }
    void TearDown() override { closeBar(); }

    template <typename Tool> Tool* place(const char* key, const wxString& param = wxString(), int itemId = -1)
    {
        auto* tool = dynamic_cast<Tool*>(layout->createTool(toolBar, key, param, itemId));
        toolBar->Realize();
        return tool;
    }
    // A menu choice as it reaches the bar from a menu popped up on it.
    void choose(int id, bool checked = false)
    {
        wxCommandEvent event(wxEVT_COMMAND_MENU_SELECTED, id);
        event.SetInt(checked ? 1 : 0);
        event.SetEventObject(toolBar);
        toolBar->ProcessWindowEvent(event);
    }
    static bool same(const wxImage& shownImage, const wxImage& expected) { return sameImage(shownImage, expected); }
    bool shows(const QuorToolBarToolBase* tool, const char* picture) const
    {
        return ToolBarFrame::shows(tool, picture, barSize);
    }
    bool showsWhenDisabled(const QuorToolBarToolBase* tool, const char* picture) const
    {
        return ToolBarFrame::showsWhenDisabled(tool, picture, barSize);
    }

    const int barSize = 32;
    SettingsDir dir;
};
