/*
 * Drives the descriptor editor through its fields, buttons, menu items and dialogs, and checks the
 * window, the profile in memory and the database rows. A test opens the editor on profile 1, acts
 * through helpers such as press, menu and type, and lets the event loop run before it looks at the
 * result. EditorAnswers supplies the answers to dialogs and records the questions, so it is
 * created before the action that asks. Edits live in the store's memory until saved, which is why
 * the looping tests reopen the databases between rounds.
 */
#include "GraphEditorsFixture.h"

#include "tools/gaugedesign/MVG_DescEditor.h"
#include "tools/gaugedesign/MVG_ProfilesEditor.h"

#include <wx/combobox.h>
#include <wx/menu.h>

namespace
{
class DescEditorTest : public GraphEditorWindowTest<MVG_DescEditor>
{
protected:
    // Zero for either id means no filter: 0, 0 shows lanes 10 and 20 with all their symbols.
    // createControls is a separate step after construction, and the other helpers look up the node
    // panels it makes. The short pump lets pending events run before a test reads the window.
    MVG_DescEditor* open(long nodeId = 0, long symbolId = 0, wxWindow* parent = nullptr)
    {
        m_editor = new MVG_DescEditor(parent, m_store.get(), 1);
        m_editor->createControls(nodeId, symbolId);
        m_editor->Show();
        EventPump::forMs(20);
        return m_editor.get();
    }

    // The node panels in sizer order, and what follows the last of them.
    std::vector<long> shownLanes(size_t* trailing = nullptr) const
    {
        std::vector<long> ids;
        // Restarts at each node panel, so it ends as the number of sizer items behind the last
        // one. Two panels followed by two other items give 2; with no panel at all it counts every
        // item.
        size_t after = 0;
        for (wxSizerItem* item : m_editor->GetSizer()->GetChildren())
        {
            if (auto* panel = wxDynamicCast(item->GetWindow(), NodePanel))
            {
                ids.push_back(panel->getNodeId());
                after = 0;
            }
            else
            {
                ++after;
            }
        }
        if (trailing)
            *trailing = after;
        return ids;
    }

    GUIDescGUIItem& field(long laneId, long symbolId, const wxString& key)
    {
        // at() throws for an unknown lane or symbol, and an unknown key throws below, so a wrong
        // lookup ends the test here. The returned reference belongs to the panel and is good only
        // while that panel lives.
        SymbolPanel* panel = m_editor->getNodePanels().at(laneId)->getSymbolPanels().at(symbolId);
        for (GUIDescGUIItem& item : panel->getFieldItems())
            if (item.key == key)
                return item;
        throw std::runtime_error("no such field");
    }
};

TEST_F(DescEditorTest, FiltersChooseThePanelsAndAnAppendedLaneComesAfterThem)
{
    struct Case
    {
        long node;
        long symbol;
        std::vector<long> lanes;
        // Total over the shown lanes, not per lane. Lane 10 holds two symbols and lane 20 one, so
        // the unfiltered case expects 3, while node 10 with symbol 12 expects 1.
        size_t symbols;
    } cases[] = {{0, 0, {10, 20}, 3}, {20, 0, {20}, 1}, {10, 12, {10}, 1}};
    for (const Case& c : cases)
    {
        open(c.node, c.symbol);
        EXPECT_EQ(m_editor->GetTitle(), "Multi Graph Desc editor for profile: Main");
        size_t trailing = 0;
        EXPECT_EQ(shownLanes(&trailing), c.lanes) << c.node;
        EXPECT_EQ(trailing, 2u);
        size_t symbols = 0;
        for (const auto& lane : m_editor->getNodePanels())
            symbols += lane.second->getSymbolPanels().size();
        EXPECT_EQ(symbols, c.symbols) << c.node << " " << c.symbol;
        EXPECT_FALSE(m_editor->getApplyButton()->IsEnabled());
        EXPECT_FALSE(m_editor->getSaveButton()->IsEnabled());

        menu(MVG_DescEditor::ID_APPEND_NODE);
        std::vector<long> lanes = shownLanes(&trailing);
        ASSERT_EQ(lanes.size(), c.lanes.size() + 1);
        EXPECT_LT(lanes.back(), 0) << "the new lane carries a temporary id";
        // The count of items behind the lanes has not moved from 2. A lane simply added at the end
        // of the sizer would give 0 here.
        EXPECT_EQ(trailing, 2u);
        // Appending changes the profile itself, so there is something to save but no typed value
        // waiting to be applied.
        EXPECT_TRUE(m_editor->getSaveButton()->IsEnabled());
        EXPECT_FALSE(m_editor->getApplyButton()->IsEnabled());
        // The lane went into the whole profile, not only the shown part.
        EXPECT_EQ(profile()->nodes.GetCount(), 3u);
        // Destroying a top-level window is deferred to the event loop, so the pump has to run
        // before the databases are reopened.
        m_editor->Destroy();
        EventPump::forMs(20);
        // Drops the lane that was appended but not saved. Without this the next round would start
        // with three nodes and find four after its own append.
        store()->OpenDatabases(descFile(), themeFile());
    }
}

TEST_F(DescEditorTest, SaveWritesInsertsUpdatesAndDeletesAndFirstCollectsTypedValues)
{
    open();
    // The graph counts its rebuilds, which is how the test later sees that Save applied the typed
    // value.
    m_editor->setGraph(&m_graph);
    type(field(10, 11, "color").control, "#123456");
    // The editor learns of the typed text through events, so wait for Apply to come on, for two
    // seconds at most.
    EventPump::until([&] { return m_editor->getApplyButton()->IsEnabled(); }, 2000);
    ASSERT_TRUE(m_editor->getApplyButton()->IsEnabled());
    ASSERT_TRUE(m_editor->getSaveButton()->IsEnabled());
    // As its remove button does it.
    SymbolPanel* removed = m_editor->getNodePanels().at(10)->getSymbolPanels().at(12);
    // The record is reached through the panel, so the model has to remove it before the panel
    // goes.
    ASSERT_TRUE(m_model->removeSymbol(removed->getRecord()));
    removed->removePanel();
    EventPump::forMs(20);
    ASSERT_EQ(profile()->nodes[0].symbols.GetCount(), 1u);
    menu(MVG_DescEditor::ID_APPEND_NODE);
    // Read after the typing, the removal and the append, so that only rebuilds from Save are
    // counted.
    const int rebuildsBefore = m_graph.rebuilds;

    press(MVG_DescEditor::ID_SAVE);
    EXPECT_GT(m_graph.rebuilds, rebuildsBefore) << "the typed value was applied first";
    EXPECT_FALSE(m_editor->getSaveButton()->IsEnabled());
    EXPECT_FALSE(m_editor->getApplyButton()->IsEnabled());
    EXPECT_FALSE(profile()->modified);
    // Symbol 12 is gone and 11 has the typed colour: a single Save did both the delete and the
    // update.
    EXPECT_EQ(desc("select id,color from symbols where node_id=10 order by id;"), "11|#123456\n");
    // The two stored lanes and the appended one make 3.
    EXPECT_EQ(desc("select count(*) from nodes where profile_id=1;"), "3\n");
    // The temporary negative id must be replaced by a real key when the lane is inserted.
    EXPECT_EQ(desc("select count(*) from nodes where id<0;"), "0\n");
}

TEST_F(DescEditorTest, SaveAsStoresTheProfileWithoutUnappliedValues)
{
    open();
    type(field(10, 11, "color").control, "#123456");
    EventPump::forMs(20);
    EditorAnswers answers;
    answers.texts = {"Copy"};
    press(MVG_DescEditor::ID_SAVE_AS);
    ASSERT_EQ(answers.asked.size(), 1u);
    EXPECT_EQ(answers.asked[0].message, "Save as descriptor to new profile");
    EXPECT_EQ(answers.asked[0].caption, "Profile title:");
    // The copy has the stored #FF0000 for rpm, although #123456 still stands in the field.
    EXPECT_EQ(desc("select s.name,s.color from symbols s join nodes n on s.node_id=n.id join profiles p on"
                   " n.profile_id=p.id where p.title='Copy' order by s.name;"),
              "afr|#0000FF\nmap|#00FF00\nrpm|#FF0000\n");
    EXPECT_EQ(m_editor->GetTitle(), "Multi Graph Desc editor for profile: Main");
    // The editor stays on its own profile, with the typed value still waiting to be applied.
    EXPECT_TRUE(m_editor->getApplyButton()->IsEnabled());

    // An empty answer stores nothing.
    press(MVG_DescEditor::ID_SAVE_AS);
    // Two profiles at the start and one Copy make 3; storing the empty answer would make 4.
    EXPECT_EQ(desc("select count(*) from profiles;"), "3\n");
}

TEST_F(DescEditorTest, ClosingWithSaveEnabledAsksAndTheMenuItemNeverAsks)
{
    // storedColour is what the database holds after the answer. Only wxYES writes the typed
    // #ABCDEF, and only wxCANCEL keeps the window.
    struct Case
    {
        int answer;
        bool staysOpen;
        const char* storedColour;
    } cases[] = {{wxCANCEL, true, "#FF0000"}, {wxNO, false, "#FF0000"}, {wxYES, false, "#ABCDEF"}};
    for (const Case& c : cases)
    {
        // After wxNO the edit remains in the store, so each round begins with freshly loaded
        // databases.
        store()->OpenDatabases(descFile(), themeFile());
        open();
        type(field(10, 11, "color").control, "#ABCDEF");
        EventPump::forMs(20);
        EditorAnswers answers;
        answers.answers = {c.answer};
        m_editor->Close(false);
        EventPump::forMs(30);
        ASSERT_EQ(answers.asked.size(), 1u);
        EXPECT_EQ(answers.asked[0].message, "Do you want to save the changes before closing?");
        EXPECT_EQ(answers.asked[0].caption, "Close confirm");
        // m_editor turns null once the window is destroyed, which happens during the pump above.
        EXPECT_EQ(m_editor.get() != nullptr, c.staysOpen) << c.answer;
        EXPECT_EQ(desc("select color from symbols where id=11;"), std::string(c.storedColour) + "\n");
        if (c.staysOpen)
        {
            EXPECT_TRUE(m_editor->getSaveButton()->IsEnabled());
            EXPECT_EQ(shownLanes(), (std::vector<long>{10, 20}));
            // Only the cancelled round still has a window to take down.
            m_editor->Destroy();
            EventPump::forMs(20);
        }
        else if (c.answer == wxNO)
        {
            // The edits stay in memory.
            EXPECT_TRUE(profile()->modified);
        }
    }

    store()->OpenDatabases(descFile(), themeFile());
    open();
    // An unsaved lane turns Save on, the state in which an ordinary close asks.
    menu(MVG_DescEditor::ID_APPEND_NODE);
    EditorAnswers none;
    menu(MVG_DescEditor::ID_CLOSE_EDITOR);
    EventPump::forMs(30);
    EXPECT_TRUE(none.asked.empty());
    EXPECT_EQ(m_editor.get(), nullptr);
}

TEST_F(DescEditorTest, TitleIsWrittenOnlyWhenItChangesAndAProfilesParentReReadsItsList)
{
    auto* profiles = new MVG_ProfilesEditor(nullptr, m_store.get());
    EventPump::forMs(20);
    open(0, 0, profiles);
    EditorAnswers answers;
    // The first answer repeats the current title and the second changes it, so the same menu item
    // runs through both branches.
    answers.texts = {"Main", "Alpha"};
    menu(MVG_DescEditor::ID_SET_TITLE);
    ASSERT_EQ(answers.asked.size(), 1u);
    EXPECT_EQ(answers.asked[0].message, "The current profile title:");
    EXPECT_EQ(answers.asked[0].caption, "Profile settings");
    EXPECT_EQ(answers.asked[0].defaultText, "Main");
    EXPECT_EQ(desc("select changes();"), "0\n");
    EXPECT_EQ(profiles->getDescriptorList()->GetString(0), "Main");

    menu(MVG_DescEditor::ID_SET_TITLE);
    EXPECT_EQ(desc("select title from profiles where id=1;"), "Alpha\n");
    EXPECT_EQ(m_editor->GetTitle(), "Multi Graph Desc editor for profile: Alpha");
    EXPECT_EQ(profiles->getDescriptorList()->GetString(0), "Alpha");
    // The editor was created as a child of this window, so wxWidgets destroys it along with its
    // parent.
    profiles->Destroy();
    EventPump::forMs(30);
}

TEST_F(DescEditorTest, WindowOptionsAndLayoutComeFromAndGoToTheWindowStateFile)
{
    // The state has to be on disk before the window is opened, because the window takes its style
    // and options from it.
    storeWindowState("[autosaveddata/MVG_DescEditor]\nfloatonparent=0\nstayontop=1\nisToggleSymbols=0\n"
                              "[autosavedlayout/MVG_DescEditor]\nx=120\ny=130\nwidth=640\nheight=480\n");
    open();
    // Masking with the single flag ignores the other style bits of the frame.
    EXPECT_EQ(m_editor->GetWindowStyleFlag() & wxSTAY_ON_TOP, wxSTAY_ON_TOP);
    EXPECT_EQ(m_editor->GetWindowStyleFlag() & wxFRAME_FLOAT_ON_PARENT, 0);
    EXPECT_FALSE(m_editor->getModel()->getOptionBool("isToggleSymbols"));
    EXPECT_FALSE(m_editor->GetMenuBar()->IsChecked(MVG_DescEditor::ID_TOGGLE_SYMBOLS));
    EXPECT_TRUE(m_editor->GetMenuBar()->IsChecked(MVG_DescEditor::ID_STAY_ON_TOP));

    // Stay on top changes the style at once; Float on parent only the option.
    menu(MVG_DescEditor::ID_STAY_ON_TOP, false);
    EXPECT_EQ(m_editor->GetWindowStyleFlag() & wxSTAY_ON_TOP, 0);
    menu(MVG_DescEditor::ID_FLOAT_ON_PARENT, true);
    EXPECT_EQ(m_editor->GetWindowStyleFlag() & wxFRAME_FLOAT_ON_PARENT, 0);
    menu(MVG_DescEditor::ID_TOGGLE_SYMBOLS, true);
    EXPECT_TRUE(m_editor->getModel()->getOptionBool("isToggleSymbols"));
    m_editor->SetSize(300, 200, 700, 500);
    EventPump::forMs(30);
    m_editor->Destroy();
    EventPump::forMs(30);
    // The file is examined only after the window is gone, so that whatever it writes on its way
    // out is included.
    ASSERT_EQ(m_editor.get(), nullptr);

    const SettingsDir::KeysByGroup keys = SettingsDir::keysOnDisk(1);
    ConfigFile* file = SettingsDir::windowState();
    // Starts as true because the first value expected is false, so a read that left it alone would
    // be noticed. The second read gains the same from the false left by the first.
    bool flag = true;
    EXPECT_TRUE(file->read("/autosaveddata/MVG_DescEditor/stayontop", flag));
    EXPECT_FALSE(flag);
    EXPECT_TRUE(file->read("/autosaveddata/MVG_DescEditor/floatonparent", flag));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(file->read("/autosaveddata/MVG_DescEditor/isToggleSymbols", flag));
    EXPECT_TRUE(flag);
    long width = 0;
    EXPECT_TRUE(file->read("/autosavedlayout/MVG_DescEditor/width", width));
    EXPECT_GT(width, 0);
    // The group name is accepted with or without its leading slash.
    EXPECT_TRUE(keys.count("/autosavedlayout/MVG_DescEditor") == 1 || keys.count("autosavedlayout/MVG_DescEditor") == 1)
        << SettingsDir::fileText(1);
}

TEST_F(DescEditorTest, SaveOnAClosedDatabaseIsReportedAndSaveStaysEnabled)
{
    open();
    menu(MVG_DescEditor::ID_APPEND_NODE);
    // Closing the database under the open editor makes the following writes fail.
    store()->descDb.Close();
    EditorAnswers answers;
    answers.answers = {wxOK, wxOK};
    press(MVG_DescEditor::ID_SAVE);
    ASSERT_EQ(answers.asked.size(), 1u);
    EXPECT_TRUE(answers.asked[0].message.Contains("not open"));
    EXPECT_TRUE(m_editor->getSaveButton()->IsEnabled());
    answers.texts = {"Copy"};
    press(MVG_DescEditor::ID_SAVE_AS);
    // One report came from Save; Save as adds its title question and a report of its own, 1 + 2 =
    // 3.
    EXPECT_EQ(answers.asked.size(), 3u);
}

// A graph that is a window of its own, so that it can go before the editor.
class WindowGraph : public wxWindow, public RecordingGraph
{
public:
    explicit WindowGraph(wxWindow* parent) : wxWindow(parent, wxID_ANY) {}
};

TEST_F(DescEditorTest, AGraphThatGoesIsForgottenByTheEditorAndItsModel)
{
    // The graph gets a frame of its own, so it can be destroyed while the editor lives on.
    auto* holder = new wxFrame(nullptr, wxID_ANY, "graph");
    auto* graph = new WindowGraph(holder);
    open();
    m_editor->setGraph(graph);
    EXPECT_EQ(m_editor->getModel()->getGraph(), graph);
    graph->Destroy();
    EventPump::forMs(10);
    // The graph pointer is dead from here on, so both the editor and its model must have dropped
    // it.
    EXPECT_EQ(m_editor->getGraph(), nullptr);
    EXPECT_EQ(m_editor->getModel()->getGraph(), nullptr);
    menu(MVG_DescEditor::ID_APPEND_NODE);
    EditorAnswers answers;
    answers.answers = {wxNO};
    // Even a forced close asks once while there is unsaved work, and wxNO lets the window go
    // without saving.
    m_editor->Close(true);
    EventPump::forMs(20);
    EXPECT_EQ(answers.asked.size(), 1u);
    EXPECT_EQ(m_editor.get(), nullptr);
    holder->Destroy();
}
} // namespace
