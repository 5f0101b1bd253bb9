#pragma once

#include "viewers/loggraph/MultiValueGraph.h"
#include "ecudata/realtime/LogHistoryMgr.h"
#include "shell/toolbars/FrameLayoutHandler.h"
#include "shell/toolbars/TbTbEditMode.h"
#include "viewers/widgets/GaugeCarrierAuiMDIChildFrame.h"
#include "viewers/widgets/GaugeGroupManagerSQL.h"
#include "viewers/widgets/GroupMember.h"
#include "viewers/widgets/QuorWidgetBase.h"

#include "support/EventPump.h"
#include "support/GroupPage.h"
#include "support/MenuClicks.h"
#include "support/ShippedGroupsK5Window.h"
#include "support/TestPaths.h"
#include "support/WindowLookup.h"

#include <gtest/gtest.h>

#include <wx/aui/auibook.h>
#include <wx/display.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <vector>

// The shipped-groups window with its group pages at hand: a group's page in the tabbed area, its
// gauges and its log graph, a group chosen from View > Group or shown as a user shows it, the
// window maximised, and the edit-mode tool of the main tool bar.
class GroupPagesK5Window : public ShippedGroupsK5Window
{
protected:
    // The docked page of the group of that title; null while it is not there.
    GaugeCarrierAuiMDIChildFrame* page(const wxString& title) const
    {
        return groupPage(frame, title);
    }
    // Every gauge of the group's page, hidden ones too.
    std::vector<QuorWidgetBase*> gaugesOf(const wxString& group) const
    {
        std::vector<QuorWidgetBase*> gauges;
        if (GaugeCarrierAuiMDIChildFrame* carrier = page(group))
            WindowLookup::collect(carrier, gauges);
        return gauges;
    }
    // The gauges of the group's page that are shown.
    std::vector<QuorWidgetBase*> shownGaugesOf(const wxString& group) const
    {
        std::vector<QuorWidgetBase*> gauges = gaugesOf(group);
        gauges.erase(std::remove_if(gauges.begin(), gauges.end(), [](QuorWidgetBase* g) { return !g->IsShown(); }),
                     gauges.end());
        return gauges;
    }
    // The log graph of the group's page; null while the page or its graph is not there.
    MultiValueGraph* graphOfGroup(const wxString& group) const
    {
        GaugeCarrierAuiMDIChildFrame* carrier = page(group);
        return carrier ? WindowLookup::childOf<MultiValueGraph>(carrier) : nullptr;
    }
    // The channel the gauge shows, by its group row.
    static wxString symbolOf(QuorWidgetBase* gauge)
    {
        auto* member = dynamic_cast<GroupMember*>(gauge);
        return member ? member->getGroupProperties().name : wxString();
    }
    static int historyLength()
    {
        LogHistoryMgr* history = LogHistoryMgr::getInstance();
        return history != nullptr ? history->getRecordCount(LogHistoryBase::LHK_REALTIME) : 0;
    }
    // The log the program ships with the sample firmware.
    static wxString exampleLog()
    {
        return wxString(TestPaths::programDir()) + "/defaultfirmwareconfigs/k5-1.4.0-example.quorlog";
    }

    // View > Group and the group's row, as the menu hands the choice to the window.
    bool chooseGroup(const wxString& name)
    {
        for (wxMenuItem* item : frame->getGaugeGroupManager()->getGroupMenu()->GetMenuItems())
        {
            if (!item->IsCheckable() || item->GetItemLabel().BeforeFirst('\t') != name)
                continue;
            item->Check(true);
            command(item->GetId());
            return true;
        }
        return false;
    }
    // The group shown as a user shows it: its row of View > Group clicked unless its page is
    // there already, and then its tab, so that its page is in front with shown gauges.
    void showGroup(const char* group)
    {
        if (page(group) == nullptr)
        {
            // Groups shown in quick succession are refused for half a second.
            EventPump::forMs(700);
            ASSERT_EQ(MenuClicks::choose(frame.get(), {"View", "Group", group}), "");
        }
        ASSERT_TRUE(EventPump::until([&] { return page(group) != nullptr && !shownGaugesOf(group).empty(); }, 5000))
            << group;
        wxAuiNotebook* notebook = frame->GetNotebook();
        const int index = notebook->GetPageIndex(page(group));
        if (notebook->GetSelection() != index)
        {
            wxAuiTabCtrl* tabs = nullptr;
            int at = 0;
            ASSERT_TRUE(notebook->FindTab(page(group), &tabs, &at) && tabs != nullptr);
            const wxRect tab = tabs->GetPage(size_t(at)).rect;
            wxUIActionSimulator mouse;
            mouse.MouseMove(tabs->ClientToScreen(tab.GetPosition() + wxPoint(tab.width / 2, tab.height / 2)));
            EventPump::forMs(100);
            mouse.MouseClick();
            ASSERT_TRUE(EventPump::until([&] { return notebook->GetSelection() == index; }, 5000)) << group;
        }
        EventPump::forMs(800);
    }

    // The window maximised on the screen's work area, its pages laid out again.
    void maximise()
    {
        frame->Maximize(true);
        const wxSize work = wxDisplay(0u).GetClientArea().GetSize();
        EventPump::until([&] { return frame->IsMaximized() && frame->GetSize().x >= work.x - 2; }, 5000);
        EventPump::forMs(800);
    }

    // The edit-mode tool of the main tool bar; null without one.
    TbTbEditMode* editModeTool() const
    {
        TbTbEditMode* tool = nullptr;
        for (QuorToolBarToolBase* one : frame->getFrameLayoutHandler()->getTools())
            if (auto* mode = dynamic_cast<TbTbEditMode*>(one))
                tool = mode;
        return tool;
    }
    // The edit-mode tool pressed, as its tool bar hands the press on.
    void toggleEditMode()
    {
        TbTbEditMode* tool = editModeTool();
        ASSERT_NE(tool, nullptr) << "the edit-mode tool of the main tool bar";
        wxCommandEvent press(wxEVT_MENU);
        tool->OnTool(press);
    }
    // Edit mode entered by that press, its page laid out again.
    void enterEditMode()
    {
        ASSERT_NO_FATAL_FAILURE(toggleEditMode());
        ASSERT_TRUE(frame->getGaugeGroupManager()->isEditMode());
        EventPump::forMs(300);
    }
    // The start-up group's page once the window has taken that size.
    GaugeCarrierAuiMDIChildFrame* enginePageAt(const wxSize& size)
    {
        frame->SetSize(size);
        EventPump::forMs(300);
        return page("Engine");
    }
};
