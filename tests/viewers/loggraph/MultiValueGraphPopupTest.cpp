// The log graph's popup menu read back item by item, its choices by menu event, the editor
// launch, the marker kinds with their dialog, and the statistics passes on a worker.

#include "MultiValueGraphFixture.h"

#include "toolkit/bitmapcanvas/bcCheckBox.h"
#include "toolkit/bitmapcanvas/bcMessageDialog.h"
#include "toolkit/bitmapcanvas/bcProgressDialog.h"
#include "foundation/common/wxVariantHash.h"
#include "viewers/loggraph/MVG_EditorLauncherIF.h"
#include "viewers/loggraph/MarkerSettingsDialog.h"
#include "viewers/loggraph/NamedWindows.h"
#include "viewers/widgets/QUORGaugeDesc.h"

#include "support/LogCapture.h"
#include "support/ModalRecorder.h"

#include <wx/menu.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace
{
// The group store as the graph writes it.
class RecordingGroups : public GaugeGroupManager
{
public:
    // Only notes the call and does not forward to GaugeGroupManager, so an empty vector proves
    // that the graph wrote nothing and the size counts the writes. The text is the id in decimal
    // form, such as "2" for profile 2.
    void setGaugeDescriptor(int gaugeId, const wxString& text) override { descriptors.emplace_back(gaugeId, text); }
    void updateGaugeTheme(int gaugeId, const wxString& text) override { themes.emplace_back(gaugeId, text); }
    std::vector<std::pair<int, wxString>> descriptors;
    std::vector<std::pair<int, wxString>> themes;
};

// A log that counts the records handed out by index.
class CountingLog : public FixtureLog
{
public:
    // Adds the number of requested indexes, not the number of calls, so a pass over 100 records
    // adds 100 however it splits them into batches.
    void getRecordsAt(const std::vector<int>& indexes, LogRecordMaps& out) override
    {
        // The graph's own drawing reads records too; only the statistics run off the GUI thread.
        if (!wxIsMainThread())
            fetched += static_cast<int>(indexes.size());
        // The base log still delivers the records, so the statistics work on real values while
        // they are being counted.
        FixtureLog::getRecordsAt(indexes, out);
    }
    // Atomic because the worker thread adds to it while the test reads it on the GUI thread.
    std::atomic<int> fetched{0};
};

// Takes the place of the application's launcher. It opens real frames instead of returning null,
// because the graph decides between opening and focusing by looking for a living window.
class RecordingLauncher : public MVG_EditorLauncherIF
{
public:
    // One shape serves both kinds of editor: id holds the profile id in descCalls and the theme id
    // in themeCalls, where the other two fields stay 0. In descCalls a 0 for node or symbol means
    // the scope was not narrowed that far.
    struct Call
    {
        long id;
        long nodeId;
        long symbolId;
    };
    wxWindow* openDescEditor(wxWindow* parent, GaugeDescManager*, long profileId, long nodeId, long symbolId,
                             MVG_GraphIF*) override
    {
        descCalls.push_back({profileId, nodeId, symbolId});
        return open(parent, "desc editor");
    }
    wxWindow* openThemeEditor(wxWindow* parent, GaugeDescManager*, long themeId, MVG_GraphIF*) override
    {
        themeCalls.push_back({themeId, 0, 0});
        return open(parent, "theme editor");
    }
    // The frame gets a title but no lookup name here, so finding it later under kDescEditorName
    // depends on what the graph does with the returned pointer.
    wxWindow* open(wxWindow* parent, const char* title)
    {
        auto* frame = new wxFrame(parent, wxID_ANY, title);
        frame->Show();
        frames.push_back(frame);
        return frame;
    }
    std::vector<Call> descCalls;
    std::vector<Call> themeCalls;
    // Holds both kinds of frame in the order they were opened and does not own them. Entries stay
    // after a frame is destroyed, so a pointer from here may be dangling and has to be checked
    // against wxTopLevelWindows before use.
    std::vector<wxFrame*> frames;
};

// Flattens one menu level into comparable texts, with a separator as "-". A submenu appears by its
// title alone; its entries need a second call on GetSubMenu(). GetItemLabelText drops mnemonics
// and accelerators, so the expected lists hold plain text.
std::vector<wxString> labels(const wxMenu* menu)
{
    std::vector<wxString> texts;
    for (const wxMenuItem* item : menu->GetMenuItems())
        texts.push_back(item->IsSeparator() ? wxString("-") : item->GetItemLabelText());
    return texts;
}

// Searches this level only and returns the first match, or nullptr. Many callers use the result
// directly, so a renamed entry ends such a test with a crash unless an ASSERT_NE stands in front.
wxMenuItem* itemNamed(const wxMenu* menu, const wxString& label)
{
    for (wxMenuItem* item : menu->GetMenuItems())
        if (!item->IsSeparator() && item->GetItemLabelText() == label)
            return item;
    return nullptr;
}

// Result boxes are not modal, so no call hands them back and they have to be picked from the open
// windows by the start of their text. Destroy() on a top-level window is deferred, which is why a
// box already being deleted is skipped: it could otherwise be taken for the new result.
bcMessageDialog* findMessage(const wxString& start)
{
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* box = dynamic_cast<bcMessageDialog*>(window))
            if (!box->IsBeingDeleted() && box->getMessage().StartsWith(start))
                return box;
    return nullptr;
}
}

// Runs the menu code without popping up a menu: a test fills a wxMenu, reads its items, and sends
// the chosen id to the graph as an event. The graph's private state is set and read directly to
// stage a hover, a selection or a scroll bar position.
class MultiValueGraphPopupTest : public MultiValueGraphFixture
{
protected:
    // The launcher is a local of the test body and is gone by now, while the context is a
    // singleton that outlives the test. The entry is cleared before the base class tears down, so
    // no later code can reach the dead object.
    void TearDown() override
    {
        QuorContext::getInstance()->setObject("MVG_EditorLauncherIF", nullptr);
        MultiValueGraphFixture::TearDown();
    }

    // Without a log the fixture's own one is used. The default gauge id 3 is the number that comes
    // back in the recorded descriptor and theme writes; id 0 makes a graph whose view is kept in
    // the settings file.
    MultiValueGraph* makePopupGraph(LogHistoryBase* log = nullptr, int gaugeId = 3)
    {
        GaugeProperties properties = record(gaugeId);
        auto* graph =
            new MultiValueGraph(m_frame, wxID_ANY, &m_recording, m_store.get(), properties, log ? log : &m_log);
        // Size and manager are set before InitGauge, so the initialisation already finds both in
        // place.
        graph->SetSize(0, 0, m_width, m_height);
        graph->m_manager = &m_manager;
        graph->InitGauge();
        return graph;
    }

    // The pointer stands over the symbol's title wherever it is.
    static void hoverTitle(MultiValueGraph* graph, const wxString& name, const wxString& title)
    {
        // Regions from an earlier drawing are dropped, so this symbol is the only one whose title
        // can be hit.
        graph->m_symbolTitleRegions.clear();
        // Starts at -20000 and is 40000 wide and high, so it reaches to 20000 on both axes and
        // contains the real mouse position on ordinary screens. The test therefore does not depend
        // on where the pointer happens to be.
        graph->m_symbolTitleRegions[name] = wxRegion(-20000, -20000, 40000, 40000);
        graph->m_pointerState |= MultiValueGraph::MGCS_OVER_SYMBOL_TITLE;
        // Both names are needed. The editor commands take their scope from m_hoverSymbol, while
        // m_popupSymbol is the symbol the open menu belongs to.
        graph->m_hoverSymbol = name;
        graph->m_popupSymbol = name;
        // The title is stored under the symbol's id, not its name, so it can be set only for a
        // symbol of the loaded profile. For an unknown name the hover is staged without a title.
        if (wxVariantHash* entry = graph->findProfileSymbol(name))
            graph->m_symbolExtras[readId(*entry)]["e_title"] = title;
    }

    // The entry must contain "id": the result of find is used without a check.
    static long readId(const wxVariantHash& entry) { return entry.find("id")->second.GetLong(); }

    // Delivers the choice synchronously, so its effects can be checked on the next line. Only ids
    // the graph has connected reach a handler; others are dropped without an error.
    static void choose(MultiValueGraph* graph, int id, bool checked = true)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        // wxCommandEvent::IsChecked() reads this integer, so it carries the new state of a check
        // item.
        event.SetInt(checked ? 1 : 0);
        event.SetEventObject(graph);
        graph->GetEventHandler()->ProcessEvent(event);
    }

    // A missing label gives wxID_NONE instead of a crash; choose then sends an id that belongs to
    // no entry, and the checks on the outcome have to catch it.
    static int idOf(const wxMenu* menu, const wxString& label)
    {
        wxMenuItem* item = itemNamed(menu, label);
        return item != nullptr ? item->GetId() : wxID_NONE;
    }

    // Waits for the graph's statistics to settle.
    static bool settled(MultiValueGraph* graph, int results)
    {
        // Pumps events because results are shown on the GUI thread. The count runs over the
        // graph's whole life, so callers pass a running total and not the number of new results.
        // Testing for idle alone would not prove that a result had been shown.
        return EventPump::until([&] { return !graph->statisticsBusy() && graph->m_statResultsShown >= results; });
    }

    // Handed to the graphs by address, so it collects the writes of all graphs in a test; the
    // gauge id in each pair tells them apart.
    RecordingGroups m_recording;
};

TEST_F(MultiValueGraphPopupTest, MenuAwayFromTitlesHasNoSymbolEntries)
{
    MultiValueGraph* graph = makePopupGraph();
    // With no hover bit set the menu must leave out the symbol choices, the search and the
    // per-symbol statistics. Comparing the whole list also fixes the order and the separators.
    graph->m_pointerState = 0;
    wxMenu menu;
    graph->fillPopupMenu(&menu);
    const std::vector<wxString> top = labels(&menu);
    EXPECT_EQ(top, (std::vector<wxString>{"Profiles", "Themes", "Editors", "Stat for all symbols in whole log", "-",
                                          "Markers", "-", "Scrollbar position"}));
    EXPECT_EQ(labels(itemNamed(&menu, "Profiles")->GetSubMenu()), (std::vector<wxString>{"Engine basics", "Mixture"}));
    EXPECT_EQ(labels(itemNamed(&menu, "Themes")->GetSubMenu()), (std::vector<wxString>{"Dark", "Light"}));
    // FindItem works by id and also descends into submenus, so this ties the id to the entry seen
    // in the list above.
    EXPECT_EQ(menu.FindItem(MultiValueGraph::MVG_MENU_ID_STAT_ALL_SYMBOLS)->GetItemLabelText(),
              "Stat for all symbols in whole log");
}

TEST_F(MultiValueGraphPopupTest, FixedItemsCarryTheirTexts)
{
    MultiValueGraph* graph = makePopupGraph();
    wxMenu menu;
    graph->fillPopupMenu(&menu);
    // The ids are written as numbers and not as enum names, so the test notices when the enum is
    // renumbered.
    const std::vector<std::pair<int, const char*>> table = {
        {6, "Open descriptor editor with the current profile"},
        {7, "Open descriptor editor with the selected node"},
        {8, "Open descriptor editor with the selected symbol"},
        {9, "Open theme editor with the current profile"},
        {14, "Stat for all symbols in whole log"},
        {15, "Caption"},
        {16, "Footer"},
    };
    for (const auto& row : table)
    {
        wxMenuItem* item = menu.FindItem(row.first);
        ASSERT_NE(item, nullptr) << row.first;
        EXPECT_EQ(item->GetItemLabelText(), row.second) << row.first;
    }
    // The lookups by id do not show where an item sits; this one fixes the submenu, its order and
    // its separator.
    EXPECT_EQ(labels(itemNamed(&menu, "Editors")->GetSubMenu()),
              (std::vector<wxString>{"Open descriptor editor with the current profile",
                                     "Open descriptor editor with the selected node",
                                     "Open descriptor editor with the selected symbol", "-",
                                     "Open theme editor with the current profile"}));
}

TEST_F(MultiValueGraphPopupTest, MenuOverTitleOffersSymbolSearchAndStatistics)
{
    MultiValueGraph* graph = makePopupGraph();
    hoverTitle(graph, "rpm", "Engine speed");
    struct Row
    {
        int cursor;
        int selection;
        bool inSelected;
    };
    // "In selected" needs a real range: -1 is no selection, and a selection equal to the cursor
    // spans nothing. With 10 and 30 the entry appears whichever of the two is the cursor.
    for (const Row& row : {Row{10, -1, false}, Row{10, 10, false}, Row{10, 30, true}, Row{30, 10, true}})
    {
        graph->m_cursorIdx = row.cursor;
        graph->m_selectionIdx = row.selection;
        wxMenu menu;
        graph->fillPopupMenu(&menu);
        const std::vector<wxString> top = labels(&menu);
        ASSERT_GE(top.size(), 3u);
        EXPECT_EQ(top[0], "Select symbol");
        EXPECT_EQ(top[1], "Select symbol descriptor");
        EXPECT_EQ(top[2], "-");
        // Filling the menu must keep the hovered symbol, since the commands chosen later act on
        // it.
        EXPECT_EQ(graph->m_popupSymbol, "rpm");
        EXPECT_EQ(menu.FindItem(MultiValueGraph::MVG_MENU_ID_SEARCH_SYMBOL)->GetItemLabelText(),
                  "Search for Engine speed");
        wxMenuItem* stats = itemNamed(&menu, "Statistics for Engine speed");
        ASSERT_NE(stats, nullptr);
        std::vector<wxString> expected = {"In visible screen", "In whole log"};
        // The range entry goes in front of the other two rather than after them.
        if (row.inSelected)
            expected.insert(expected.begin(), "In selected");
        EXPECT_EQ(labels(stats->GetSubMenu()), expected) << row.cursor << " " << row.selection;
    }
}

TEST_F(MultiValueGraphPopupTest, RadioItemsShowTheCurrentChoices)
{
    MultiValueGraph* graph = makePopupGraph();
    graph->m_profileId = 2;
    graph->m_themeId = 1;
    struct Row
    {
        int position;
        bool footer;
    };
    // Position 0 stands for the caption and 1 for the footer. Position 2 is neither, so the footer
    // must be unchecked; the caption's state is asserted for position 0 alone.
    for (const Row& row : {Row{0, false}, Row{1, true}, Row{2, false}})
    {
        graph->m_scrollBarPos = row.position;
        // A fresh menu for each row, since filling adds to what is already there.
        wxMenu menu;
        graph->fillPopupMenu(&menu);
        EXPECT_TRUE(itemNamed(itemNamed(&menu, "Profiles")->GetSubMenu(), "Mixture")->IsChecked());
        EXPECT_FALSE(itemNamed(itemNamed(&menu, "Profiles")->GetSubMenu(), "Engine basics")->IsChecked());
        EXPECT_TRUE(itemNamed(itemNamed(&menu, "Themes")->GetSubMenu(), "Dark")->IsChecked());
        EXPECT_EQ(menu.FindItem(MultiValueGraph::MVG_MENU_ID_SCROLLBAR_FOOTER)->IsChecked(), row.footer)
            << row.position;
        if (row.position == 0)
        {
            EXPECT_TRUE(menu.FindItem(MultiValueGraph::MVG_MENU_ID_SCROLLBAR_CAPTION)->IsChecked());
        }
    }
}

TEST_F(MultiValueGraphPopupTest, LongSymbolGroupIsSplitIntoPiecesOfTwenty)
{
    // 45 symbols in one group make pieces of 20, 20 and 5: s00 to s19, s20 to s39, s40 to s44. The
    // two-digit numbers keep order by text the same as order by number, which the piece label "Sym
    // 00 - Sym 19" relies on.
    for (int i = 0; i < 45; ++i)
    {
        const wxString name = wxString::Format("s%02d", i);
        m_data.addSymbol(Symbol::newConstant(name, 0, 0));
        m_store->setSymbolRecord({"t", name, wxString::Format("Sym %02d", i), "Big"});
    }
    // A group of one symbol stays flat: its entry sits directly in the "Engine" submenu, without
    // pieces.
    m_data.addSymbol(Symbol::newConstant("rpm", 0, 0));
    m_store->setSymbolRecord({"t", "rpm", "Engine speed", "Engine"});
    MultiValueGraph* graph = makePopupGraph();
    hoverTitle(graph, "rpm", "Engine speed");
    // The returned menu belongs to the caller, so the test frees it here; a menu attached to a
    // parent would be freed by that parent.
    std::unique_ptr<wxMenu> symbols(graph->createSymbolMenu());
    EXPECT_EQ(labels(symbols.get()), (std::vector<wxString>{"Big", "Engine", "Flags"}));
    const wxMenu* big = itemNamed(symbols.get(), "Big")->GetSubMenu();
    ASSERT_EQ(big->GetMenuItemCount(), 3u);
    std::vector<size_t> sizes;
    for (const wxMenuItem* piece : big->GetMenuItems())
    {
        ASSERT_TRUE(piece->IsSubMenu());
        sizes.push_back(piece->GetSubMenu()->GetMenuItemCount());
    }
    EXPECT_EQ(sizes, (std::vector<size_t>{20, 20, 5}));
    EXPECT_EQ(big->GetMenuItems()[0]->GetItemLabelText(), "Sym 00 - Sym 19");
    // The shown symbol is the checked one.
    const wxMenu* engine = itemNamed(symbols.get(), "Engine")->GetSubMenu();
    EXPECT_TRUE(itemNamed(engine, "Engine speed")->IsChecked());
    // 45 symbols of "Big" plus rpm. The piece submenus are only containers and add no id of their
    // own.
    EXPECT_EQ(graph->m_symbolMenuIds.size(), 46u);
}

TEST_F(MultiValueGraphPopupTest, EditModeShowsNoMenu)
{
    MultiValueGraph* graph = makePopupGraph();
    m_recording.setEditMode(true);
    wxMouseEvent click(wxEVT_RIGHT_DOWN);
    click.SetEventObject(graph);
    // Straight to the graph's handler: the group's own edit menu would block a test.
    graph->OnRightDown(click);
    // Skipping hands the click on, so in edit mode the group around the graph can react to it.
    EXPECT_TRUE(click.GetSkipped());
    m_recording.setEditMode(false);
}

TEST_F(MultiValueGraphPopupTest, ProfileChoiceWritesTheGaugeAndReloads)
{
    MultiValueGraph* graph = makePopupGraph();
    // Sets m_symbolsRequested beforehand; otherwise the check after choosing the current profile
    // could not tell that the choice left it alone.
    graph->registerSymbols();
    wxMenu menu;
    graph->fillPopupMenu(&menu);
    const wxMenu* profiles = itemNamed(&menu, "Profiles")->GetSubMenu();

    choose(graph, idOf(profiles, "Engine basics"));
    EXPECT_TRUE(m_recording.descriptors.empty()) << "the current profile changes nothing";
    EXPECT_TRUE(graph->m_symbolsRequested);

    // One choice has to reach four places that must agree: the graph's profile id, the stored
    // descriptor, the group properties and the loaded profile. If one lagged behind, the menu, the
    // drawing and the next start would show different profiles.
    choose(graph, idOf(profiles, "Mixture"));
    EXPECT_EQ(graph->m_profileId, 2);
    ASSERT_EQ(m_recording.descriptors.size(), 1u);
    EXPECT_EQ(m_recording.descriptors[0], std::make_pair(3, wxString("2")));
    EXPECT_EQ(graph->getGroupProperties().descriptor, "2");
    EXPECT_FALSE(graph->getProfile()->nodes.empty());
    EXPECT_EQ(graph->getProfile()->id, 2) << "the view follows the chosen profile";

    choose(graph, 999999);
    EXPECT_EQ(m_recording.descriptors.size(), 1u) << "an unknown id is ignored";
}

TEST_F(MultiValueGraphPopupTest, ThemeChoiceGoesThroughTheGroupStore)
{
    MultiValueGraph* graph = makePopupGraph();
    wxMenu menu;
    graph->fillPopupMenu(&menu);
    const wxMenu* themes = itemNamed(&menu, "Themes")->GetSubMenu();
    // "Dark" is the theme in use, so choosing it must not cause a write.
    choose(graph, idOf(themes, "Dark"));
    EXPECT_TRUE(m_recording.themes.empty());
    choose(graph, idOf(themes, "Light"));
    ASSERT_EQ(m_recording.themes.size(), 1u);
    EXPECT_EQ(m_recording.themes[0], std::make_pair(3, wxString("2")));
    EXPECT_EQ(graph->m_themeId, 2);
    // The recorder does not report back to the graph, so this value shows that the graph updates
    // its own copy along with the store.
    EXPECT_EQ(graph->getGroupProperties().theme, "2");
}

TEST_F(MultiValueGraphPopupTest, SymbolAndDescriptorChoicesAreWrittenToTheProfileStore)
{
    m_data.addSymbol(Symbol::newConstant("rpm", 0, 0));
    m_data.addSymbol(Symbol::newConstant("speed", 0, 0));
    m_store->setSymbolRecord({"engine", "rpm", "Engine speed", "Engine"});
    m_store->setSymbolRecord({"engine", "speed", "Vehicle speed", "Engine"});
    // Both descriptors have the type "engine", the same as the two symbol records above, which
    // makes them candidates for the rpm lane.
    for (long id : {41L, 42L})
    {
        auto* descriptor = new QUORGaugeDesc;
        descriptor->setType("engine");
        descriptor->setName(wxString::Format("desc %ld", id));
        descriptor->m_properties["id"] = id;
        m_store->getDescriptors()->push_back(descriptor);
    }
    MultiValueGraph* graph = makePopupGraph();
    hoverTitle(graph, "rpm", "Engine speed");
    // Opens the database file anew on each call, so it sees what was really written and not what
    // the graph holds in memory. The result joins name and descriptor of the lane with id 1, for
    // example "rpm/42", or "speed/NULL" when no descriptor is set.
    const auto storedDescriptor = [&]() -> wxString {
        wxSQLite3Database db;
        db.Open(m_tmp.file("MultiGraphDesc.db"));
        wxSQLite3ResultSet rows = db.ExecuteQuery("select name, gaugedesc_id from symbols where id=1;");
        if (!rows.NextRow())
            return "missing";
        return rows.GetString(0) + "/" + (rows.IsNull(1) ? wxString("NULL") : rows.GetString(1));
    };

    {
        std::unique_ptr<wxMenu> descriptors(graph->createSymbolDescMenu());
        EXPECT_EQ(labels(descriptors.get()), (std::vector<wxString>{"desc 41", "desc 42"}));
        // The choice is made from the menu just built, because building a new one retires the ids
        // of the one before.
        choose(graph, idOf(descriptors.get(), "desc 42"));
        EXPECT_EQ(storedDescriptor(), "rpm/42");
    }
    {
        hoverTitle(graph, "rpm", "Engine speed");
        std::unique_ptr<wxMenu> descriptors(graph->createSymbolDescMenu());
        ASSERT_NE(itemNamed(descriptors.get(), "desc 42"), nullptr);
        EXPECT_TRUE(itemNamed(descriptors.get(), "desc 42")->IsChecked());
        // Written again even though it is the checked one.
        choose(graph, idOf(descriptors.get(), "desc 42"));
        EXPECT_EQ(storedDescriptor(), "rpm/42");
    }
    {
        LogCapture log;
        // Ids of older menus are disconnected; the handler itself refuses an id it never gave.
        wxCommandEvent unknown(wxEVT_MENU, 777777);
        // Called directly since an event with this id would not be routed to the handler, and its
        // own check would go untested.
        graph->OnPopupMenuSelectSymbolDesc(unknown);
        EXPECT_GT(log.countContaining("symbol id not found. menuid=777777"), 0u);
    }
    {
        hoverTitle(graph, "rpm", "Engine speed");
        std::unique_ptr<wxMenu> symbols(graph->createSymbolMenu());
        ASSERT_NE(itemNamed(symbols.get(), "Engine"), nullptr) << labels(symbols.get()).size();
        const wxMenu* engine = itemNamed(symbols.get(), "Engine")->GetSubMenu();
        // The row must keep its descriptor: choosing the shown symbol is not treated as a change,
        // which would have reset 42 to NULL.
        choose(graph, idOf(engine, "Engine speed"));
        EXPECT_EQ(storedDescriptor(), "rpm/42") << "the shown symbol changes nothing";
        choose(graph, idOf(engine, "Vehicle speed"));
        EXPECT_EQ(storedDescriptor(), "speed/NULL") << "another symbol drops the lane's descriptor";
        EXPECT_FALSE(graph->m_symbolsRequested);
    }
}

TEST_F(MultiValueGraphPopupTest, ScrollBarItemsMoveTheScrollBar)
{
    MultiValueGraph* graph = makePopupGraph();
    // Footer comes first so that the step back to 0 is a real change and not just the starting
    // value.
    choose(graph, MultiValueGraph::MVG_MENU_ID_SCROLLBAR_FOOTER);
    EXPECT_EQ(graph->m_scrollBarPos, 1);
    choose(graph, MultiValueGraph::MVG_MENU_ID_SCROLLBAR_CAPTION);
    EXPECT_EQ(graph->m_scrollBarPos, 0);
}

TEST_F(MultiValueGraphPopupTest, OneEditorOfEachKindServesAllGraphs)
{
    RecordingLauncher launcher;
    QuorContext::getInstance()->setObject("MVG_EditorLauncherIF", &launcher);
    // Two graphs with different gauge ids, because the limit of one editor per kind holds across
    // graphs and not per graph.
    MultiValueGraph* first = makePopupGraph(nullptr, 3);
    MultiValueGraph* second = makePopupGraph(nullptr, 4);
    hoverTitle(first, "map", "MAP");

    choose(first, MultiValueGraph::MVG_MENU_ID_DESC_EDITOR_SYMBOL);
    ASSERT_EQ(launcher.descCalls.size(), 1u);
    // The symbol scope passes the node as well as the symbol: map is symbol 3 in node 2. The node
    // scope further down passes 2 and 0.
    EXPECT_EQ(launcher.descCalls[0].nodeId, 2);
    EXPECT_EQ(launcher.descCalls[0].symbolId, 3);
    // The second graph asks for another scope, yet the open window wins and the launcher is not
    // called again.
    choose(second, MultiValueGraph::MVG_MENU_ID_DESC_EDITOR_PROFILE);
    EXPECT_EQ(launcher.descCalls.size(), 1u) << "the open editor is only focused";
    EXPECT_EQ(findNamedWindow(MultiValueGraph::kDescEditorName), launcher.frames[0]);

    // The theme editor opens although a descriptor editor is open: the two kinds are tracked
    // separately.
    choose(first, MultiValueGraph::MVG_MENU_ID_THEME_EDITOR);
    choose(second, MultiValueGraph::MVG_MENU_ID_THEME_EDITOR);
    EXPECT_EQ(launcher.themeCalls.size(), 1u);

    // Once closed, the next request opens a new one with the scope asked.
    launcher.frames[0]->Destroy();
    // Destroy() only marks the frame; it disappears once the event loop runs. Asking for an editor
    // before that could still find the old window.
    EventPump::until([&] { return findNamedWindow(MultiValueGraph::kDescEditorName) == nullptr; }, 2000);
    EXPECT_EQ(findNamedWindow(MultiValueGraph::kDescEditorName), nullptr);
    hoverTitle(second, "map", "MAP");
    choose(second, MultiValueGraph::MVG_MENU_ID_DESC_EDITOR_NODE);
    ASSERT_EQ(launcher.descCalls.size(), 2u);
    EXPECT_EQ(launcher.descCalls[1].nodeId, 2);
    EXPECT_EQ(launcher.descCalls[1].symbolId, 0);
    // The frames so far are descriptor, theme, descriptor, so the last one is the descriptor
    // editor just opened, and the theme editor stays alive.
    launcher.frames.back()->Destroy();
    EventPump::until([&] { return findNamedWindow(MultiValueGraph::kDescEditorName) == nullptr; }, 2000);

    // Without a hovered symbol every scope opens the whole profile.
    second->m_hoverSymbol = "not-there";
    choose(second, MultiValueGraph::MVG_MENU_ID_DESC_EDITOR_SYMBOL);
    ASSERT_EQ(launcher.descCalls.size(), 3u);
    EXPECT_EQ(launcher.descCalls[2].nodeId, 0);
    EXPECT_EQ(launcher.descCalls[2].symbolId, 0);
    // Only the frames still alive: an address is compared, never read.
    for (wxFrame* frame : launcher.frames)
        if (std::find(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), frame) != wxTopLevelWindows.end() &&
            !frame->IsBeingDeleted())
            frame->Destroy();
    // Lets the deferred deletions happen while the launcher and the graphs still exist.
    EventPump::forMs(20);
}

TEST_F(MultiValueGraphPopupTest, MarkerDialogListsKindsAndAppliesOnlyOnOk)
{
    MultiValueGraph* graph = makePopupGraph();
    // Starts the two kinds in different states, so a dialog that mixed them up or showed a fixed
    // value would be noticed.
    graph->m_markers[2]["show"] = false;
    {
        MarkerSettingsDialog dialog(graph, graph->m_markers);
        EXPECT_EQ(dialog.GetTitle(), "Show or hide markers:");
        EXPECT_EQ(dialog.GetName(), "dialogBox");
        ASSERT_EQ(dialog.getCheckBoxes().size(), 2u);
        EXPECT_EQ(dialog.getCheckBoxes().at(1)->getLabel(), "User marker");
        EXPECT_EQ(dialog.getCheckBoxes().at(2)->getLabel(), "Static marker");
        EXPECT_TRUE(dialog.getCheckBoxes().at(1)->isChecked());
        EXPECT_FALSE(dialog.getCheckBoxes().at(2)->isChecked());
        dialog.getCheckBoxes().at(1)->setChecked(false);
        dialog.getCheckBoxes().at(2)->setChecked(true);
        EXPECT_TRUE(graph->m_markers[1]["show"].GetBool()) << "the dialog only reads the map";
        // Edits stay in the check boxes until this call, which is what lets Cancel leave the graph
        // untouched. Both kinds are swapped here: 1 becomes hidden and 2 shown.
        dialog.applyTo(graph->m_markers);
        EXPECT_FALSE(graph->m_markers[1]["show"].GetBool());
        EXPECT_TRUE(graph->m_markers[2]["show"].GetBool());
    }
    {
        // Answers the modal dialog with the given id, so openMarkerSettings returns without a
        // user. On Cancel it must report false and keep the swapped values.
        ModalRecorder cancel(wxID_CANCEL);
        EXPECT_FALSE(graph->openMarkerSettings());
        ASSERT_EQ(cancel.shown.size(), 1u);
        EXPECT_EQ(cancel.shown[0].caption, "Show or hide markers:");
        EXPECT_FALSE(graph->m_markers[1]["show"].GetBool());
    }
    {
        ModalRecorder ok(wxID_OK);
        EXPECT_TRUE(graph->openMarkerSettings()) << "OK without changes writes the same values";
        EXPECT_FALSE(graph->m_markers[1]["show"].GetBool());
        EXPECT_TRUE(graph->m_markers[2]["show"].GetBool());
    }
}

TEST_F(MultiValueGraphPopupTest, MarkerItemsFollowTheKindsAndPersist)
{
    // A free graph keeps its view in the settings file.
    MultiValueGraph* graph = makePopupGraph(nullptr, 0);
    graph->m_markers[1]["show"] = false;
    wxMenu menu;
    graph->fillPopupMenu(&menu);
    const wxMenu* markers = itemNamed(&menu, "Markers")->GetSubMenu();
    EXPECT_EQ(labels(markers), (std::vector<wxString>{"User marker", "Static marker"}));
    EXPECT_FALSE(itemNamed(markers, "User marker")->IsChecked());
    EXPECT_TRUE(itemNamed(markers, "Static marker")->IsChecked());

    // Cleared so that the flag after the choice can only come from the choice.
    graph->m_needsRedraw = false;
    // Sends the unchecked state, as a click on a checked item would.
    choose(graph, idOf(markers, "Static marker"), false);
    EXPECT_FALSE(graph->m_markers[2]["show"].GetBool());
    EXPECT_TRUE(graph->m_needsRedraw);

    // With the first graph gone, the second can get the values only from what was saved. Kind 1
    // was set directly and kind 2 through the menu, and both have to survive.
    delete graph;
    MultiValueGraph* again = makePopupGraph(nullptr, 0);
    EXPECT_FALSE(again->m_markers[1]["show"].GetBool()) << "showusermarker kept";
    EXPECT_FALSE(again->m_markers[2]["show"].GetBool()) << "showstaticmarker kept";
}

TEST_F(MultiValueGraphPopupTest, SymbolStatisticsOverEachRange)
{
    CountingLog log;
    // The expected texts show that rpm in record i is i: records 20 to 40 average 30, and 0 to 199
    // average 99.5.
    log.fill(200);
    MultiValueGraph* graph = makePopupGraph(&log);
    hoverTitle(graph, "rpm", "Engine speed");
    const long rpmId = readId(*graph->findProfileSymbol("rpm"));
    graph->m_symbolExtras[rpmId]["e_numformat"] = wxString("%.1f");
    graph->m_symbolExtras[rpmId]["e_symbolunit"] = wxString("1/min");

    struct Row
    {
        int cursor;
        int selection;
        int command;
        const char* message;
    };
    // Read before the cursor is moved; the check of the visible range further down relies on the
    // view staying where it is.
    const int first = graph->firstVisibleIndex();
    const int last = graph->lastVisibleIndex();
    ASSERT_GE(first, 0);
    // The first two rows swap cursor and selection and expect the same text, so the range is
    // ordered before it is used. Both ends count: 20 and 40 are the minimum and maximum. The third
    // row has no selection and covers the whole log.
    const std::vector<Row> table = {
        {40, 20, MultiValueGraph::MVG_MENU_ID_STAT_SELECTED,
         "In selected:\n\nMaximum value:\t40.0 1/min\nMinimum value:\t20.0 1/min\nAverage value:\t30.0 1/min"},
        {20, 40, MultiValueGraph::MVG_MENU_ID_STAT_SELECTED,
         "In selected:\n\nMaximum value:\t40.0 1/min\nMinimum value:\t20.0 1/min\nAverage value:\t30.0 1/min"},
        {20, -1, MultiValueGraph::MVG_MENU_ID_STAT_WHOLE_LOG,
         "In whole log:\n\nMaximum value:\t199.0 1/min\nMinimum value:\t0.0 1/min\nAverage value:\t99.5 1/min"},
    };
    int shown = 0;
    for (const Row& row : table)
    {
        graph->m_cursorIdx = row.cursor;
        graph->m_selectionIdx = row.selection;
        choose(graph, row.command);
        ASSERT_TRUE(settled(graph, ++shown));
        // The text before the colon, such as "In selected", is enough to find the box; the full
        // message is then compared on its own, so a wrong figure is reported as a difference and
        // not as a missing box.
        bcMessageDialog* box = findMessage(wxString(row.message).BeforeFirst(':'));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getMessage(), row.message);
        EXPECT_EQ(box->GetTitle(), "Statistics for Engine speed");
        EXPECT_FALSE(box->IsModal());
        // The first two rows produce the same opening words, so an old box left standing would be
        // found in place of the next result.
        box->Destroy();
        EventPump::forMs(5);
    }
    choose(graph, MultiValueGraph::MVG_MENU_ID_STAT_VISIBLE);
    ASSERT_TRUE(settled(graph, ++shown));
    bcMessageDialog* visible = findMessage("In visible screen:");
    ASSERT_NE(visible, nullptr);
    EXPECT_TRUE(visible->getMessage().Contains(wxString::Format("Maximum value:\t%i.0", last)));
    EXPECT_TRUE(visible->getMessage().Contains(wxString::Format("Minimum value:\t%i.0", first)));
    visible->Destroy();

    // All of the log is cached now: a repeat fetches nothing.
    const int fetched = log.fetched;
    graph->m_cursorIdx = 20;
    graph->m_selectionIdx = 40;
    bcProgressDialog* progress = graph->m_statProgress;
    ASSERT_NE(progress, nullptr);
    choose(graph, MultiValueGraph::MVG_MENU_ID_STAT_SELECTED);
    ASSERT_TRUE(settled(graph, ++shown));
    // The range 20 to 40 lies inside the whole log read before, so the worker must not ask the log
    // for a single record.
    EXPECT_EQ(log.fetched, fetched);
    EXPECT_EQ(graph->m_statProgress, progress) << "the progress dialog is made once";
    EXPECT_FALSE(progress->IsShown());
    EventPump::forMs(5);
}

TEST_F(MultiValueGraphPopupTest, StatisticsEdgeCases)
{
    CountingLog log;
    log.fill(50);
    // Records 10..14 lack the symbol: they are left out, not counted as 0.
    for (int i = 10; i < 15; ++i)
        log.records[i].erase("rpm");
    MultiValueGraph* graph = makePopupGraph(&log);
    hoverTitle(graph, "rpm", "Engine speed");
    graph->m_symbolExtras[readId(*graph->findProfileSymbol("rpm"))]["e_numformat"] = wxString("%.0f");

    struct Row
    {
        unsigned first;
        unsigned last;
        bool accepted;
        const char* expected;
    };
    // Records 9 to 15 leave just 9 and 15 with a value, so the average is 12; counting the gaps as
    // 0 would give a minimum of 0 and an average of 24 / 7. The 50 records end at index 49, so 50
    // is refused, and -1 becomes the largest unsigned value. No unit is set, which leaves the
    // space after each number.
    const std::vector<Row> table = {
        {7, 7, true, "One:\n\nMaximum value:\t7 \nMinimum value:\t7 \nAverage value:\t7 "},
        {9, 15, true, "Gap:\n\nMaximum value:\t15 \nMinimum value:\t9 \nAverage value:\t12 "},
        {10, 14, true, "Empty:\n\nNo values of the symbol in this range."},
        {0, 50, false, ""},
        {static_cast<unsigned>(-1), 3, false, ""},
    };
    int shown = 0;
    for (const Row& row : table)
    {
        const wxString explain = wxString(row.expected).BeforeFirst(':') + ":";
        EXPECT_EQ(graph->startSymbolStat(row.first, row.last, explain), row.accepted) << row.first;
        // A refused request starts no pass and shows no box, so the running total must not grow,
        // or the next wait would expect a result that never comes.
        if (!row.accepted)
            continue;
        ASSERT_TRUE(settled(graph, ++shown));
        bcMessageDialog* box = findMessage(explain);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getMessage(), row.expected);
        box->Destroy();
        EventPump::forMs(5);
    }

    // A format that is not one number is never handed to printf as it stands.
    graph->m_symbolExtras[readId(*graph->findProfileSymbol("rpm"))]["e_numformat"] = wxString("%s%n");
    ASSERT_TRUE(graph->startSymbolStat(7, 7, "Bad:"));
    ASSERT_TRUE(settled(graph, ++shown));
    bcMessageDialog* bad = findMessage("Bad:");
    ASSERT_NE(bad, nullptr);
    // Neither the format itself nor a part of it may show up in the text.
    EXPECT_FALSE(bad->getMessage().Contains("%"));
    bad->Destroy();
    EventPump::forMs(5);
}

TEST_F(MultiValueGraphPopupTest, RequestsWaitForTheRunningPassAndAnotherLogEmptiesTheCache)
{
    CountingLog log;
    log.fill(100);
    MultiValueGraph* graph = makePopupGraph(&log);
    hoverTitle(graph, "rpm", "Engine speed");
    graph->m_symbolExtras[readId(*graph->findProfileSymbol("rpm"))]["e_numformat"] = wxString("%.0f");
    // Three requests are made in a row without waiting. A fetches records 0 to 99, B lies within
    // them and fetches none, and the pass over all symbols reads the 100 records again: 100 + 0 +
    // 100 = 200.
    ASSERT_TRUE(graph->startSymbolStat(0, 99, "A:"));
    ASSERT_TRUE(graph->startSymbolStat(0, 49, "B:"));
    graph->startAllSymbolStat();
    // Two stands for the boxes A and B. The third request is covered by the wait for idle, since
    // its figures are read from m_symbolStats.
    ASSERT_TRUE(settled(graph, 2));
    EXPECT_EQ(log.fetched, 200) << "the second pass used what the first had cached; the last reads the whole log";
    ASSERT_EQ(graph->m_symbolStats.count("rpm"), 1u);
    EXPECT_DOUBLE_EQ(graph->m_symbolStats["rpm"]["max"].GetDouble(), 99.0);
    EXPECT_DOUBLE_EQ(graph->m_symbolStats["rpm"]["min"].GetDouble(), 0.0);
    EXPECT_DOUBLE_EQ(graph->m_symbolStats["rpm"]["avg"].GetDouble(), 49.5);
    for (const char* start : {"A:", "B:"})
        if (bcMessageDialog* box = findMessage(start))
            box->Destroy();

    // Another log under the same graph: nothing of the first one is reused.
    log.fileName = "other.quorlog";
    // The records are changed only after the graph has settled, because the worker reads them
    // while a pass runs. With a flat 5.0 a stale cache gives itself away: the old records 0 to 9
    // would yield a maximum of 9.
    for (auto& record : log.records)
        record["rpm"] = 5.0;
    ASSERT_TRUE(graph->startSymbolStat(0, 9, "C:"));
    ASSERT_TRUE(settled(graph, 3));
    bcMessageDialog* box = findMessage("C:");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->getMessage().Contains("Maximum value:\t5")) << box->getMessage();
    box->Destroy();

    // No records: the all-symbols pass leaves no figures behind.
    log.records.clear();
    log.fileName = "empty.quorlog";
    // The graph keeps its own record count, and the log was emptied without telling it.
    graph->m_recordCount = -1;
    graph->startAllSymbolStat();
    // Waits for idle only, since this pass has no box to count. The rpm figures of the earlier
    // pass must be gone afterwards, not merely left unchanged.
    ASSERT_TRUE(EventPump::until([&] { return !graph->statisticsBusy(); }));
    EXPECT_TRUE(graph->m_symbolStats.empty());
    EventPump::forMs(5);
}

TEST_F(MultiValueGraphPopupTest, HiddenMarkerKindKeepsItsSummaryBarLines)
{
    MultiValueGraph* graph = makePopupGraph();
    // One record per kind, far enough apart to give two separate marks, hence the two rectangles
    // expected below.
    graph->m_markerRecords[1] = wxArrayInt();
    graph->m_markerRecords[1].Add(30);
    graph->m_markerRecords[2] = wxArrayInt();
    graph->m_markerRecords[2].Add(120);
    // Redraws the bar and takes a copy of its layer as an image. Without a layer the image is
    // empty, which the IsOk checks turn into a clear failure.
    const auto summary = [&] {
        graph->drawSummaryBar(-1);
        wxBitmap* layer = graph->getLayerBitmap(MultiValueGraph::LAYER_SUMMARY);
        return layer != nullptr ? layer->ConvertToImage() : wxImage();
    };
    const wxImage shown = summary();
    // A copy, because the second drawing works on the same member.
    const auto rects = graph->m_summaryMarkerRects;
    ASSERT_TRUE(shown.IsOk());
    ASSERT_EQ(rects.size(), 2u);
    graph->m_markers[1]["show"] = false;
    graph->m_markers[2]["show"] = false;
    const wxImage hidden = summary();
    ASSERT_TRUE(hidden.IsOk());
    EXPECT_EQ(graph->m_summaryMarkerRects, rects);
    // The comparison below takes its length from the first image, so both must have the same
    // number of pixels or it would read past the second buffer.
    ASSERT_EQ(hidden.GetWidth() * hidden.GetHeight(), shown.GetWidth() * shown.GetHeight());
    // wxImage stores three bytes per pixel, red, green and blue, hence the factor 3.
    EXPECT_EQ(std::memcmp(hidden.GetData(), shown.GetData(), static_cast<size_t>(3 * shown.GetWidth() * shown.GetHeight())),
              0)
        << "the summary bar draws every kind";
}
