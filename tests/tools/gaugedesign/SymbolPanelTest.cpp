/*
 * Clicks through the symbol rows of a gauge-description editor and checks the widgets, the profile
 * records behind them and the change notices that reach the host. A test hands nested lists of
 * symbols to the fixture, shows the panels, then looks them up by node and symbol id: the first
 * node is 10 with symbols 11, 12 and so on, the second 20 with 21 and 22. Records and panel order
 * are read straight after a click. Notices arrive through the event queue, so a test pumps events
 * before it reads them.
 */
#include "tools/gaugedesign/SymbolPanel.h"

#include "toolkit/bitmapcanvas/wxTextCtrlNullEx.h"
#include "GraphDescPanelsFixture.h"

#include "support/ModalRecorder.h"

#include <wx/gbsizer.h>

namespace
{
class SymbolPanelTest : public GraphDescPanelsTest
{
protected:
    // Null means either that no field has the key or that its control is of another class. The
    // tests use the result unchecked, so a key passed here must belong to a shown text field.
    static wxTextCtrlNullEx* field(SymbolPanel* panel, const wxString& key)
    {
        for (const GUIDescGUIItem& item : panel->getFieldItems())
            if (item.key == key)
                return dynamic_cast<wxTextCtrlNullEx*>(item.control);
        return nullptr;
    }
    // Points at the panel's own entry, not a copy, which gives access to the button beside the
    // text as well as to the control.
    static GUIDescGUIItem* item(SymbolPanel* panel, const wxString& key)
    {
        for (GUIDescGUIItem& entry : panel->getFieldItems())
            if (entry.key == key)
                return &entry;
        return nullptr;
    }
    void header(SymbolPanel* panel) { click(panel->getHeaderButton()); }
};

TEST_F(SymbolPanelTest, BuildsTheShownFieldsInOrderBehindAHiddenGrid)
{
    makeProfile({{symbol("rpm")}});
    showPanels();
    SymbolPanel* panel = symbolPanel(10, 11);
    std::vector<wxString> keys;
    for (const GUIDescGUIItem& entry : panel->getFieldItems())
        keys.push_back(entry.key);
    // The whole list is compared, so a field added, dropped or moved fails here. The records also
    // hold an id and an ordernum, which must get no field.
    EXPECT_EQ((std::vector<wxString>{"name", "gaugedesc_id", "color", "scale", "limit_min", "limit_max",
                                     "overlimitcolor", "customtitle"}),
              keys);
    EXPECT_NE(nullptr, item(panel, "color")->button);
    EXPECT_NE(nullptr, item(panel, "overlimitcolor")->button);
    EXPECT_EQ(nullptr, item(panel, "scale")->button);
    EXPECT_EQ("Engine speed", panel->getHeaderButton()->GetLabel());
    EXPECT_EQ(wxFONTWEIGHT_BOLD, panel->getHeaderButton()->GetFont().GetWeight());

    EXPECT_FALSE(panel->isDetailsShown());
    header(panel);
    EXPECT_TRUE(panel->isDetailsShown());
    // IsShownOnScreen needs the parents shown too, so this proves a visible grid where the flag
    // alone would not.
    EXPECT_TRUE(field(panel, "scale")->IsShownOnScreen());
    header(panel);
    EXPECT_FALSE(panel->isDetailsShown());
}

TEST_F(SymbolPanelTest, OneOpenGridAtATimeAcrossNodesWhenToggling)
{
    // Two nodes let the first switch, 11 to 21, cross from one node to the other, while the
    // second, 21 to 22, stays inside node 20.
    makeProfile({{symbol("rpm")}, {symbol("map"), symbol("afr")}});
    showPanels();
    SymbolPanel* a = symbolPanel(10, 11);
    SymbolPanel* b = symbolPanel(20, 21);
    SymbolPanel* c = symbolPanel(20, 22);
    header(a);
    header(b);
    EXPECT_FALSE(a->isDetailsShown());
    EXPECT_TRUE(b->isDetailsShown());
    EXPECT_EQ(nodePanel(20), m_model->getOptionPointer("lastShowedNode"));
    header(c);
    EXPECT_FALSE(b->isDetailsShown());
    EXPECT_TRUE(c->isDetailsShown());

    // With the option off, opening a grid leaves the others alone. The grid of 22 is still open
    // from above, so after two more clicks three are open.
    m_model->getOptions()["isToggleSymbols"] = false;
    header(a);
    header(b);
    EXPECT_TRUE(a->isDetailsShown());
    EXPECT_TRUE(b->isDetailsShown());
    EXPECT_TRUE(c->isDetailsShown());
}

TEST_F(SymbolPanelTest, MovesWrapAtTheEndsInTheNodeAndInTheModel)
{
    makeProfile({{symbol("rpm"), symbol("map"), symbol("afr")}, {symbol("egt")}});
    showPanels();
    // Button 2000 moves a symbol one place up. The first one has no place above it and wraps to
    // the end: 11,12,13 becomes 12,13,11.
    click(childById(symbolPanel(10, 11), 2000));
    EXPECT_EQ((std::vector<long>{12, 13, 11}), panelOrder(nodePanel(10)));
    EXPECT_EQ((std::vector<long>{12, 13, 11}), symbolOrder(0));
    // Button 2001 moves down, and 11, now last, wraps back to the front. The next click moves 12
    // from the middle, a plain swap with 13.
    click(childById(symbolPanel(10, 11), 2001));
    EXPECT_EQ((std::vector<long>{11, 12, 13}), panelOrder(nodePanel(10)));
    EXPECT_EQ((std::vector<long>{11, 12, 13}), symbolOrder(0));
    click(childById(symbolPanel(10, 12), 2001));
    EXPECT_EQ((std::vector<long>{11, 13, 12}), panelOrder(nodePanel(10)));
    EXPECT_EQ((std::vector<long>{11, 13, 12}), symbolOrder(0));
    // The stored ordernum follows the new places, counted from 1, so symbol 12 in third place now
    // holds 3.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(static_cast<long>(i + 1), MVG_DescManager::longValue(profile()->nodes[0].symbols[i], "ordernum"));

    // A lone symbol wraps onto itself. The order cannot change, yet both clicks still count as
    // moves: three above and two here make the five rebuilds.
    click(childById(symbolPanel(20, 21), 2000));
    click(childById(symbolPanel(20, 21), 2001));
    EXPECT_EQ((std::vector<long>{21}), panelOrder(nodePanel(20)));
    // A step of 2 is refused and adds no rebuild to the five.
    EXPECT_FALSE(symbolPanel(20, 21)->moveInNode(2));
    EXPECT_EQ(5, m_graph.rebuilds);
    EXPECT_TRUE(EventPump::until([this] { return m_host->changes.size() >= 5; }, 2000));
    EXPECT_EQ(std::vector<int>(5, 2), m_host->changes);
}

TEST_F(SymbolPanelTest, RemovePostsAStructureChangeAndCopyPostsNothing)
{
    makeProfile({{symbol("rpm"), symbol("map")}});
    showPanels();
    click(childById(symbolPanel(10, 12), 2003));
    // An event that should not come cannot be waited for, so the queue runs for a fixed 30 ms to
    // let a stray one show up.
    EventPump::forMs(30);
    EXPECT_TRUE(m_host->changes.empty());
    EXPECT_EQ("map", m_model->getCopiedSymbol()["name"].GetString());
    EXPECT_EQ(12L, MVG_DescManager::longValue(m_model->getCopiedSymbol(), "id"));
    EXPECT_EQ(0, m_graph.rebuilds);

    ModalRecorder noQuestion;
    // The weak reference turns null when the window is really destroyed, which happens some time
    // after the click. The node's map and the records must be right before that.
    wxWeakRef<SymbolPanel> removed(symbolPanel(10, 11));
    click(childById(removed, 2002));
    EXPECT_TRUE(noQuestion.shown.empty());
    EXPECT_EQ(0u, nodePanel(10)->getSymbolPanels().count(11));
    EXPECT_EQ((std::vector<long>{12}), symbolOrder(0));
    // The id is kept in the profile after its record has gone from the node.
    EXPECT_EQ((std::vector<int>{11}), profile()->deletedSymbolIds);
    EXPECT_TRUE(EventPump::until([&] { return !removed && !m_host->changes.empty(); }, 2000));
    EXPECT_EQ((std::vector<int>{2}), m_host->changes);
    EXPECT_EQ((std::vector<long>{12}), panelOrder(nodePanel(10)));
}

TEST_F(SymbolPanelTest, ColourFieldsShowTheirColourAndTakeTheDialogsKeepingAlpha)
{
    wxVariantHash translucent = symbol("rpm");
    translucent["color"] = "rgba(10,20,30,128)";
    wxVariantHash opaque = symbol("map");
    // The second symbol holds a wxColour where the first holds text. Such a value is shown in hex,
    // #010203.
    wxVariant blue;
    blue << wxColour(1, 2, 3);
    opaque["color"] = blue;
    makeProfile({{translucent, opaque}});
    showPanels();

    SymbolPanel* first = symbolPanel(10, 11);
    EXPECT_EQ("rgba(10,20,30,128)", field(first, "color")->GetValue());
    // A colour typed in: the dialog starts from it, and its alpha stays.
    field(first, "color")->SetValue("rgba(200,100,50,128)");
    {
        // The answer stands for the dialog until the end of the block, so each block scripts its
        // own click and records the colour the dialog started from.
        ColourDialogAnswer answer(wxID_OK);
        click(item(first, "color")->button);
        EXPECT_EQ(1, answer.shown);
        EXPECT_EQ(wxColour(200, 100, 50, 128), answer.started);
    }
    EXPECT_EQ("rgba(200,100,50,128)", field(first, "color")->GetValue());
    EXPECT_TRUE(field(first, "color")->m_changed);

    SymbolPanel* second = symbolPanel(10, 12);
    EXPECT_EQ("#010203", field(second, "color")->GetValue());
    {
        ColourDialogAnswer cancelled(wxID_CANCEL);
        click(item(second, "color")->button);
        EXPECT_EQ(1, cancelled.shown);
        EXPECT_EQ(wxColour(1, 2, 3), cancelled.started);
    }
    EXPECT_EQ("#010203", field(second, "color")->GetValue());
    EXPECT_FALSE(field(second, "color")->m_changed);
    {
        ColourDialogAnswer answer(wxID_OK);
        click(item(second, "color")->button);
    }
    // Accepting the same colour still rewrites the text, from #010203 to the rgb form, and marks
    // the field as changed. The cancelled dialog before it did neither.
    EXPECT_EQ("rgb(1, 2, 3)", field(second, "color")->GetValue());
    EXPECT_TRUE(field(second, "color")->m_changed);
    {
        // A null colour field starts the dialog without a colour.
        ColourDialogAnswer cancelled(wxID_CANCEL);
        click(item(second, "overlimitcolor")->button);
        EXPECT_EQ(1, cancelled.shown);
    }
    EXPECT_TRUE(field(second, "overlimitcolor")->isNull());
    // The record changes only when the editor collects the fields.
    EXPECT_EQ(wxColour(1, 2, 3), [&] {
        wxColour colour;
        colour << (*second->getRecord())["color"];
        return colour;
    }());
    // Three is a lower bound. What counts is that the notices are of kind 1, a field edit, and
    // none is of kind 2, which moves and removals send.
    EXPECT_TRUE(EventPump::until([this] { return m_host->changes.size() >= 3; }, 2000));
    for (int kind : m_host->changes)
        EXPECT_EQ(1, kind);
}

TEST_F(SymbolPanelTest, MissingFieldsShowTheirNullState)
{
    wxVariantHash entry = symbol("rpm");
    entry["limit_min"] = 1.5;
    entry["customtitle"] = "Revs";
    makeProfile({{entry}});
    showPanels();
    SymbolPanel* panel = symbolPanel(10, 11);
    EXPECT_EQ("NULL", field(panel, "scale")->GetValue());
    EXPECT_TRUE(field(panel, "scale")->isNull());
    EXPECT_TRUE(field(panel, "overlimitcolor")->isNull());
    // The field hands back a null value, not the text NULL that it displays.
    EXPECT_TRUE(item(panel, "overlimitcolor")->getValue(wxVariant()).IsNull());
    EXPECT_EQ("1.5", field(panel, "limit_min")->GetValue());
    EXPECT_EQ("Revs", field(panel, "customtitle")->GetValue());
    EXPECT_FALSE(field(panel, "customtitle")->isNull());
}

TEST_F(SymbolPanelTest, SetTitleRelabelsTheHeader)
{
    makeProfile({{symbol("rpm")}});
    showPanels();
    SymbolPanel* panel = symbolPanel(10, 11);
    panel->setTitle("A much longer symbol title than before");
    EXPECT_EQ("A much longer symbol title than before", panel->getHeaderButton()->GetLabel());
    // The panel has to grow with its header, or the longer title would be cut off.
    EXPECT_GE(panel->GetSize().x, panel->getHeaderButton()->GetSize().x);
}

TEST_F(SymbolPanelTest, RemovingTheNodeOfTheLastOpenGridLeavesNoStalePointers)
{
    makeProfile({{symbol("rpm")}, {symbol("map")}});
    showPanels();
    wxWeakRef<NodePanel> gone(nodePanel(10));
    header(symbolPanel(10, 11));
    EXPECT_EQ(gone.get(), m_model->getOptionPointer("lastShowedNode"));
    click(childById(gone, 4));
    // The entry must be gone right after the click, while the node window may still await its
    // destruction.
    EXPECT_EQ(0u, m_model->getOptions().count("lastShowedNode"));
    EXPECT_TRUE(EventPump::until([&] { return !gone; }, 2000));
    EXPECT_EQ(nullptr, m_model->getOptionPointer("lastShowedSymbolItem"));
    // Opening a grid has to deal with the one opened last, whose panel no longer exists here.
    header(symbolPanel(20, 21));
    EXPECT_TRUE(symbolPanel(20, 21)->isDetailsShown());
    EXPECT_EQ(nodePanel(20), m_model->getOptionPointer("lastShowedNode"));
}
} // namespace
