// The main window's tabbed area as the user resizes it: the group pages, the fixed tabs and
// the log graph follow the window, Reset Layout brings back the default window, and leaving
// edit mode leaves the page where its gauges start.
#include "bitmapcanvas/bcStatusBar.h"
#include "common/RecentQuorFiles.h"
#include "config/DisplaySizeProvider.h"
#include "device/QuorDeviceController.h"
#include "gui/DisplayHelper.h"
#include "gui/FrameLayoutHandler.h"
#include "gui/TbTbEditMode.h"
#include "mainwindow/MainFrameCommands.h"
#include "widgets/GaugeCarrierAuiMDIChildFrame.h"
#include "widgets/GaugeGroupManagerSQL.h"
#include "widgets/MultiValueGraph.h"
#include "widgets/QuorFlagWidget.h"
#include "widgets/QuorWidgetBase.h"

#include "support/SampleK5Window.h"

#include <wx/aui/auibook.h>
#include <wx/dirdlg.h>
#include <wx/modalhook.h>
#include <wx/toolbar.h>

namespace
{
class MainFrameLayoutFollowsTest : public SampleK5Window
{
protected:
    // The program learns the screen's size at its start; the gauges file is chosen by it.
    MainFrameLayoutFollowsTest() { DisplayHelper::installDisplaySize(); }
    ~MainFrameLayoutFollowsTest() override { DisplaySizeProvider::set(DisplaySizeProvider::Lookup()); }

    GaugeCarrierAuiMDIChildFrame* page(const wxString& title) const
    {
        wxAuiNotebook* notebook = frame->GetNotebook();
        for (size_t i = 0; notebook && i < notebook->GetPageCount(); ++i)
            if (notebook->GetPageText(i) == title)
                return dynamic_cast<GaugeCarrierAuiMDIChildFrame*>(notebook->GetPage(i));
        return nullptr;
    }
    void toggleEditMode()
    {
        TbTbEditMode* tool = nullptr;
        for (QuorToolBarToolBase* one : frame->getFrameLayoutHandler()->getTools())
            if (auto* mode = dynamic_cast<TbTbEditMode*>(one))
                tool = mode;
        ASSERT_NE(tool, nullptr) << "the edit-mode tool of the main tool bar";
        wxCommandEvent press(wxEVT_MENU);
        tool->OnTool(press);
    }
    // The size a page of the tabbed area is given: the notebook less its tab row.
    wxSize pageRoom() const
    {
        wxAuiNotebook* notebook = frame->GetNotebook();
        const int selected = notebook->GetSelection();
        return selected == wxNOT_FOUND ? wxSize() : notebook->GetPage(static_cast<size_t>(selected))->GetSize();
    }
    void startOnline()
    {
        ASSERT_TRUE(startedOnline());
        ASSERT_TRUE(EventPump::until([&] { return page("Engine") != nullptr; }, 10000));
    }
};
} // namespace

TEST_F(MainFrameLayoutFollowsTest, TheGroupPageAndItsLogGraphFollowTheWindowsSize)
{
    NameTheEcuHook dialogs;
    startOnline();
    GaugeCarrierAuiMDIChildFrame* carrier = page("Engine");
    MultiValueGraph* graph = WindowLookup::childOf<MultiValueGraph>(carrier);
    ASSERT_NE(graph, nullptr) << "the log graph of the shipped start-up group";
    const struct
    {
        const char* what;
        wxSize size;
    } steps[] = {{"enlarged", {1250, 950}}, {"smaller", {800, 600}}, {"enlarged again", {1200, 900}}};
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.what);
        frame->SetSize(step.size);
        EventPump::forMs(300);
        wxAuiNotebook* notebook = frame->GetNotebook();
        // The tab row takes its share; the page has all of the rest, less the notebook's border.
        EXPECT_EQ(notebook->GetSize().x, frame->GetClientSize().x);
        EXPECT_GE(carrier->GetClientSize().x, notebook->GetSize().x - 4);
        EXPECT_GE(carrier->GetClientSize().y, notebook->GetSize().y - 40);
        EXPECT_EQ(carrier->getScrollArea()->GetSize(), carrier->GetClientSize());
        // The graph keeps the place and size the group's layout gives it at any window size.
        EXPECT_EQ(graph->GetSize(), wxSize(980, 340));
        EXPECT_EQ(graph->GetPosition(), wxPoint(0, 240));
    }
    frame->ShowFullScreen(true);
    EventPump::forMs(300);
    EXPECT_GE(carrier->GetClientSize().x, frame->GetClientSize().x - 4) << "full screen";
    frame->ShowFullScreen(false);
    EventPump::forMs(300);
    EXPECT_EQ(carrier->getScrollArea()->GetSize(), carrier->GetClientSize()) << "back from full screen";
    EXPECT_TRUE(dialogs.unexpected.empty());
}

TEST_F(MainFrameLayoutFollowsTest, ResetLayoutGivesTheDefaultWindowAndPage)
{
    NameTheEcuHook dialogs;
    startOnline();
    frame->SetSize(wxRect(5, 5, 640, 480));
    EventPump::forMs(300);
    command(MF_RESET_LAYOUT);
    EventPump::forMs(300);
    // The window of a first start on this 1280 x 1024 screen: 1024 x 768, centred.
    EXPECT_EQ(frame->GetSize(), wxSize(1024, 768));
    EXPECT_EQ(frame->GetPosition(), wxPoint((1280 - 1024) / 2, (1024 - 768) / 2));
    GaugeCarrierAuiMDIChildFrame* carrier = page("Engine");
    ASSERT_NE(carrier, nullptr);
    EXPECT_GE(carrier->GetClientSize().x, 1024 - 4);
    EXPECT_EQ(carrier->getScrollArea()->GetViewStart(), wxPoint(0, 0));
    EXPECT_TRUE(dialogs.unexpected.empty());
}

TEST_F(MainFrameLayoutFollowsTest, TheStartHereTabReopenedFillsItsPage)
{
    NameTheEcuHook dialogs;
    startOnline();
    frame->SetSize(wxSize(1100, 800));
    EventPump::forMs(300);
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        if (frame->FindWindow(FrameLayoutHandler::ID_START_TAB))
        {
            wxCommandEvent close(wxEVT_MENU, FrameLayoutHandler::ID_START_TAB_ITEM);
            close.SetInt(0);
            frame->getFrameLayoutHandler()->ProcessEvent(close);
            EventPump::until([&] { return frame->FindWindow(FrameLayoutHandler::ID_START_TAB) == nullptr; }, 3000);
        }
        wxCommandEvent open(wxEVT_MENU, FrameLayoutHandler::ID_START_TAB_ITEM);
        open.SetInt(1);
        frame->getFrameLayoutHandler()->ProcessEvent(open);
        EventPump::forMs(300);
        wxWindow* tab = frame->FindWindow(FrameLayoutHandler::ID_START_TAB);
        ASSERT_NE(tab, nullptr);
        wxAuiNotebook* notebook = frame->GetNotebook();
        ASSERT_NE(notebook->GetPageIndex(tab), wxNOT_FOUND);
        EXPECT_EQ(notebook->GetPage(static_cast<size_t>(notebook->GetSelection())), tab) << "shown";
        EXPECT_TRUE(tab->IsShownOnScreen());
        EXPECT_GE(tab->GetSize().x, frame->GetClientSize().x - 4);
        EXPECT_GE(tab->GetSize().y, notebook->GetSize().y - 40);
        ASSERT_FALSE(tab->GetChildren().empty());
        EXPECT_EQ(tab->GetChildren().front()->GetSize(), tab->GetClientSize()) << "the welcome page fills it";
    }
    EXPECT_TRUE(dialogs.unexpected.empty());
}

TEST_F(MainFrameLayoutFollowsTest, LeavingEditModeLeavesThePageUnscrolled)
{
    NameTheEcuHook dialogs;
    startOnline();
    frame->SetSize(wxSize(600, 450));
    EventPump::forMs(300);
    GaugeCarrierAuiMDIChildFrame* carrier = page("Engine");
    ASSERT_NE(carrier, nullptr);
    toggleEditMode();
    ASSERT_TRUE(frame->getGaugeGroupManager()->isEditMode());
    EventPump::forMs(300);
    carrier->getScrollArea()->Scroll(3, 4);
    toggleEditMode();
    ASSERT_FALSE(frame->getGaugeGroupManager()->isEditMode());
    EventPump::forMs(300);
    EXPECT_EQ(carrier->getScrollArea()->GetViewStart(), wxPoint(0, 0));
    std::vector<QuorWidgetBase*> gauges;
    WindowLookup::collect(carrier, gauges);
    ASSERT_FALSE(gauges.empty());
    // The first gauge of the layout stands at the page's corner again.
    EXPECT_EQ(gauges.front()->GetPosition(), wxPoint(0, 0));
    EXPECT_TRUE(dialogs.unexpected.empty());
}

namespace
{
// The submenu of a top-level menu's item.
wxMenu* submenuOf(wxFrame* frame, const wxString& menuTitle, const wxString& label)
{
    const int id = WindowLookup::menuItem(frame, menuTitle, label);
    wxMenuItem* item = id == wxNOT_FOUND ? nullptr : frame->GetMenuBar()->FindItem(id);
    return item ? item->GetSubMenu() : nullptr;
}
std::vector<wxString> labelsOf(wxMenu* menu)
{
    std::vector<wxString> labels;
    for (wxMenuItem* item : menu->GetMenuItems())
        labels.push_back(item->GetItemLabelText());
    return labels;
}

// Cancels every dialog and remembers its title, or a folder chooser's message.
class CancelEveryDialog : public wxModalDialogHook
{
public:
    CancelEveryDialog() { Register(); }
    ~CancelEveryDialog() override { Unregister(); }
    std::vector<wxString> titles;

protected:
    int Enter(wxDialog* dialog) override
    {
        auto* chooser = dynamic_cast<wxDirDialog*>(dialog);
        titles.push_back(chooser ? chooser->GetMessage() : dialog->GetTitle());
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};
} // namespace

TEST_F(MainFrameLayoutFollowsTest, EmptyRecentListsSayNoneAndFilledOnesListTheirFiles)
{
    ASSERT_TRUE(loaded) << firmware.error();
    start();
    EventPump::forMs(200);
    for (const bool isLog : {true, false})
    {
        SCOPED_TRACE(isLog ? "logs" : "configs");
        wxMenu* menu = submenuOf(frame.get(), "File", isLog ? "Recent log files" : "Recent config files");
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->GetMenuItemCount(), 1u);
        wxMenuItem* none = menu->FindItemByPosition(0);
        EXPECT_EQ(none->GetItemLabelText(), "(none)");
        EXPECT_FALSE(none->IsEnabled());

        const wxString path = writable.path() + (isLog ? "/a.quorlog" : "/a.quorcfg");
        RecentQuorFiles::updateFile(path, isLog);
        frame->updateRecentMenus(isLog ? 1 : 2);
        menu = isLog ? frame->getRecentLogMenu() : frame->getRecentConfigMenu();
        EXPECT_EQ(labelsOf(menu), std::vector<wxString>{"1  " + path}) << "no placeholder beside a file";
        RecentQuorFiles::deleteFile(path, isLog);
        frame->updateRecentMenus(isLog ? 1 : 2);
        EXPECT_EQ(labelsOf(isLog ? frame->getRecentLogMenu() : frame->getRecentConfigMenu()),
                  std::vector<wxString>{"(none)"});
    }
}

TEST_F(MainFrameLayoutFollowsTest, TheToolBarsMenuShowsAndHidesEachToolBar)
{
    ASSERT_TRUE(loaded) << firmware.error();
    start();
    FrameLayoutHandler* layout = frame->getFrameLayoutHandler();
    ASSERT_TRUE(EventPump::until([&] { return layout->getToolBars().size() >= 2; }, 10000))
        << "the shipped layout's tool bars";
    wxMenu* menu = submenuOf(frame.get(), "View", "ToolBars");
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->GetMenuItemCount(), layout->getToolBars().size());
    for (size_t i = 0; i < layout->getToolBars().size(); ++i)
    {
        wxMenuItem* item = menu->FindItemByPosition(i);
        wxToolBar* bar = layout->getToolBars()[i];
        SCOPED_TRACE(item->GetItemLabelText().ToStdString());
        EXPECT_TRUE(item->IsCheckable());
        EXPECT_TRUE(item->IsChecked());
        EXPECT_EQ(layout->getToolBar(item->GetItemLabelText()), bar) << "named after its bar";
        EXPECT_TRUE(bar->IsShown());

        item->Check(false);
        wxCommandEvent hide(wxEVT_MENU, item->GetId());
        hide.SetInt(0);
        frame->GetEventHandler()->ProcessEvent(hide);
        EventPump::forMs(100);
        EXPECT_FALSE(bar->IsShown()) << "unchecked, the bar goes";
    }
    // Reset Toolbar Layout brings every bar back, and the menu says so.
    command(MF_RESET_TOOLBAR_LAYOUT);
    EventPump::forMs(100);
    menu = submenuOf(frame.get(), "View", "ToolBars");
    for (size_t i = 0; i < layout->getToolBars().size(); ++i)
    {
        EXPECT_TRUE(layout->getToolBars()[i]->IsShown()) << i;
        EXPECT_TRUE(menu->FindItemByPosition(i)->IsChecked()) << i;
    }
}

TEST_F(MainFrameLayoutFollowsTest, DefaultWorkingDirectorySettingsOffersTheChooser)
{
    ASSERT_TRUE(loaded) << firmware.error();
    start();
    EventPump::forMs(200);
    wxMenu* menu = submenuOf(frame.get(), "File", "Default working directory settings");
    ASSERT_NE(menu, nullptr);
    const std::vector<wxString> labels = labelsOf(menu);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_TRUE(labels[0].StartsWith("Current working directory:")) << labels[0];
    EXPECT_FALSE(menu->FindItemByPosition(0)->IsEnabled());
    EXPECT_EQ(labels[1], "Set default working directory...");
    wxMenuItem* set = menu->FindItemByPosition(1);
    EXPECT_TRUE(set->IsEnabled());

    CancelEveryDialog dialogs;
    command(set->GetId());
    EXPECT_EQ(dialogs.titles, std::vector<wxString>{"Set default working directory"});
    EXPECT_EQ(labelsOf(menu)[0], labels[0]) << "cancelled, the directory stays";
}

namespace
{
// The status bar, the RT flow field and the tool bar's flags (the "Running" lamp among them)
// as the link comes, goes, gives way to a log and comes back.
class MainFrameLinkStatusTest : public SampleK5Window
{
protected:
    wxString statusText(int field) const { return frame->getQuorStatusBar()->GetStatusText(field); }
    // " RT flow: " and a whole number above zero, then " Hz".
    bool showsARate() const
    {
        wxString rest;
        long hz = 0;
        return statusText(4).StartsWith(" RT flow: ", &rest) && rest.EndsWith(" Hz", &rest) && rest.ToLong(&hz) &&
               hz > 0;
    }
    // Every flag of the tool bars holds a live value, or none does.
    bool flagsHaveValues(bool valid) const
    {
        const auto& flags = frame->getFrameLayoutHandler()->getFlags();
        if (flags.empty())
            return false;
        for (const auto& placed : flags)
            if (placed.second.widget->isValueValid() != valid)
                return false;
        return true;
    }
    // Waited for, and what was seen when it did not come.
    ::testing::AssertionResult agrees(bool linked, int timeoutMs)
    {
        const bool ok = EventPump::until(
            [&] {
                const bool status = statusText(2).StartsWith(linked ? " Online: " : " Offline: ");
                const bool rate = linked ? showsARate() : statusText(4) == " RT flow: N/A";
                return status && rate && flagsHaveValues(linked);
            },
            timeoutMs);
        if (ok)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "status \"" << statusText(2) << "\", \"" << statusText(4)
                                             << "\", flags with values: " << flagsHaveValues(true);
    }
};
} // namespace

TEST_F(MainFrameLinkStatusTest, StatusRateAndLampsFollowTheLinkThroughLossALogAndBack)
{
    OpenLogWhileOnlineHook dialogs;
    ASSERT_TRUE(startedOnline());
    ASSERT_FALSE(frame->getFrameLayoutHandler()->getFlags().empty()) << "the shipped tool bars' flags";
    EXPECT_TRUE(agrees(true, 10000)) << "online";

    // The ECU falls silent: the link is reported gone, and nothing shows a value it no longer has.
    persona->megatune().silencePolls(MegatunePersona::kAlways);
    ASSERT_TRUE(EventPump::until([&] { return !frame->getController()->isConnected(); }, 30000));
    EXPECT_TRUE(agrees(false, 5000)) << "link lost";

    persona->megatune().silencePolls(0);
    ASSERT_TRUE(EventPump::until([&] { return online(); }, 30000));
    EXPECT_TRUE(agrees(true, 10000)) << "link back";

    // The link stopped on purpose, then started again.
    frame->getController()->getDevice()->stopDevice(false);
    ASSERT_TRUE(EventPump::until([&] { return !frame->getController()->isConnected(); }, 10000));
    EXPECT_TRUE(agrees(false, 5000)) << "link stopped";
    frame->getController()->startDevice(true);
    ASSERT_TRUE(EventPump::until([&] { return online(); }, 30000));
    EXPECT_TRUE(agrees(true, 10000)) << "link started again";

    // A log as the input: no rate of the ECU's.
    const TempDir files;
    const wxString log = files.file("example.quorlog");
    ASSERT_TRUE(wxCopyFile(wxString(TB_PROGRAM_DIR) + "/defaultfirmwareconfigs/k5-1.4.0-example.quorlog", log));
    frame->openLog(log);
    ASSERT_TRUE(EventPump::until([&] { return frame->getController()->getOfflineState() == 1; }, 15000));
    EventPump::forMs(1500);
    EXPECT_EQ(statusText(2), " Log: example");
    EXPECT_EQ(statusText(4), " RT flow: N/A");

    // The ECU again: online, with its rate.
    command(MF_INPUT_ECU);
    ASSERT_TRUE(EventPump::until([&] { return online(); }, 30000));
    EXPECT_TRUE(agrees(true, 10000)) << "back from the log";
    EXPECT_TRUE(dialogs.unexpected.empty());
}
