// Flags in the tool bars of the running window against the simulated K5, on a fresh tree with
// the shipped layout: the main bar's flag, its menu's "Add a new flag", and the flag, width
// and copies the layout store keeps for the next start.
#include "viewers/gauges/QuorFlagWidget.h"
#include "toolkit/gaugestores/QuorFlagDescManager.h"
#include "toolkit/gaugestores/QuorFlagStateDesc.h"
#include "shell/toolbars/FrameLayoutHandler.h"
#include "viewers/widgets/GaugeDescManager.h"

#include "support/SampleK5Window.h"

#include <wx/aui/framemanager.h>
#include <wx/dir.h>
#include <wx/toolbar.h>
#include <wx/wxsqlite3.h>

#include <atomic>
#include <memory>
#include <vector>

namespace
{
class ToolBarFlagsTest : public SampleK5Window
{
protected:
    // A box nobody would answer is a failure.
    void TearDown() override { EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front(); }

    NameTheEcuHook dialogs;
    FrameLayoutHandler* layout() const { return frame->getFrameLayoutHandler(); }

    // The flags of the main bar, in the bar's order.
    std::vector<QuorFlagWidget*> mainBarFlags() const
    {
        std::vector<QuorFlagWidget*> found;
        wxToolBar* bar = layout()->getToolBar("Main");
        if (bar == nullptr)
            return found;
        for (size_t i = 0; i < bar->GetToolsCount(); ++i)
        {
            const wxToolBarToolBase* tool = bar->GetToolByPos(static_cast<int>(i));
            if (tool->IsControl())
                for (wxWindow* child : tool->GetControl()->GetChildren())
                    if (auto* flag = dynamic_cast<QuorFlagWidget*>(child))
                        found.push_back(flag);
        }
        return found;
    }

    // The flag rows of the main bar in the window's layout store: name and width.
    std::vector<std::pair<wxString, int>> storedFlags() const
    {
        std::vector<std::pair<wxString, int>> rows;
        const wxString dir = DirHelper::getDir(DirHelper::DIR_CONFIG, true);
        wxString file;
        if (!wxDir(dir).GetFirst(&file, "ToolbarLayout-*.s3db", wxDIR_FILES))
            return rows;
        wxSQLite3Database db;
        db.Open(dir + file, wxEmptyString, WXSQLITE_OPEN_READONLY);
        wxSQLite3ResultSet set = db.ExecuteQuery(
            "select items.name, items.size from items join toolbars on toolbars.id = items.toolbar_id "
            "where toolbars.name = 'Main' and items.type = 'Flag' order by items.id;");
        while (set.NextRow())
            rows.emplace_back(set.GetAsString(0), set.GetInt(1));
        return rows;
    }

    // Online, the window has rebuilt its bars for the K5 and loaded the flags.
    void startOnline()
    {
        ASSERT_TRUE(startedOnline(20000));
        ASSERT_TRUE(EventPump::until([&] { return !mainBarFlags().empty(); }, 5000));
    }

    // Chooses the flag by its title in the flag's "Select symbol" menu, as a click does.
    static bool choose(QuorFlagWidget* flag, const wxString& title)
    {
        wxMenu menu;
        flag->buildFlagMenu(&menu);
        wxMenu* select = menu.FindItemByPosition(0)->GetSubMenu();
        int id = wxNOT_FOUND;
        for (wxMenuItem* group : select->GetMenuItems())
            if (group->GetSubMenu() != nullptr)
                for (wxMenuItem* item : group->GetSubMenu()->GetMenuItems())
                    if (item->GetItemLabel() == title)
                        id = item->GetId();
        if (id == wxNOT_FOUND)
            return false;
        wxCommandEvent chosen(wxEVT_COMMAND_MENU_SELECTED, id);
        flag->GetEventHandler()->ProcessEvent(chosen);
        return true;
    }

    static wxMenuItem* lastItem(wxMenu& menu)
    {
        return menu.FindItemByPosition(menu.GetMenuItemCount() - 1);
    }
};
} // namespace

TEST_F(ToolBarFlagsTest, TheMainBarShowsTheShippedFlagWhoseMenuAddsCopiesKeptForTheNextStart)
{
    ASSERT_TRUE(loaded && opened);
    startOnline();
    std::vector<QuorFlagWidget*> flags = mainBarFlags();
    ASSERT_EQ(flags.size(), 1u);
    QuorFlagWidget* flag = flags.front();
    EXPECT_EQ(flag->getFlagName(), "status");
    EXPECT_EQ(flag->GetSize(), wxSize(100, 25)) << "the stored width, a quarter of it high";
    EXPECT_TRUE(EventPump::until(
        [&] { return flag->getCurrentState() != nullptr && flag->getCurrentState()->getText() == "Running"; }, 10000))
        << "the sample engine turns";
    EXPECT_NE(flag->m_manager, nullptr) << "on the live data";

    wxMenu menu;
    flag->buildFlagMenu(&menu);
    ASSERT_GE(menu.GetMenuItemCount(), 3u);
    EXPECT_EQ(menu.FindItemByPosition(0)->GetItemLabel(), "Select symbol");
    EXPECT_TRUE(menu.FindItemByPosition(menu.GetMenuItemCount() - 2)->IsSeparator());
    EXPECT_EQ(lastItem(menu)->GetItemLabel(), "Add a new flag");

    wxCommandEvent add(wxEVT_MENU, lastItem(menu)->GetId());
    add.SetEventObject(flag);
    flag->GetEventHandler()->ProcessEvent(add);
    flags = mainBarFlags();
    ASSERT_EQ(flags.size(), 2u) << "the copy at the bar's end";
    EXPECT_EQ(flags.back()->getFlagName(), "status");
    EXPECT_EQ(flags.back()->GetSize(), flag->GetSize());
    const wxAuiPaneInfo& pane = layout()->getManager()->GetPane(layout()->getToolBar("Main"));
    EXPECT_EQ(pane.best_size, layout()->getToolBar("Main")->GetBestSize()) << "the pane takes the wider bar";
    EXPECT_EQ(storedFlags(), (std::vector<std::pair<wxString, int>>{{"status", 100}, {"status", 100}}));

    // The copy comes back with the window.
    closeWindows();
    startOnline();
    EXPECT_EQ(mainBarFlags().size(), 2u);
}

TEST_F(ToolBarFlagsTest, AnotherFlagChosenInTheMenuIsStoredAndItsWidthLaysTheBarOutAgain)
{
    ASSERT_TRUE(loaded && opened);
    startOnline();
    QuorFlagDescManager* store = GaugeDescManager::getInstance()->getFlagDescManager();
    ASSERT_NE(store, nullptr);
    // A flag that sizes itself to its longest text.
    store->addFlag("launchControl", "Engine");
    QuorFlagDesc& wide = store->editDescriptors()["launchControl"];
    wide.properties["id"] = wxVariant(77L);
    wide.properties["title"] = wxVariant(wxString("Launch control"));
    wide.properties["autosize"] = wxVariant(1L);
    wide.states[0] = QuorFlagStateDesc(0, "Launch control is waiting");

    QuorFlagWidget* flag = mainBarFlags().front();
    const int before = flag->GetSize().GetWidth();
    ASSERT_TRUE(choose(flag, "Launch control"));

    EXPECT_EQ(flag->getFlagName(), "launchControl");
    const int after = flag->GetSize().GetWidth();
    EXPECT_GT(after, before) << "the long text widens the flag";
    EXPECT_EQ(storedFlags(), (std::vector<std::pair<wxString, int>>{{"launchControl", after}}));
    wxToolBar* bar = layout()->getToolBar("Main");
    EXPECT_EQ(layout()->getManager()->GetPane(bar).best_size, bar->GetBestSize());

    // Clearing the bars takes their flags along; a flag that is gone stores nothing.
    const int flagId = flag->GetId();
    layout()->Clear();
    EXPECT_TRUE(layout()->getFlags().empty());
    EXPECT_FALSE(layout()->SaveSymbol(flagId, "isRunning"));
    EXPECT_EQ(storedFlags(), (std::vector<std::pair<wxString, int>>{{"launchControl", after}}));
}

TEST_F(ToolBarFlagsTest, TheShippedFlagShowsTheEcusStatesAndAnotherChosenLeavesThem)
{
    ASSERT_TRUE(loaded && opened);
    const int at = firmware.channelOffset("status");
    ASSERT_GE(at, 0);
    auto status = std::make_shared<std::atomic<int>>(1);
    persona->megatune().setRealtimeSource([status, at](uint32_t) {
        SampleFirmwareEcu::Bytes data(SampleFirmwareEcu::kRealtimeLength - 2, 0);
        data[static_cast<size_t>(at)] = static_cast<uint8_t>(status->load());
        return data;
    });
    startOnline();
    QuorFlagWidget* flag = mainBarFlags().front();
    const auto shows = [&](const char* text) {
        return EventPump::until(
            [&] { return flag->getCurrentState() != nullptr && flag->getCurrentState()->getText() == text; }, 10000);
    };
    EXPECT_TRUE(shows("Running"));
    status->store(0);
    EXPECT_TRUE(shows("Stopped"));
    status->store(1);
    EXPECT_TRUE(shows("Running"));

    // The other shipped flag can take its place from the menu.
    ASSERT_TRUE(choose(flag, "Engine"));
    EXPECT_EQ(flag->getFlagName(), "isRunning");
}
