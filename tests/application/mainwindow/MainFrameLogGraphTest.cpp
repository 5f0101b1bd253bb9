/*
 * Runs the log graph inside the real main window, from an opened log file to what its user can do
 * with it. The fixture writes settings, gauge stores and a key profile, then shows the frame; a
 * test opens a log, waits for the shared LogHistoryMgr to fill, opens the group database and shows
 * the group that holds the graph. Keys, menu commands and button clicks are then sent as events,
 * and the results are read from the graph's own members. The order matters: opening a log replaces
 * the group manager, so the pointer must be fetched again before the groups are opened. Modal
 * dialogs are answered by hooks, so no test waits for a person.
 */
#include "application/mainwindow/MainFrame.h"

#include "application/app/FilePlayCommander.h"
#include "application/app/QuorTuneController.h"

#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "toolkit/bitmapcanvas/SearchResultDialog.h"
#include "foundation/common/DirHelper.h"
#include "foundation/config/ConfigFile.h"
#include "formats/description/MTConfigData.h"
#include "toolkit/gaugestores/MultiGraphProfile.h"
#include "shell/gui/WorkingDirDb.h"
#include "toolkit/hotkeymanager/wxHotKeyManager.h"
#include "viewers/loggraph/MVG_ToolbarPanel.h"
#include "viewers/loggraph/MultiValueGraph.h"
#include "viewers/loggraph/SearchDialog.h"
#include "foundation/platform/wxKeyBind.h"
#include "ecudata/realtime/LogHistoryMgr.h"
#include "viewers/widgets/GaugeCarrierAuiMDIChildFrame.h"
#include "viewers/widgets/GaugeGroupManagerSQL.h"

#include "viewers/widgets/SqliteShell.h"
#include "GraphKeys.h"
#include "support/DialogTestSupport.h"
#include "support/EventPump.h"
#include "support/MainFrameClosing.h"
#include "support/ModalRecorder.h"
#include "support/SettingsDir.h"
#include "support/StoredGroupFiles.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/aui/auibook.h>
#include <wx/bmpbuttn.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/combobox.h>

namespace
{
// Searches depth first, beginning with the window itself, and returns the first graph or null. The
// tests call it anew on each poll, because the graph appears some time after its group is shown.
MultiValueGraph* findGraph(wxWindow* window)
{
    if (auto* graph = wxDynamicCast(window, MultiValueGraph))
        return graph;
    for (wxWindow* child : window->GetChildren())
    {
        if (MultiValueGraph* graph = findGraph(child))
            return graph;
    }
    return nullptr;
}

// The real main window with a group holding the log graph, the log read by the window's own
// reader, and the graph's keys from a test profile.
class MainFrameLogGraphTest : public ::testing::Test
{
protected:
    MainFrameLogGraphTest()
    {
        // Settings, stores, theme and key profile are all in place before showMainFrame, so the
        // frame and the gauges made later find them when they start.
        StoredGroupFiles::writeSettings();
        // The canvas look the program installs at its start.
        BitmapCanvasParentBase::initDefaultTheme();
        gauges = StoredGroupFiles::gaugesFile();
        groups = StoredGroupFiles::groupsFile();
        StoredGroupFiles::writeStores(files, "('Log', '')",
                                      "INSERT INTO gauges (name, type, x, y, width, height, descriptor, theme, group_id) VALUES "
                                      "('graph', 'MultiGraph', 0, 0, 600, 360, '1', '1', 1);");
        // The tests press these keys through pressKey, so the letters there must match: Ctrl+A
        // magnifies, Ctrl+B goes back.
        std::vector<wxHotKeyManager::Binding> keys = {
            {"Ctrl+" + wxKeyBind::KeyCodeToString('A'), "MG_MAGNIFY_PLUS", wxString()},
            {"Ctrl+" + wxKeyBind::KeyCodeToString('B'), "MG_MAGNIFY_MINUS", wxString()},
            {wxKeyBind::KeyCodeToString(WXK_RIGHT), "MG_MOVE_CURSOR_SIMPLE_RIGHT", wxString()},
        };
        wxHotKeyManager::setProfile("MultiValueGraph", keys);
        frame = StoredGroupFiles::showMainFrame(wxSize(900, 600));
        MTConfigData::getGlobal()->setLoaded(true);
        manager = frame->getGaugeGroupManager();
    }
    ~MainFrameLogGraphTest() override
    {
        // The frame goes first, then top-level windows that are left, such as an editor. The
        // global description and the key profiles are released last, when no window is there to
        // use them.
        destroyMainFrame(frame);
        destroyTopLevelWindows();
        MTConfigData::destroyGlobal();
        wxHotKeyManager::clearProfiles();
    }

    void showGroup(const wxString& name)
    {
        for (wxMenuItem* item : manager->getGroupMenu()->GetMenuItems())
        {
            // A menu label may carry its shortcut after a tab, so only the part before it is
            // compared with the group name.
            if (item->GetItemLabel().BeforeFirst('\t') != name)
                continue;
            // A real click toggles a check item before its event is sent. Here the event is made
            // by hand, so the tick has to be set first.
            item->Check(true);
            wxCommandEvent click(wxEVT_MENU, item->GetId());
            frame->GetEventHandler()->ProcessEvent(click);
        }
    }

    static bool pressKey(MultiValueGraph* graph, int code, bool control) { return pressOn(graph, code, control); }

    // The shipped log opened by the window and the group holding the graph shown over it.
    MultiValueGraph* openGraphOverLog()
    {
        // Works on a copy in the temporary directory, which leaves the shipped log untouched. The
        // method returns null when the copy, the manager, the database or the graph is not to be
        // had, and the tests assert on that.
        const wxString log = files.file("drive.quorlog");
        if (!wxCopyFile(wxString(TestPaths::dataDir()) + "/device/v2_40_blocks.quorlog", log))
            return nullptr;
        frame->openLog(log);
        // The log arrives from a worker, so the record count is polled for up to five seconds
        // while events are handled. The manager is fetched after this wait and the pause that
        // follows, when the window has been rebuilt.
        EventPump::until(
            [] {
                LogHistoryMgr* history = LogHistoryMgr::getInstance();
                return history != nullptr && history->getRecordCount(LogHistoryBase::LHK_REALTIME) >= 4;
            },
            5000);
        EventPump::forMs(300);
        manager = frame->getGaugeGroupManager();
        if (manager == nullptr)
            return nullptr;
        MTConfigData::getGlobal()->setLoaded(true);
        if (!manager->openDatabase(gauges, groups))
            return nullptr;
        showGroup("Log");
        MultiValueGraph* graph = nullptr;
        EventPump::until(
            [&] {
                graph = findGraph(frame);
                // Finding the window is not enough: a graph counts as ready when it also reports
                // itself initialized.
                return graph != nullptr && graph->isInitialized();
            },
            5000);
        return graph != nullptr && graph->isInitialized() ? graph : nullptr;
    }

    static wxMenuItem* itemNamed(const wxMenu* menu, const wxString& label)
    {
        // GetItemLabelText leaves out mnemonics and shortcuts, so the plain label can be compared.
        // The first match wins; null means the menu has no such entry.
        for (wxMenuItem* item : menu->GetMenuItems())
            if (!item->IsSeparator() && item->GetItemLabelText() == label)
                return item;
        return nullptr;
    }

    static void choose(MultiValueGraph* graph, int id, bool checked)
    {
        // The command goes straight to the graph without opening a menu. SetInt holds the new
        // tick, which is what IsChecked of a wxCommandEvent reads.
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetInt(checked ? 1 : 0);
        event.SetEventObject(graph);
        graph->GetEventHandler()->ProcessEvent(event);
    }

    // The members down to the hook are built before the constructor body and destroyed after the
    // destructor body, so settings, files and hook cover the frame's whole life.
    SettingsDir settings;
    TempDir files;
    // Answers modal dialogs with Cancel and records them in shown, so a test can check that none
    // came up, or which one did.
    ModalRecorder modals{wxID_CANCEL};
    wxString gauges;
    wxString groups;
    MainFrame* frame = nullptr;
    GaugeGroupManagerSQL* manager = nullptr;
};
} // namespace

TEST_F(MainFrameLogGraphTest, OpenedLogIsZoomedInTheShownGraphByKeyAndToolbar)
{
    ASSERT_NE(manager, nullptr);
    const wxString log = files.file("drive.quorlog");
    ASSERT_TRUE(wxCopyFile(wxString(TestPaths::dataDir()) + "/device/v2_40_blocks.quorlog", log));
    frame->openLog(log);
    // The log is read on a worker; the window rebuilds itself once it is in.
    ASSERT_TRUE(EventPump::until(
        [] {
            LogHistoryMgr* history = LogHistoryMgr::getInstance();
            return history != nullptr && history->getRecordCount(LogHistoryBase::LHK_REALTIME) >= 4;
        },
        5000));
    EventPump::forMs(300);
    // A log read anew gives the window a fresh set of groups.
    manager = frame->getGaugeGroupManager();
    ASSERT_NE(manager, nullptr);
    // The log carries no description; the groups need one loaded, as a project gives it.
    MTConfigData::getGlobal()->setLoaded(true);
    ASSERT_TRUE(manager->openDatabase(gauges, groups));
    showGroup("Log");
    ASSERT_TRUE(manager->isGroupShown("Log"));
    MultiValueGraph* graph = nullptr;
    ASSERT_TRUE(EventPump::until(
        [&] {
            graph = findGraph(frame);
            return graph != nullptr && graph->isInitialized();
        },
        5000))
        << "the graph over the opened log";
    // With fewer records than its minimum the graph would be no fair subject for the zoom steps
    // below.
    ASSERT_GE(graph->recordCount(), graph->m_minRecordCount);
    ASSERT_FALSE(graph->getColumns().empty());

    // The key of the profile: one step more magnify, then back.
    graph->setMagnifyZoom(1, 1, true);
    EXPECT_TRUE(pressKey(graph, 'A', true));
    // One step up from 1 is 2, unless the graph's limit is lower: with a limit of 1 the ratio
    // stays 1.
    EXPECT_EQ(graph->m_magnifyRatio, std::min(2, graph->m_maxMagnify));
    EXPECT_TRUE(pressKey(graph, 'B', true));
    EXPECT_EQ(graph->m_magnifyRatio, 1);
    // One entry stands before the keys and both presses add one, also the step back: 1 + 2 = 3.
    // The toolbar click below makes it 4.
    EXPECT_EQ(graph->m_magnifyHistory.size(), 3u);

    // The toolbar's zoom-in button, as its click reaches the toolbar.
    wxBitmapButton* zoomIn = graph->getToolbar()->getZoomInButton();
    ASSERT_NE(zoomIn, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, zoomIn->GetId());
    click.SetEventObject(zoomIn);
    // A command event travels from the button up to its parents, so the toolbar's handler gets it
    // although it is sent to the button.
    zoomIn->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(graph->m_magnifyRatio, std::min(2, graph->m_maxMagnify));
    EXPECT_EQ(graph->m_magnifyHistory.size(), 4u);
    EXPECT_TRUE(modals.shown.empty());
}

TEST_F(MainFrameLogGraphTest, PopupMenuOfTheShownGraphSwitchesMarkersAndOpensOneEditor)
{
    ASSERT_NE(manager, nullptr);
    MultiValueGraph* graph = openGraphOverLog();
    ASSERT_NE(graph, nullptr) << "the graph over the opened log";

    // With no pointer flags set, the menu is built as for a click beside any special spot; the
    // search test sets a flag to get its symbol entry.
    graph->m_pointerState = 0;
    wxMenu menu;
    graph->fillPopupMenu(&menu);
    wxMenuItem* markers = itemNamed(&menu, "Markers");
    ASSERT_NE(markers, nullptr);
    wxMenuItem* user = itemNamed(markers->GetSubMenu(), "User marker");
    ASSERT_NE(user, nullptr);
    EXPECT_TRUE(user->IsChecked());
    choose(graph, user->GetId(), false);
    // The user marker is entry 1 of the marker array; unticking its menu item must reach that
    // entry's "show" value.
    EXPECT_FALSE(graph->m_markers[1]["show"].GetBool());

    // The dialog shows the kinds as they are now; Cancel keeps them.
    const size_t before = modals.shown.size();
    // The hook answers Cancel, so the call returns false. The count taken before shows that
    // exactly one dialog came up.
    EXPECT_FALSE(graph->openMarkerSettings());
    ASSERT_EQ(modals.shown.size(), before + 1);
    EXPECT_EQ(modals.shown.back().caption, "Show or hide markers:");
    EXPECT_FALSE(graph->m_markers[1]["show"].GetBool());

    // The window's own launcher makes the editor; a second request finds it open.
    const auto editors = [] {
        int count = 0;
        for (wxWindow* window : wxTopLevelWindows)
            if (window->GetLabel().StartsWith("Multi Graph Desc editor for profile: ") && !window->IsBeingDeleted())
                ++count;
        return count;
    };
    choose(graph, MultiValueGraph::MVG_MENU_ID_DESC_EDITOR_PROFILE, false);
    EXPECT_EQ(editors(), 1);
    // Asking by symbol instead of by profile must not make a second window: the count stays 1.
    choose(graph, MultiValueGraph::MVG_MENU_ID_DESC_EDITOR_SYMBOL, false);
    EXPECT_EQ(editors(), 1);
}

namespace
{
// Lets the search dialog come up for real and answers any other box at once.
class ShowSearchDialog : public wxModalDialogHook
{
public:
    // The hook works from construction to destruction, so its scope in the test decides how long
    // it answers dialogs.
    ShowSearchDialog() { Register(); }
    ~ShowSearchDialog() override { Unregister(); }
    std::vector<wxString> others;

protected:
    int Enter(wxDialog* dialog) override
    {
        // wxID_NONE tells wxWidgets to show the dialog as usual; another value becomes the result
        // of ShowModal and the dialog does not appear.
        if (dynamic_cast<SearchDialog*>(dialog) != nullptr)
            return wxID_NONE;
        others.push_back(dialog->GetTitle());
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
};
} // namespace

TEST_F(MainFrameLogGraphTest, SearchForASymbolFromThePopupMarksTheHitsAndOpensTheirList)
{
    ASSERT_NE(manager, nullptr);
    MultiValueGraph* graph = openGraphOverLog();
    ASSERT_NE(graph, nullptr) << "the graph over the opened log";
    wxArrayString names;
    ASSERT_NE(graph->getProfile(), nullptr);
    graph->getProfile()->getSymbolNames(names);
    // The window's profile store may hold no lanes yet; any name stands for a symbol then.
    const wxString name = names.IsEmpty() ? wxString("rpm") : names[0];

    // The pointer over the symbol's title, as a right click finds it.
    graph->m_symbolTitleRegions.clear();
    // The region reaches from -20000 to 20000 both ways, so wherever the pointer stands on the
    // screen, it lies over the title.
    graph->m_symbolTitleRegions[name] = wxRegion(-20000, -20000, 40000, 40000);
    graph->m_pointerState |= MultiValueGraph::MGCS_OVER_SYMBOL_TITLE;
    graph->m_hoverSymbol = name;
    graph->m_popupSymbol = name;
    wxMenu menu;
    graph->fillPopupMenu(&menu);
    wxMenuItem* item = menu.FindItem(MultiValueGraph::MVG_MENU_ID_SEARCH_SYMBOL);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->GetItemLabelText().StartsWith("Search for "));

    // The recorder has to step aside: when one hook returns wxID_NONE, wxWidgets asks the next,
    // and the recorder would cancel the search dialog.
    modals.Unregister();
    ShowSearchDialog hook;
    wxString preset;
    // Set up before the menu command, because choose does not return until the modal dialog has
    // ended; the answer has to come from inside that loop.
    DialogTestSupport::WhenModal<SearchDialog> answer([&](SearchDialog* dialog) {
        auto* box = wxDynamicCast(dialog->FindWindow(SearchDialog::SEARCH_DLG_ID_EXPRESSION), wxComboBox);
        // The preset is saved before it is replaced, to check afterwards that the dialog opened
        // with the symbol's name.
        preset = box->GetValue();
        // Holds for every record.
        box->ChangeValue("1");
        DialogTestSupport::press(*dialog, SearchDialog::SEARCH_DLG_ID_SEARCH);
    });
    choose(graph, item->GetId(), true);
    modals.Register();

    EXPECT_EQ(preset, name);
    EXPECT_TRUE(hook.others.empty());
    const int records = graph->recordCount();
    // Hits in neighbouring records form one range, and its end lies one past the last record. With
    // 4 records that is a single result from 0 to 4.
    ASSERT_EQ(graph->m_searchResults.GetCount(), 1u);
    EXPECT_EQ(graph->m_searchResults[0].begin, 0);
    EXPECT_EQ(graph->m_searchResults[0].end, records);
    int windows = 0;
    // The result list is a child of the graph, so it is looked for there and not among the
    // top-level windows.
    for (wxWindow* child : graph->GetChildren())
        if (auto* list = dynamic_cast<SearchResultDialog*>(child))
        {
            ++windows;
            EXPECT_EQ(list->getItemText(0, 1), wxString::Format("%i", records));
        }
    EXPECT_EQ(windows, 1);
    ConfigFile* file = SettingsDir::settings();
    // The expression searched for must also be stored as history, here the "1" that was typed and
    // not the preset name.
    file->setPath("/MultiGraph");
    EXPECT_EQ(file->read("history", wxString()), "1");
}

TEST_F(MainFrameLogGraphTest, TheWindowsReplayOfTheOpenedLogMovesTheShownGraph)
{
    ASSERT_NE(manager, nullptr);
    MultiValueGraph* graph = openGraphOverLog();
    ASSERT_NE(graph, nullptr) << "the graph over the opened log";
    FilePlayCommander* commander = frame->getController()->getFilePlayCommander();
    ASSERT_NE(commander, nullptr);
    graph->jumpCursorTo(graph->m_resolution);
    // The first push tells the graph where the live data stands; the replay moves it on.
    const int start = graph->m_cursorIdx;
    commander->resetPlayer();
    commander->play();
    // One or two steps do not count as replay: with a start of 10 the cursor must reach at least
    // 13.
    EXPECT_TRUE(EventPump::until([&] { return graph->m_cursorIdx > start + 2; }, 10000))
        << "cursor stayed at " << graph->m_cursorIdx;
    // The view has to follow the replay, so the moved cursor must still lie between the first and
    // last visible records.
    EXPECT_GE(graph->m_cursorIdx, graph->firstVisibleIndex());
    EXPECT_LE(graph->m_cursorIdx, graph->lastVisibleIndex());
    // Playback is stopped before the fixture takes the frame down.
    commander->stop();
    EXPECT_TRUE(modals.shown.empty());
}
