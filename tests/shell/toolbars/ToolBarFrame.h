#pragma once

#include "shell/toolbars/FrameLayoutHandler.h"
#include "shell/toolbars/QuorToolBarToolBase.h"

#include "support/EventPump.h"
#include "support/ToolIcons.h"

#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/toolbar.h>

#include <memory>

class RTDataMgrFacade;

// A real frame with one tool bar whose tools the layout handler places: what a tool shows,
// its help and whether it is enabled are read back from the bar, as the user sees them.
class ToolBarFrame
{
protected:
    // The frame and its bar, not shown yet, so that tools can be placed first.
    void openBar(const char* title, const wxSize& frameSize, int iconSize, long style = wxTB_HORIZONTAL,
                 RTDataMgrFacade* live = nullptr)
    {
        frame = new wxFrame(nullptr, wxID_ANY, title, wxPoint(30, 30), frameSize);
        layout = std::make_unique<FrameLayoutHandler>(frame, nullptr, live);
        newBar(iconSize, style);
    }
    // A fresh bar in the frame, as the main window builds one after the layout is cleared.
    void newBar(int iconSize, long style = wxTB_HORIZONTAL)
    {
        toolBar = new wxToolBar(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, style);
        toolBar->SetToolBitmapSize(wxSize(iconSize, iconSize));
        frame->SetToolBar(toolBar);
    }
    // The tools go with the handler, before the frame they sit in.
    void closeBar()
    {
        layout.reset();
        frame->Destroy();
        EventPump::forMs(20);
    }

    // A press of the tool as the bar hands it on.
    void click(const QuorToolBarToolBase* tool, wxEventType type = wxEVT_COMMAND_MENU_SELECTED)
    {
        wxCommandEvent event(type, tool->getToolId());
        event.SetEventObject(toolBar);
        toolBar->ProcessWindowEvent(event);
    }
    wxString help(const QuorToolBarToolBase* tool) const { return toolBar->GetToolShortHelp(tool->getToolId()); }
    wxString longHelp(const QuorToolBarToolBase* tool) const { return toolBar->GetToolLongHelp(tool->getToolId()); }
    bool enabled(const QuorToolBarToolBase* tool) const { return toolBar->GetToolEnabled(tool->getToolId()); }
    wxImage shown(const QuorToolBarToolBase* tool) const
    {
        return toolBar->FindById(tool->getToolId())->GetNormalBitmap().ConvertToImage();
    }
    wxImage shownDisabled(const QuorToolBarToolBase* tool) const
    {
        return toolBar->FindById(tool->getToolId())->GetDisabledBitmap().ConvertToImage();
    }
    // Whether the tool shows the icons folder's picture at the given size.
    bool shows(const QuorToolBarToolBase* tool, const wxString& picture, int iconSize) const
    {
        return sameImage(shown(tool), toolIconAt(picture, iconSize));
    }
    bool showsWhenDisabled(const QuorToolBarToolBase* tool, const wxString& picture, int iconSize) const
    {
        return sameImage(shownDisabled(tool), toolIconAt(picture, iconSize));
    }

    wxFrame* frame = nullptr;
    std::unique_ptr<FrameLayoutHandler> layout;
    wxToolBar* toolBar = nullptr;
};
