#pragma once

#include "application/mainwindow/MainFrame.h"
#include "shell/toolbars/FrameLayoutHandler.h"
#include "shell/toolbars/TbTbEditMode.h"
#include "viewers/widgets/GaugeCarrierAuiMDIChildFrame.h"

#include "toolkit/bitmapcanvas/CanvasProbes.h"
#include "support/ContextMenuKeys.h"
#include "support/EventPump.h"

#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/modalhook.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

// A gauge added to a group page of the running main window as a user adds it: edit mode from
// the main tool bar, a right click on a free place of the page and, in its menu, "Add new
// gauge" > the entry, all through the X server.
class GaugeAddedByTheMenu
{
    // Answers the question for layout changes not saved with Save while it lives; ahead of
    // the hooks registered before it.
    class SaveTheLayout : public wxModalDialogHook
    {
    public:
        SaveTheLayout() { Register(); }
        ~SaveTheLayout() override { Unregister(); }

    protected:
        int Enter(wxDialog* dialog) override
        {
            return dialog->GetTitle() == "Gauges layout" ? int(wxID_YES) : int(wxID_NONE);
        }
        void Exit(wxDialog*) override {}
    };

public:
    // The main tool bar's edit-mode tool pressed.
    static void toggleEditMode(MainFrame* frame)
    {
        TbTbEditMode* tool = nullptr;
        for (QuorToolBarToolBase* one : frame->getFrameLayoutHandler()->getTools())
            if (auto* mode = dynamic_cast<TbTbEditMode*>(one))
                tool = mode;
        ASSERT_NE(tool, nullptr) << "the edit-mode tool of the main tool bar";
        // The user who added a gauge keeps it: leaving edit mode, the layout is saved.
        SaveTheLayout answer;
        wxCommandEvent press(wxEVT_MENU);
        tool->OnTool(press);
    }

    // A place of the page where a gauge of that size fits beside the group's gauges, in the
    // page's own coordinates; (-1, -1) when there is none.
    static wxPoint freeSpot(wxWindow* area, const wxSize& room = wxSize(230, 270))
    {
        const wxSize client = area->GetClientSize();
        for (int y = 10; y + room.y < client.y; y += 10)
            for (int x = 10; x + room.x < client.x; x += 10)
            {
                const wxRect wanted(wxPoint(x, y), room);
                bool free = true;
                for (wxWindow* child : area->GetChildren())
                    free = free && !(child->IsShown() && child->GetRect().Intersects(wanted));
                if (free)
                    return wxPoint(x + 5, y + 5);
            }
        return wxPoint(-1, -1);
    }

    // In edit mode, the page's menu at a free place and the entry of "Add new gauge" by the
    // keyboard; waits until added() holds. The menu holds the window's thread while it is
    // open, so the keys come from another thread.
    static void add(GaugeCarrierAuiMDIChildFrame* carrier, const wxString& entryLabel,
                    const std::function<bool()>& added, const wxSize& room = wxSize(230, 270))
    {
        wxWindow* area = carrier->getScrollArea();
        const wxPoint spot = freeSpot(area, room);
        ASSERT_NE(spot, wxPoint(-1, -1)) << "no free place on the page";
        // The entry's place in the submenu, counted as the keys count it.
        int entry = -1;
        {
            std::unique_ptr<wxMenu> menu(carrier->buildContextMenu(spot));
            ASSERT_NE(menu, nullptr) << "no edit-mode menu";
            ASSERT_EQ(menu->FindItemByPosition(0)->GetItemLabelText(), "Add new gauge");
            wxMenu* gauges = menu->FindItemByPosition(0)->GetSubMenu();
            for (size_t i = 0; i < gauges->GetMenuItemCount(); ++i)
                if (gauges->FindItemByPosition(i)->GetItemLabelText() == entryLabel)
                    entry = static_cast<int>(i);
        }
        ASSERT_GE(entry, 0) << entryLabel;
        ASSERT_TRUE(CanvasProbes::pointTo(area, spot));
        chooseFromContextMenu(carrier, 1, entry, added);
    }
};
