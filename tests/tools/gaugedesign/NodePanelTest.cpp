/*
 * Checks the panels that show the nodes of a graph profile as lanes, and the small editor window
 * each of them can open. Tests build a profile, show its panels, run menu items or actions by
 * number, and then compare the lanes on screen with the nodes in the profile, since each operation
 * has to change both alike. In these profiles the nodes have the ids 10, 20 and 30, the first
 * node's symbols count up from 11, and items added later get negative ids. Changes in data and
 * lane order are visible at once, while change notices and window deletion need the event loop,
 * hence the waits with EventPump::until.
 */
#include "tools/gaugedesign/NodePanel.h"

#include "tools/gaugedesign/NodeEditPanel.h"
#include "GraphDescPanelsFixture.h"

#include "support/ModalRecorder.h"

#include <wx/menu.h>
#include <wx/textctrl.h>

namespace
{
class NodePanelTest : public GraphDescPanelsTest
{
protected:
    // Reads the ids from the panels in the host. profileOrder() reads them from the stored nodes,
    // so comparing the two shows whether screen and data have drifted apart.
    std::vector<long> laneOrder()
    {
        std::vector<long> ids;
        for (NodePanel* panel : m_host->order())
            ids.push_back(panel->getNodeId());
        return ids;
    }
    std::vector<long> profileOrder()
    {
        std::vector<long> ids;
        for (size_t i = 0; i < profile()->nodes.GetCount(); ++i)
            ids.push_back(MVG_DescManager::longValue(profile()->nodes[i].properties, "id"));
        return ids;
    }
};

TEST_F(NodePanelTest, PasteIsGreyedInBothMenusUntilASymbolIsCopied)
{
    makeProfile({{symbol("rpm")}});
    showPanels();
    NodePanel* node = nodePanel(10);
    for (wxMenu* menu : {node->getFullMenu(), node->getShortMenu()})
    {
        // Item 5 is enabled or greyed when the menu is prepared, so this has to run again after
        // the copy below for the new state to show.
        node->preparePopupMenu(menu);
        EXPECT_FALSE(menu->IsEnabled(5));
        EXPECT_NE(nullptr, menu->FindItem(6));
        EXPECT_NE(nullptr, menu->FindItem(7));
        EXPECT_NE(nullptr, menu->FindItem(9));
    }
    EXPECT_NE(nullptr, node->getFullMenu()->FindItem(8));
    // Item 8, which deletes the node, is offered only by the full menu. Insert after (6), insert
    // before (7) and append symbol (9) are in both.
    EXPECT_EQ(nullptr, node->getShortMenu()->FindItem(8));
    click(childById(symbolPanel(10, 11), 2003));
    for (wxMenu* menu : {node->getFullMenu(), node->getShortMenu()})
    {
        node->preparePopupMenu(menu);
        EXPECT_TRUE(menu->IsEnabled(5));
    }
}

TEST_F(NodePanelTest, AFifthValueSymbolIsRefusedWithTheLimitBox)
{
    // Four value symbols fill the node to its limit, so one more append has to be turned away.
    makeProfile({{symbol("rpm"), symbol("map"), symbol("afr"), symbol("egt")}});
    showPanels();
    NodePanel* node = nodePanel(10);
    {
        ModalRecorder box(wxID_OK);
        node->runMenu(9);
        ASSERT_EQ(1u, box.shown.size());
        EXPECT_EQ("The symbol limit reached.\nMaximum 4 symbol / node. (excepts flags)", box.shown[0].message);
        EXPECT_TRUE(box.shown[0].style & wxOK);
        EXPECT_TRUE(box.shown[0].style & wxCENTRE);
    }
    EXPECT_EQ(4u, node->getSymbolPanels().size());
    EXPECT_EQ(4u, profile()->nodes[0].symbols.GetCount());
    // The refusal comes before anything is touched: panels and symbols stay at four and no graph
    // is rebuilt.
    EXPECT_EQ(0, m_graph.rebuilds);

    // A flag is no value symbol: its paste goes in.
    m_model->getCopiedSymbol()["name"] = "running";
    // The type keeps this symbol out of the count of four. The node therefore ends up with five
    // panels, the pasted one last.
    m_model->getCopiedSymbol()["type"] = "flag";
    ModalRecorder none;
    node->runMenu(5);
    EXPECT_TRUE(none.shown.empty());
    EXPECT_EQ(5u, node->getSymbolPanels().size());
    EXPECT_EQ((std::vector<long>{11, 12, 13, 14, -2}), panelOrder(node));
    EXPECT_EQ(1, m_graph.rebuilds);
}

TEST_F(NodePanelTest, AnAppendedSymbolGetsTheFirstUnusedNameAndOpaqueBlack)
{
    // The names in use are on the first node and the append goes to the empty second one, so the
    // search for a free name has to cover the whole profile. In title order afr and rpm are taken,
    // which leaves egt as the first free one.
    makeProfile({{symbol("afr"), symbol("rpm")}, {}});
    showPanels();
    NodePanel* node = nodePanel(20);
    node->runMenu(9);
    ASSERT_EQ(1u, profile()->nodes[1].symbols.GetCount());
    wxVariantHash& added = profile()->nodes[1].symbols[0];
    // Known symbols by title: Air fuel ratio, Engine speed, Exhaust temperature, ...
    EXPECT_EQ("egt", added["name"].GetString());
    wxColour colour;
    // wxWidgets extracts a colour from a variant with this operator, so the arrow points from the
    // variant into colour.
    colour << added["color"];
    EXPECT_EQ(wxColour(0, 0, 0, 255), colour);
    ASSERT_EQ(1u, node->getSymbolPanels().count(-1));
    SymbolPanel* panel = node->getSymbolPanels().at(-1);
    EXPECT_EQ("Exhaust temperature", panel->getHeaderButton()->GetLabel());
    EXPECT_EQ((std::vector<long>{-1}), panelOrder(node));
    // The notice reaches the host through the event loop and not within runMenu(), so it has to be
    // waited for.
    EXPECT_TRUE(EventPump::until([this] { return !m_host->changes.empty(); }, 2000));
    EXPECT_EQ(2, m_host->changes[0]);

    // Every known name in use: the new symbol has none.
    node->runMenu(9);
    node->runMenu(9);
    EXPECT_EQ("", profile()->nodes[1].symbols.Last()["name"].GetString());
}

TEST_F(NodePanelTest, InsertedNodesLandNextToThisPanel)
{
    makeProfile({{}, {}, {}});
    showPanels();
    nodePanel(20)->runMenu(6);
    // Item 6 puts the new node right after the panel it was called on, and item 7 below puts one
    // right before it. New ids count down: -1, then -2.
    EXPECT_EQ((std::vector<long>{10, 20, -1, 30}), laneOrder());
    nodePanel(20)->runMenu(7);
    EXPECT_EQ((std::vector<long>{10, -2, 20, -1, 30}), laneOrder());
    EXPECT_EQ(laneOrder(), profileOrder());
    EXPECT_EQ(2, m_graph.rebuilds);
}

TEST_F(NodePanelTest, NodeMovesWrapInTheFrameAndTheProfile)
{
    makeProfile({{}, {}, {}});
    showPanels();
    nodePanel(10)->runAction(0);
    // Action 0 moves a lane one place towards the front. From the first place it wraps to the end,
    // so 10,20,30 becomes 20,30,10; action 2 goes the other way and wraps from last to first.
    EXPECT_EQ((std::vector<long>{20, 30, 10}), laneOrder());
    EXPECT_EQ(laneOrder(), profileOrder());
    nodePanel(10)->runAction(2);
    EXPECT_EQ((std::vector<long>{10, 20, 30}), laneOrder());
    nodePanel(20)->runAction(2);
    EXPECT_EQ((std::vector<long>{10, 30, 20}), laneOrder());
    EXPECT_EQ(laneOrder(), profileOrder());
    // The two items after the lanes stay last.
    EXPECT_EQ(5u, m_host->GetSizer()->GetItemCount());
    // Five items are three lanes plus two others, so index 3 is the first one that is no lane. A
    // wrap that counted every sizer item would push a lane behind these two.
    EXPECT_EQ(nullptr, wxDynamicCast(m_host->GetSizer()->GetItem(static_cast<size_t>(3))->GetWindow(), NodePanel));

    // Other kinds, and windows their parent's sizer does not hold, do not move.
    EXPECT_FALSE(moveWindowInSizer(nodePanel(10), 4));
    auto* loose = new wxPanel(m_host);
    EXPECT_FALSE(moveWindowInSizer(loose, 2));
    EXPECT_FALSE(moveWindowInSizer(m_host, 2));
    EXPECT_EQ((std::vector<long>{10, 30, 20}), laneOrder());
}

TEST_F(NodePanelTest, RemovingThePanelOfTheLastShownNodeErasesIt)
{
    makeProfile({{symbol("rpm")}, {symbol("map")}});
    showPanels();
    wxWeakRef<NodePanel> gone(nodePanel(20));
    // The option holds a plain pointer to the panel. It has to be erased together with the panel,
    // or it would go on pointing at a deleted window.
    m_model->setOptionPointer("lastShowedNode", gone.get());
    ModalRecorder noQuestion;
    gone->runMenu(8);
    EXPECT_TRUE(noQuestion.shown.empty());
    EXPECT_EQ(0u, m_model->getOptions().count("lastShowedNode"));
    EXPECT_EQ(0u, m_host->panels.count(20));
    // The id of the removed node is kept in the profile's list of deleted ids.
    EXPECT_EQ((std::vector<int>{20}), profile()->deletedNodeIds);
    EXPECT_EQ((std::vector<long>{10}), laneOrder());
    // The lane has left the order already, but the window itself is deleted later by the event
    // loop. The lambda captures by reference to see the weak reference turn null.
    EXPECT_TRUE(EventPump::until([&] { return !gone && !m_host->changes.empty(); }, 2000));
    EXPECT_EQ((std::vector<int>{2}), m_host->changes);
}

TEST_F(NodePanelTest, SymbolChangesTravelUpToTheFrame)
{
    makeProfile({{symbol("rpm")}});
    showPanels();
    // The symbol panel knows nothing of the host; the code 1 has to pass through its node panel
    // and arrive unchanged.
    symbolPanel(10, 11)->notifyChange(1);
    EXPECT_TRUE(EventPump::until([this] { return !m_host->changes.empty(); }, 2000));
    EXPECT_EQ((std::vector<int>{1}), m_host->changes);
}

// The node editor of a node panel.
class NodeEditPanelTest : public NodePanelTest
{
protected:
    // Action 3 opens the editor, or brings up the one already open. The result is null when the
    // panel has no editor.
    NodeEditPanel* openEditor(long laneId)
    {
        nodePanel(laneId)->runAction(3);
        EventPump::forMs(20);
        return nodePanel(laneId)->getNodeEditor();
    }
    static void press(NodeEditPanel* editor, int id) { click(childById(editor, id)); }
};

struct RatioCase
{
    const char* text;
    double value;
};

TEST_F(NodeEditPanelTest, RatioTextsStoreTheirLeadingNumber)
{
    // The longest number at the very start counts, and anything else gives zero. "1e" stops before
    // the unfinished exponent and yields 1, a comma ends the number, an overflowing "1e999" yields
    // 0, and a leading blank is not skipped, unlike with strtod.
    const RatioCase cases[] = {{"1.5x", 1.5},  {"abc", 0.0},   {"", 0.0},    {"-2.5e1z", -25.0}, {".5", 0.5},
                               {"5.", 5.0},    {"1e", 1.0},    {"+", 0.0},   {"1,5", 1.0},       {"1e999", 0.0},
                               {"0.333", 0.333}, {" 2", 0.0}};
    for (const RatioCase& c : cases)
        EXPECT_DOUBLE_EQ(c.value, NodeEditPanel::readLeadingNumber(c.text)) << '"' << c.text << '"';

    makeProfile({{}});
    showPanels();
    NodeEditPanel* editor = openEditor(10);
    ASSERT_NE(nullptr, editor);
    for (const RatioCase& c : {RatioCase{"1.5x", 1.5}, RatioCase{"abc", 0.0}, RatioCase{"", 0.0}})
    {
        // ChangeValue() sends no text event, so the node can only get the value when button 4,
        // Apply, reads the control.
        editor->getRatioControl()->ChangeValue(c.text);
        press(editor, 4);
        EXPECT_DOUBLE_EQ(c.value, profile()->nodes[0].properties["flagdisplayratio"].GetDouble()) << c.text;
    }
}

TEST_F(NodeEditPanelTest, ApplyWritesTheFieldsAndKeepsTheWindow)
{
    makeProfile({{}, {}});
    showPanels();
    NodeEditPanel* editor = openEditor(10);
    ASSERT_NE(nullptr, editor);
    EXPECT_EQ("Node editor", editor->GetTitle());
    EXPECT_EQ("0.33", editor->getRatioControl()->GetValue());
    EXPECT_EQ("Lane 10", editor->getTitleControl()->GetValue());

    // Edits without Apply leave the node as it was.
    editor->getTitleControl()->ChangeValue("Boost");
    EXPECT_EQ("Lane 10", profile()->nodes[0].properties["title"].GetString());
    press(editor, 4);
    EXPECT_EQ("Boost", profile()->nodes[0].properties["title"].GetString());
    EXPECT_DOUBLE_EQ(0.33, profile()->nodes[0].properties["flagdisplayratio"].GetDouble());
    EXPECT_TRUE(editor->IsShown());
    EXPECT_EQ(editor, nodePanel(10)->getNodeEditor());
    // Title and ratio are written in one go, so a single Apply causes one rebuild and one change
    // notice.
    EXPECT_EQ(1, m_graph.rebuilds);
    EXPECT_TRUE(EventPump::until([this] { return !m_host->changes.empty(); }, 2000));
    EXPECT_EQ((std::vector<int>{2}), m_host->changes);
}

TEST_F(NodeEditPanelTest, ASecondEditPressFocusesTheOpenEditor)
{
    makeProfile({{}});
    showPanels();
    NodeEditPanel* editor = openEditor(10);
    ASSERT_NE(nullptr, editor);
    EXPECT_EQ(editor, openEditor(10));
    size_t editors = 0;
    // The editor is a child window of its node panel, so a second one opened by mistake would turn
    // up in this count.
    for (wxWindow* child : nodePanel(10)->GetChildren())
        editors += wxDynamicCast(child, NodeEditPanel) ? 1 : 0;
    EXPECT_EQ(1u, editors);

    wxWeakRef<NodeEditPanel> closed(editor);
    press(editor, 5);
    // The panel forgets its editor as soon as button 5 closes it, before the window is deleted.
    // That way a later edit action opens a new one and does not raise a dying window.
    EXPECT_EQ(nullptr, nodePanel(10)->getNodeEditor());
    EXPECT_TRUE(EventPump::until([&] { return !closed; }, 2000));
    NodeEditPanel* fresh = openEditor(10);
    EXPECT_NE(nullptr, fresh);
}

TEST_F(NodeEditPanelTest, ItsMoveAndDeleteButtonsActAsTheNodePanels)
{
    makeProfile({{symbol("rpm")}, {}, {}});
    showPanels();
    NodeEditPanel* editor = openEditor(30);
    // The editor numbers its buttons differently from runAction(): 1 moves towards the end and 0
    // towards the front. Both wrap, so lane 30 goes from last to first and back again.
    press(editor, 1);
    EXPECT_EQ((std::vector<long>{30, 10, 20}), laneOrder());
    EXPECT_EQ(laneOrder(), profileOrder());
    press(editor, 0);
    EXPECT_EQ((std::vector<long>{10, 20, 30}), laneOrder());

    wxWeakRef<NodeEditPanel> editorGone(openEditor(10));
    wxWeakRef<NodePanel> panelGone(nodePanel(10));
    ModalRecorder noQuestion;
    // Button 3 deletes the node whose panel owns this editor. The profile changes at once, but
    // both windows have to outlive the running button press and go later.
    press(editorGone, 3);
    EXPECT_TRUE(noQuestion.shown.empty());
    EXPECT_EQ((std::vector<long>{20, 30}), profileOrder());
    EXPECT_TRUE(EventPump::until([&] { return !editorGone && !panelGone; }, 2000));
    EXPECT_EQ((std::vector<long>{20, 30}), laneOrder());
}
} // namespace
