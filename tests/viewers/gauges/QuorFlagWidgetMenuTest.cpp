/*
 * Builds the flag widget's context menu without showing it, sends the widget the events a user's
 * clicks would cause, and checks the menu, the widget and the handlers attached to it. Recording
 * subclasses take the calls for saving, layout and the popup, so results are read from plain
 * vectors. A test typically fills a wxMenu with buildFlagMenu, finds an item id by group and
 * title, and sends that id back to the widget. The order matters, because ids from one build stop
 * working at the next.
 */
#include "FlagWidgetFixture.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/MenuExtendsHandlerBase.h"
#include "foundation/geometry/GeometryVariants.h"
#include "viewers/widgets/LayoutUpdaterBase.h"
#include "viewers/widgets/SymbolNameSaverBase.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/menu.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace
{
// Keeps each gauge id and name in call order. The answer is false, and the tests still expect the
// widget to switch flags, so the switch must not depend on the saver's result.
struct Saver : SymbolNameSaverBase
{
    bool SaveSymbol(int gaugeId, const wxString& name) override
    {
        saved.emplace_back(gaugeId, name);
        return false;
    }
    std::vector<std::pair<int, wxString>> saved;
};

struct Updater : LayoutUpdaterBase
{
    void UpdateLayout(wxVariantHash& changes) override { records.push_back(changes); }
    std::vector<wxVariantHash> records;
};

struct Extender : MenuExtendsHandlerBase
{
    void extendMenu(wxMenu* menu, wxObject* target) override
    {
        seen = target;
        menu->AppendSeparator();
        menu->Append(wxID_ANY, "Add a new flag");
    }
    wxObject* seen = nullptr;
};

// Records where the menu starts columns and what a popup would have shown, without one.
class MenuFlag : public CountingFlag
{
public:
    using CountingFlag::CountingFlag;
    // Pairs the menu with its item count at the moment of the break, so 20 means that the item at
    // index 20 starts the new column. The pointer tells the submenus apart.
    std::vector<std::pair<wxMenu*, size_t>> breaks;
    std::vector<wxString> poppedLabels;

protected:
    void breakMenuColumn(wxMenu* menu) override { breaks.emplace_back(menu, menu->GetMenuItemCount()); }
    // Takes the place of the real popup, which would wait for the user. The labels are copied
    // because the menu need not outlive the call; true reports the popup as shown.
    bool DoPopupMenu(wxMenu* menu, int, int) override
    {
        for (wxMenuItem* item : menu->GetMenuItems())
            poppedLabels.push_back(item->GetItemLabelText());
        return true;
    }
};

// Fills the store with three groups and 49 flags: three under Engine, 45 under Many and one,
// orphan, whose group is never added. Empty gets none.
class FlagMenuTest : public FlagWidgetFixture
{
protected:
    void SetUp() override
    {
        FlagWidgetFixture::SetUp();
        m_flags->addGroup("Engine");
        m_flags->addGroup("Many");
        m_flags->addGroup("Empty");
        addFlag("isRunning", "Engine", "running", 1, {{0, "Stopped", nullptr, nullptr, nullptr, nullptr, -1}});
        addFlag("launch", "Engine", "Launch", 2,
                {{0, "off", nullptr, nullptr, nullptr, nullptr, -1},
                 {1, "launch control armed", nullptr, nullptr, nullptr, nullptr, -1}},
                true);
        addFlag("idle", "Engine", "idle", 3, {{0, "a", nullptr, nullptr, nullptr, nullptr, -1}});
        addFlag("orphan", "Nowhere", "Orphan", 4, {});
        // 45 flags whose titles sort differently with and without regard to case.
        for (int i = 0; i < 45; ++i)
        {
            // Names count up while titles count down: many00 is "flag 44" and many44 is "flag 00".
            // Neither the order of adding nor the order of names can therefore pass for the order
            // of titles, and a case-sensitive sort would put every FLAG before the first flag.
            const wxString title = wxString::Format(i % 2 == 0 ? "flag %02d" : "FLAG %02d", 44 - i);
            const wxString name = wxString::Format("many%02d", i);
            addFlag(name.c_str(), "Many", title.c_str(), 100 + i, {});
        }
    }

    // A gauge id of -1 makes a gauge that is not stored, while the group name is set either way.
    // InitGauge has to run before the widget shows a state; with a width of 200 it ends up 50
    // high.
    MenuFlag* makeMenuFlag(const char* name, int width = 200, int gaugeId = -1)
    {
        GaugeProperties r = record(width, 40, 4);
        r.name = name;
        r.id = gaugeId;
        r.groupName = "Race";
        auto* flag = new MenuFlag(m_frame, wxID_ANY, &m_groups, m_descriptors, r);
        flag->InitGauge();
        flag->Show();
        return flag;
    }

    // Looks through the submenu of the first item, where buildFlagMenu puts the groups. The result
    // belongs to the given menu and must not be used after it; null means that the group or the
    // whole submenu is absent.
    static wxMenu* groupMenu(wxMenu& menu, const wxString& group)
    {
        wxMenuItem* select = menu.FindItemByPosition(0);
        if (select == nullptr || select->GetSubMenu() == nullptr)
            return nullptr;
        for (wxMenuItem* item : select->GetSubMenu()->GetMenuItems())
            if (item->GetItemLabel() == group)
                return item->GetSubMenu();
        return nullptr;
    }

    static int itemIdOf(wxMenu& menu, const wxString& group, const wxString& title)
    {
        if (wxMenu* sub = groupMenu(menu, group))
            for (wxMenuItem* item : sub->GetMenuItems())
                if (item->GetItemLabel() == title)
                    return item->GetId();
        return wxID_NONE;
    }

    // Needs a menu filled by buildFlagMenu, since the first item and each group item must have a
    // submenu. Titles come out in menu order.
    static std::vector<wxString> checkedTitles(wxMenu& menu)
    {
        std::vector<wxString> checked;
        wxMenuItem* select = menu.FindItemByPosition(0);
        for (wxMenuItem* group : select->GetSubMenu()->GetMenuItems())
            for (wxMenuItem* item : group->GetSubMenu()->GetMenuItems())
                if (item->IsChecked())
                    checked.push_back(item->GetItemLabel());
        return checked;
    }

    // Hands the event straight to the widget's handler and returns once it has been processed, so
    // no menu need be open and the effects can be checked on the next line.
    static void choose(QuorFlagWidget* flag, int id)
    {
        wxCommandEvent event(wxEVT_COMMAND_MENU_SELECTED, id);
        event.SetEventObject(flag);
        flag->GetEventHandler()->ProcessEvent(event);
    }

    // A help page in the program's help pages folder; removed with the test.
    wxString writeHelpPage(const wxString& name)
    {
        // The name is appended as it is, so the folder must come with its trailing separator.
        // wxPATH_MKDIR_FULL also creates missing parents and accepts a folder that already exists.
        const wxString dir = DirHelper::getDir(DirHelper::DIR_HELP_HTML, true);
        wxFileName::Mkdir(dir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        const wxString path = dir + name;
        TempDir::writeText(path, "<html><body>help</body></html>");
        m_pages.push_back(path);
        return path;
    }

    // Runs after a failed ASSERT as well, so the pages do not stay in the help folder to change
    // the outcome of a later test.
    void TearDown() override
    {
        for (const wxString& page : m_pages)
            wxRemoveFile(page);
        FlagWidgetFixture::TearDown();
    }

    std::vector<wxString> m_pages;
};
} // namespace

TEST_F(FlagMenuTest, FlagsHangUnderTheirGroupsSortedWithoutCaseInColumnsOfTwenty)
{
    MenuFlag* flag = makeMenuFlag("many07");
    wxMenu menu;
    flag->buildFlagMenu(&menu);
    ASSERT_EQ(menu.GetMenuItemCount(), 1u);
    EXPECT_EQ(menu.FindItemByPosition(0)->GetItemLabel(), "Select symbol");
    wxMenu* select = menu.FindItemByPosition(0)->GetSubMenu();
    ASSERT_NE(select, nullptr);
    std::vector<wxString> groups;
    for (wxMenuItem* item : select->GetMenuItems())
        groups.push_back(item->GetItemLabel());
    EXPECT_EQ(groups, (std::vector<wxString>{"Engine", "Many", "Empty"})) << "in the store's order";

    wxMenu* many = groupMenu(menu, "Many");
    ASSERT_NE(many, nullptr);
    ASSERT_EQ(many->GetMenuItemCount(), 45u);
    std::vector<wxString> titles;
    for (wxMenuItem* item : many->GetMenuItems())
        titles.push_back(item->GetItemLabel());
    std::vector<wxString> sorted = titles;
    std::sort(sorted.begin(), sorted.end(), [](const wxString& a, const wxString& b) { return a.CmpNoCase(b) < 0; });
    EXPECT_EQ(titles, sorted);
    EXPECT_EQ(titles.front().Lower(), "flag 00");
    EXPECT_EQ(titles.back().Lower(), "flag 44");
    std::vector<size_t> manyBreaks;
    for (const auto& b : flag->breaks)
        if (b.first == many)
            manyBreaks.push_back(b.second);
    EXPECT_EQ(manyBreaks, (std::vector<size_t>{20, 40})) << "columns of 20, 20 and 5";

    // The status-bar text of an item is the flag's name.
    EXPECT_EQ(many->FindItemByPosition(0)->GetHelp(), "many44");
    ASSERT_NE(groupMenu(menu, "Empty"), nullptr);
    EXPECT_EQ(groupMenu(menu, "Empty")->GetMenuItemCount(), 0u) << "an empty group keeps its submenu";
    wxMenu* engine = groupMenu(menu, "Engine");
    std::vector<wxString> engineTitles;
    for (wxMenuItem* item : engine->GetMenuItems())
        engineTitles.push_back(item->GetItemLabel());
    EXPECT_EQ(engineTitles, (std::vector<wxString>{"idle", "Launch", "running"})) << "the orphan is left out";
    // many07 was added with i = 7, which is odd, so its title is "FLAG" followed by 44 - 7 = 37.
    EXPECT_EQ(checkedTitles(menu), (std::vector<wxString>{"FLAG 37"}));
}

TEST_F(FlagMenuTest, OnlyTheShownFlagIsCheckedAndAFlagWithoutDescriptorChecksNone)
{
    // The two empty results have different causes: noSuchFlag has no descriptor at all, while
    // orphan has one but no group in the menu, so there is no item to check.
    const struct
    {
        const char* shown;
        std::vector<wxString> checked;
    } cases[] = {{"isRunning", {"running"}}, {"launch", {"Launch"}}, {"noSuchFlag", {}}, {"orphan", {}}};
    for (const auto& c : cases)
    {
        MenuFlag* flag = makeMenuFlag(c.shown);
        wxMenu menu;
        flag->buildFlagMenu(&menu);
        EXPECT_EQ(checkedTitles(menu), c.checked) << c.shown;
        flag->Destroy();
    }
}

TEST_F(FlagMenuTest, AStoredGaugeTitlesTheMenuWithItsGroupAndTheOwnerAddsItsEntries)
{
    {
        MenuFlag* flag = makeMenuFlag("isRunning", 200, -1);
        wxMenu menu;
        flag->buildFlagMenu(&menu);
        // The group name is "Race" here too, so the empty title comes from the id of -1.
        EXPECT_EQ(menu.GetTitle(), "") << "a gauge that is not stored";
    }
    MenuFlag* flag = makeMenuFlag("isRunning", 200, 7);
    Extender extender;
    flag->setMenuExtender(&extender);
    wxMenu menu;
    flag->buildFlagMenu(&menu);
    EXPECT_EQ(menu.GetTitle(), "Race");
    EXPECT_EQ(extender.seen, flag);
    std::vector<wxString> labels;
    for (wxMenuItem* item : menu.GetMenuItems())
        labels.push_back(item->IsSeparator() ? wxString("-") : item->GetItemLabelText());
    EXPECT_EQ(labels, (std::vector<wxString>{"Select symbol", "-", "Add a new flag"}));
}

TEST_F(FlagMenuTest, ShowHelpAppearsOnlyForAPlainFileNameThatExistsInTheHelpPages)
{
    writeHelpPage("running.html");
    QuorFlagDesc& running = m_flags->editDescriptors()["isRunning"];
    // An entry needs a name without any path part and a file of that name in the folder:
    // missing.html fails the second condition, the last three fail the first. A null pointer drops
    // the property, while the empty string keeps it with an empty value.
    const struct
    {
        const char* helpFile; // null: no entry
        bool shown;
    } cases[] = {{nullptr, false},        {"", false},          {"missing.html", false},
                 {"running.html", true},  {"../running.html", false}, {"/etc/passwd", false},
                 {"htmls/running.html", false}};
    for (const auto& c : cases)
    {
        if (c.helpFile == nullptr)
            running.properties.erase("help_file");
        else
            running.properties["help_file"] = wxVariant(wxString(c.helpFile));
        MenuFlag* flag = makeMenuFlag("isRunning");
        wxMenu menu;
        flag->buildFlagMenu(&menu);
        const bool hasHelp = menu.FindItem(QuorFlagWidget::ID_SHOW_HELP) != nullptr;
        EXPECT_EQ(hasHelp, c.shown) << (c.helpFile ? c.helpFile : "(none)");
        if (hasHelp)
        {
            const size_t count = menu.GetMenuItemCount();
            EXPECT_TRUE(menu.FindItemByPosition(count - 2)->IsSeparator());
            EXPECT_EQ(menu.FindItemByPosition(count - 1)->GetItemLabelText(), "Show help");
        }
        flag->Destroy();
    }
}

TEST_F(FlagMenuTest, ShowHelpOpensTheCentredHelpFrameAndLogsTheNameUnchanged)
{
    // The name contains %s and %d, so using it as a format string would alter the text or read
    // arguments that are not there. The expected log line carries the path exactly as built.
    const wxString page = writeHelpPage("100%s done %d.html");
    m_flags->editDescriptors()["isRunning"].properties["help_file"] = wxVariant(wxString("100%s done %d.html"));
    MenuFlag* flag = makeMenuFlag("isRunning");
    LogCapture log;
    // No menu has been built for this widget, so the handler has to find the help page from the
    // flag itself rather than from a menu entry.
    wxCommandEvent help(wxEVT_COMMAND_MENU_SELECTED, QuorFlagWidget::ID_SHOW_HELP);
    flag->GetEventHandler()->ProcessEvent(help);
    EXPECT_EQ(log.count("filename=" + page), 1u);
    wxFrame* shown = nullptr;
    for (wxWindow* window : wxTopLevelWindows)
        if (window->GetLabel() == "Help" && window->IsShown())
            shown = dynamic_cast<wxFrame*>(window);
    ASSERT_NE(shown, nullptr);
    // Without a parent the frame does not go away with the gauge's window, so the test destroys
    // it. Destroy on a top-level window takes effect later in the event loop, which is why the
    // pump runs before the frames are counted again.
    EXPECT_EQ(shown->GetParent(), nullptr);
    shown->Destroy();
    EventPump::forMs(10);

    // A page that went away since the menu was built opens nothing.
    wxRemoveFile(page);
    flag->GetEventHandler()->ProcessEvent(help);
    int helpFrames = 0;
    for (wxWindow* window : wxTopLevelWindows)
        helpFrames += window->GetLabel() == "Help" && !window->IsBeingDeleted() ? 1 : 0;
    EXPECT_EQ(helpFrames, 0);
}

TEST_F(FlagMenuTest, EachOpeningReleasesTheItemsOfTheLastMenu)
{
    MenuFlag* flag = makeMenuFlag("isRunning");
    Saver saver;
    flag->setSymbolNameSaver(&saver);
    wxMenu first;
    flag->buildFlagMenu(&first);
    const int oldId = itemIdOf(first, "Engine", "idle");
    const size_t entries = flag->getMenuItemMap().size();
    // 45 under Many and 3 under Engine; the orphan has no item. A second build that added to the
    // map would leave 96.
    EXPECT_EQ(entries, 48u) << "every flag under a group";
    wxMenu second;
    flag->buildFlagMenu(&second);
    EXPECT_EQ(flag->getMenuItemMap().size(), entries);
    choose(flag, oldId);
    EXPECT_TRUE(saver.saved.empty()) << "an id of an earlier menu means nothing";
    EXPECT_EQ(flag->getFlagName(), "isRunning");
    choose(flag, itemIdOf(second, "Engine", "idle"));
    EXPECT_EQ(flag->getFlagName(), "idle");
}

TEST_F(FlagMenuTest, ChoosingAFlagStoresItShowsItsFirstStateAndMovesTheRequest)
{
    MenuFlag* flag = makeMenuFlag("isRunning", 200, 12);
    m_manager.registerViewer(flag);
    flag->m_manager = &m_manager;
    m_manager.setViewersChanged();
    m_manager.purgeViewers();
    m_widgets.push_back(flag);
    ASSERT_EQ(m_manager.getUseCount("isRunning"), 1);
    Saver saver;
    flag->setSymbolNameSaver(&saver);
    // A valid value has to come first: the switch then shows state 0 of the new flag, whereas
    // after an invalid value it shows N/A, as checked further down.
    feed(flag, 0);
    wxMenu menu;
    flag->buildFlagMenu(&menu);
    choose(flag, itemIdOf(menu, "Engine", "idle"));
    EXPECT_EQ(flag->getFlagName(), "idle");
    EXPECT_EQ(shownText(flag), "a") << "state 0 while the last value was valid";
    ASSERT_EQ(saver.saved.size(), 1u);
    EXPECT_EQ(saver.saved[0], std::make_pair(12, wxString("idle")));
    EXPECT_EQ(flag->GetSize(), wxSize(200, 50)) << "neither flag autosizes";
    // setViewersChanged is not called here, so the switch itself has to leave the manager ready to
    // move the request from the old symbol to the new one.
    m_manager.purgeViewers();
    EXPECT_EQ(m_manager.getUseCount("idle"), 1);
    EXPECT_EQ(m_manager.getUseCount("isRunning"), 0) << "the flag shown before is let go";

    // After an invalid value the new flag shows N/A until a value comes.
    feed(flag, -2e6);
    wxMenu again;
    flag->buildFlagMenu(&again);
    choose(flag, itemIdOf(again, "Engine", "running"));
    EXPECT_EQ(shownText(flag), "N/A");
    // An id the menu never gave changes nothing.
    choose(flag, wxNewId());
    EXPECT_EQ(flag->getFlagName(), "isRunning");
    EXPECT_EQ(saver.saved.size(), 2u);
}

TEST_F(FlagMenuTest, SwitchingToOrFromAnAutosizingFlagResizesAndReportsTheDifference)
{
    MenuFlag* flag = makeMenuFlag("isRunning", 200, 3);
    Updater updater;
    flag->setLayoutUpdater(&updater);
    // 39 is the font size that goes with a height of 50, and the autosized width is the widest
    // state text at that size plus 6.
    const int launchWidth = widestPlusSix({"off", "launch control armed"}, 39);
    // With equal widths a missing resize would go unnoticed.
    ASSERT_NE(launchWidth, 200);

    wxMenu menu;
    flag->buildFlagMenu(&menu);
    choose(flag, itemIdOf(menu, "Engine", "Launch"));
    EXPECT_EQ(flag->GetSize(), wxSize(launchWidth, 50));
    ASSERT_EQ(updater.records.size(), 1u);
    // The difference is old size minus new size, so it is negative in x when the widget has grown;
    // the height stays 50 and gives 0.
    EXPECT_EQ(wxSizeExFromVariant(updater.records[0]["size_diff"]), wxSizeEx(200 - launchWidth, 0));
    EXPECT_EQ(updater.records[0]["sender_id"].GetLong(), flag->GetId());

    // Away from it the widget still takes the widest text of the new flag.
    wxMenu back;
    flag->buildFlagMenu(&back);
    choose(flag, itemIdOf(back, "Engine", "running"));
    // This flag does not autosize by itself; leaving Launch is what makes the widget take the
    // width of "Stopped", its single state text.
    const int runningWidth = widestPlusSix({"Stopped"}, 39);
    EXPECT_EQ(flag->GetSize(), wxSize(runningWidth, 50));
    ASSERT_EQ(updater.records.size(), 2u);
    EXPECT_EQ(wxSizeExFromVariant(updater.records[1]["size_diff"]), wxSizeEx(launchWidth - runningWidth, 0));

    // Between two flags that do not autosize nothing is resized or reported.
    wxMenu plain;
    flag->buildFlagMenu(&plain);
    choose(flag, itemIdOf(plain, "Engine", "idle"));
    EXPECT_EQ(flag->GetSize(), wxSize(runningWidth, 50));
    EXPECT_EQ(updater.records.size(), 2u);
}

TEST_F(FlagMenuTest, ChoosingTheShownFlagAgainStoresItShowsStateZeroAndAutosizes)
{
    MenuFlag* flag = makeMenuFlag("launch", 200, 5);
    const int launchWidth = widestPlusSix({"off", "launch control armed"}, 39);
    // InitGauge already gave this autosizing flag its text width, so it is set back to 200 to make
    // the next autosize visible. The updater is attached afterwards and is left with the change
    // from the choice.
    flag->SetSize(wxSize(200, 50));
    Saver saver;
    Updater updater;
    flag->setSymbolNameSaver(&saver);
    flag->setLayoutUpdater(&updater);
    // State 1 is shown first so that the fall back to state 0 can be seen, although the last value
    // fed is still 1.
    feed(flag, 1);
    EXPECT_EQ(shownText(flag), "launch control armed");
    wxMenu menu;
    flag->buildFlagMenu(&menu);
    choose(flag, itemIdOf(menu, "Engine", "Launch"));
    EXPECT_EQ(shownText(flag), "off");
    ASSERT_EQ(saver.saved.size(), 1u);
    EXPECT_EQ(saver.saved[0].second, "launch");
    EXPECT_EQ(flag->GetSize(), wxSize(launchWidth, 50));
    ASSERT_EQ(updater.records.size(), 1u);
    EXPECT_EQ(wxSizeExFromVariant(updater.records[0]["size_diff"]), wxSizeEx(200 - launchWidth, 0));
}

TEST_F(FlagMenuTest, ARightClickPopsTheFlagMenuOutsideEditModeOnly)
{
    MenuFlag* flag = makeMenuFlag("isRunning");
    wxMouseEvent right(wxEVT_RIGHT_DOWN);
    right.SetPosition(wxPoint(5, 5));
    right.SetEventObject(flag);
    flag->GetEventHandler()->ProcessEvent(right);
    EXPECT_EQ(flag->poppedLabels, (std::vector<wxString>{"Select symbol"}));
    const size_t entries = flag->getMenuItemMap().size();

    // In edit mode the widget base's menu comes instead.
    flag->poppedLabels.clear();
    m_groups.setEditMode(true);
    flag->GetEventHandler()->ProcessEvent(right);
    m_groups.setEditMode(false);
    EXPECT_EQ(std::count(flag->poppedLabels.begin(), flag->poppedLabels.end(), wxString("Select symbol")), 0);
    // Equal counts show that the base's menu neither emptied nor extended the flag's item map.
    EXPECT_EQ(flag->getMenuItemMap().size(), entries);
}

TEST_F(FlagMenuTest, AHighlightedItemIsLoggedAndPassedOn)
{
    MenuFlag* flag = makeMenuFlag("isRunning");
    LogCapture log;
    wxMenuEvent highlight(wxEVT_MENU_HIGHLIGHT, 4711);
    highlight.SetEventObject(flag);
    flag->GetEventHandler()->ProcessEvent(highlight);
    EXPECT_EQ(log.countContaining("void QuorFlagWidget::OnMenuHL() in line:"), 1u);
    EXPECT_TRUE(highlight.GetSkipped()) << "left to the handlers after it";
}
