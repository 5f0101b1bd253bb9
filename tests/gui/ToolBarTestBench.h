/*
 * Gives tool bar tests a visible frame and the helpers to place a tool, send it events and read
 * back its texts, pictures and enabled state. Tools are created through the layout handler and
 * then addressed on the bar by their id, so the reading helpers need a tool that has been placed.
 */
#pragma once

#include "common/DirHelper.h"
#include "gui/FrameLayoutHandler.h"
#include "gui/QuorToolBarToolBase.h"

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

// A real frame with one tool bar whose tools the layout handler places, over the program's
// tool pictures: what a tool shows is read back from the bar.
class ToolBarTestBench : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The pictures are copied before any tool can be created, so they are in place when a tool
        // looks for its icon.
        copyProgramToolPictures();
        frame = new wxFrame(nullptr, wxID_ANY, "tool bar bench", wxPoint(30, 30), wxSize(500, 120));
        layout = std::make_unique<FrameLayoutHandler>(frame, nullptr, nullptr);
        toolBar = new wxToolBar(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTB_FLAT | wxTB_HORIZONTAL);
        // The bitmap size is set before the first tool is added; the bar lays out its tools by it.
        toolBar->SetToolBitmapSize(wxSize(barSize, barSize));
        frame->SetToolBar(toolBar);
        frame->Show();
    }
    void TearDown() override
    {
        // The layout goes before the frame and bar it was given pointers to. The frame itself is
        // deleted later, while events are pumped.
        layout.reset();
        frame->Destroy();
        EventPump::forMs(20);
    }

    // Returns null if the key yields a tool of another class than Tool. Realize is needed after
    // each addition for the bar to take up the new tool.
    template <typename Tool> Tool* place(const char* key, const wxString& param = wxString(), int itemId = -1)
    {
        auto* tool = dynamic_cast<Tool*>(layout->createTool(toolBar, key, param, itemId));
        toolBar->Realize();
        return tool;
    }
    // The event is handled before the call returns, so a test can check the result at once.
    // Another type can be passed to imitate something other than a plain click.
    void click(QuorToolBarToolBase* tool, wxEventType type = wxEVT_COMMAND_MENU_SELECTED)
    {
        wxCommandEvent event(type, tool->getToolId());
        event.SetEventObject(toolBar);
        toolBar->ProcessWindowEvent(event);
    }
    // A menu choice as it reaches the bar from a menu popped up on it.
    void choose(int id, bool checked = false)
    {
        // The integer carries the check mark, which is what IsChecked reads in a handler.
        wxCommandEvent event(wxEVT_COMMAND_MENU_SELECTED, id);
        event.SetInt(checked ? 1 : 0);
        event.SetEventObject(toolBar);
        toolBar->ProcessWindowEvent(event);
    }
    wxString help(const QuorToolBarToolBase* tool) const { return toolBar->GetToolShortHelp(tool->getToolId()); }
    wxString longHelp(const QuorToolBarToolBase* tool) const { return toolBar->GetToolLongHelp(tool->getToolId()); }
    bool enabled(const QuorToolBarToolBase* tool) const { return toolBar->GetToolEnabled(tool->getToolId()); }
    // FindById returns null for an id that is not on the bar, so the tool must have been placed
    // before.
    wxImage shown(const QuorToolBarToolBase* tool) const
    {
        return toolBar->FindById(tool->getToolId())->GetNormalBitmap().ConvertToImage();
    }
    static bool same(const wxImage& shownImage, const wxImage& expected) { return sameImage(shownImage, expected); }
    bool shows(const QuorToolBarToolBase* tool, const char* picture) const
    {
        return same(shown(tool), toolIconAt(picture, barSize));
    }
    bool showsWhenDisabled(const QuorToolBarToolBase* tool, const char* picture) const
    {
        return same(toolBar->FindById(tool->getToolId())->GetDisabledBitmap().ConvertToImage(),
                    toolIconAt(picture, barSize));
    }

    // Used both for the bar's bitmaps and for the expected pictures. The two must agree, or the
    // image comparisons would fail on size alone.
    const int barSize = 32;
    SettingsDir dir;
    wxFrame* frame = nullptr;
    std::unique_ptr<FrameLayoutHandler> layout;
    wxToolBar* toolBar = nullptr;
};
