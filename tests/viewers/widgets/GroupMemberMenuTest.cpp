/*
 * Drives the popup menu items of a group member and checks the outcome in the database, in the
 * manager and in the windows on screen. The fixture stores three gauges in two groups and shows
 * "Race"; a test then gets a menu or item from a member and passes its id to choose(), which sends
 * the command as a real menu would. The tests read rows back with gaugesSql() and groupsSql(),
 * while widgets.built records which widgets were constructed. Items appended to a menu belong to
 * that menu, but menus and items that are merely created belong to the test and sit in a
 * unique_ptr.
 */
#include "viewers/widgets/GroupMember.h"

#include "viewers/widgets/GaugeCarrierAuiMDIChildFrame.h"

#include "GaugeGroupStoreFixture.h"

#include <wx/menu.h>

#include <set>

namespace
{
using GroupStore::MemberWidget;

// "Race" shows gauges 7 and 8 from the origin, "Street" gauge 9.
class GroupMemberMenuTest : public GroupStore::Fixture
{
protected:
    GroupMemberMenuTest()
    {
        // The rows go in before open() and before SetUp() shows a group. The last column is the
        // group: 1 is "Race" and 2 is "Street".
        gaugesSql("INSERT INTO gauges (id, name, type, x, y, width, height, descriptor, theme, group_id) VALUES "
                  "(7, 'rpm', 'Digital', 0, 0, 100, 60, 'defaultdesc', 'Gold', 1),"
                  "(8, 'map', 'Text', 120, 0, 80, 40, 'defaultdesc', 'Gold', 1),"
                  "(9, 'tps', 'Digital', 0, 0, 50, 50, 'defaultdesc', 'Gold', 2);");
        open();
    }
    void SetUp() override
    {
        // These checks stand in SetUp() because a fatal assertion needs a void function and cannot
        // be used in a constructor; if one fails, the test body is skipped. "Street" stays unshown
        // until a test asks for it.
        ASSERT_EQ(manager->showGroup("Race", false), 1);
        ASSERT_NE(shown("Race")[7], nullptr);
    }
    // A choice of the widget's popup menu: the command starts at the widget and travels up.
    static void choose(wxWindow* widget, int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(widget);
        // ProcessEvent() handles the event before it returns, so the tests can check the result on
        // the next line without pumping events.
        widget->GetEventHandler()->ProcessEvent(event);
    }
    static wxMenuItem* itemLabelled(wxMenu* menu, const wxString& label)
    {
        // Compares the text without mnemonics or accelerators. The first match wins, and a label
        // that is not there gives nullptr.
        for (wxMenuItem* item : menu->GetMenuItems())
            if (item->GetItemLabelText() == label)
                return item;
        return nullptr;
    }
};
} // namespace

TEST_F(GroupMemberMenuTest, EachAddItemStoresAGaugeOfItsTypeAtTheOriginWithTheTypesDefaultsAndShowsIt)
{
    const struct
    {
        const char* label;
        const char* stored; // name|type|x|y|width|height|descriptor|theme
        const char* builtType;
    } cases[] = {
        {"QuorGauge", "rpm|QuorGauge|0|0|200|200|defaultdesc|Gold", "QuorGauge"},
        {"Digital", "rpm|Digital|0|0|200|200|defaultdesc|Gold", "Digital"},
        {"Text", "rpm|Text|0|0|200|200|defaultdesc|Gold", "Text"},
        {"Flag", "isRunning|Flag|0|0|200|50|defaultdesc|Gold", "Flag"},
        {"Graph", "rpm|Graph|0|0|200|200|defaultdesc|Gold", "Graph"},
        {"Graph (GL)", "rpm|GraphHWA|0|0|200|200|defaultdesc|Gold", "GraphHWA"},
        {"ArcBar", "rpm|ArcBar|0|0|300|100|defaultdesc|Gold", "ArcBar"},
        {"ColumnsGauge", "rpm|ColumnsGauge|0|0|50|400|1|Gold", "ColumnsGauge"},
        {"Differ", "lambda|Differ|0|0|200|50|1|Gold", "Differ"},
        {"Multi Graph", "rpm|MultiGraph|0|0|700|550|1|Gold", "MultiGraph"},
        {"Table", "veTableTbl|table|0|0|200|200|defaultdesc|Gold", "table"},
        // The 3-D table is stored as a table but built as what was asked for.
        {"Table 3D", "veTableMap|table|0|0|200|200|defaultdesc|Gold", "table3d"},
        {"Compass", "course|Compass|0|0|200|200|defaultdesc|Gold", "Compass"},
        {"GPS route", "latitudeDec|GPS route|0|0|200|200|defaultdesc|Gold", "GPS route"},
        {"Custom expression", "rpm|CustomValue|0|0|200|200|defaultdesc|Gold", "CustomValue"},
    };
    MemberWidget* rpm = shown("Race")[7];
    std::unique_ptr<wxMenu> menu(rpm->buildAddGaugeMenu());
    std::vector<wxString> labels;
    for (wxMenuItem* item : menu->GetMenuItems())
        labels.push_back(item->GetItemLabelText());
    std::vector<wxString> expected;
    for (const auto& c : cases)
        expected.push_back(c.label);
    ASSERT_EQ(labels, expected) << "the kinds in their order, nothing else";

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        // Emptied for each case, so that built[0] below is the gauge of this case and not of an
        // earlier one.
        widgets.built.clear();
        // Counted anew each time because the gauges of earlier cases stay in the window.
        const size_t before = carrier("Race")->getIDtoControls().size();
        choose(rpm, itemLabelled(menu.get(), c.label)->GetId());
        // The newest row is the one with the highest id. The result comes back with | between
        // columns and a line end after each row, hence the added newline.
        EXPECT_EQ(gaugesSql("SELECT name, type, x, y, width, height, descriptor, theme FROM gauges "
                            "WHERE id = (SELECT max(id) FROM gauges);"),
                  std::string(c.stored) + "\n");
        EXPECT_EQ(gaugesSql("SELECT group_id FROM gauges WHERE id = (SELECT max(id) FROM gauges);"), "1\n");
        ASSERT_EQ(widgets.built.size(), 1u) << "one command, one gauge";
        EXPECT_EQ(GaugeSetIO::typeName(widgets.built[0].type), c.builtType);
        EXPECT_EQ(widgets.built[0].groupName, "Race");
        EXPECT_EQ(carrier("Race")->getIDtoControls().size(), before + 1) << "in the group's own window";
    }
    // The three gauges of the fixture plus one for each of the 15 cases.
    EXPECT_EQ(gaugesSql("SELECT count(*) FROM gauges;"), "18\n");
}

TEST_F(GroupMemberMenuTest, TheRemoveItemNamesItsGaugeAndTakesItsRowAndItsWidget)
{
    MemberWidget* rpm = shown("Race")[7];
    wxMenu menu;
    wxMenuItem* remove = rpm->appendRemoveItem(&menu);
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(remove->GetItemLabelText(), "remove (id=7)");
    EXPECT_EQ(remove->GetMenu(), &menu);
    EXPECT_TRUE(remove->GetHelp().empty());

    choose(rpm, remove->GetId());
    EXPECT_EQ(gaugesSql("SELECT id FROM gauges ORDER BY id;"), "8\n9\n");
    // The widget is read after its own removal, so the command may hide it but must not delete it
    // before returning.
    EXPECT_FALSE(rpm->IsShown());
    EXPECT_EQ(shown("Race").size(), 1u);
    EXPECT_NE(shown("Race")[8], nullptr) << "the other gauge stays";
    EXPECT_TRUE(log.contains("GaugeGroupManagerSql::DoRemoveGauge GaugeProperties"));
}

TEST_F(GroupMemberMenuTest, TheFocusItemStoresTheGroupsFocusGaugeAndTheWindowWhenItsRowChanged)
{
    MemberWidget* map = shown("Race")[8];
    std::unique_ptr<wxMenuItem> focus(map->createFocusItem());
    EXPECT_EQ(focus->GetItemLabelText(), "Set focus after show group");
    EXPECT_TRUE(focus->IsCheckable());
    EXPECT_EQ(focus->GetMenu(), nullptr) << "in no menu yet";

    choose(map, focus->GetId());
    // The row stores the gauge id, 8, while the manager reports the window id of the same widget;
    // the two must not be mixed up. "Street" keeps -1, as no focus gauge was chosen for it.
    EXPECT_EQ(groupsSql("SELECT name, settofocus_gaugeid FROM groups ORDER BY id;"), "Race|8\nStreet|-1\n");
    EXPECT_EQ(manager->getFocusWidgetId(), map->GetId());

    // A member of a group no row has: nothing changes, so the focus window stays.
    GaugeProperties record;
    record.groupName = "Gone";
    record.id = 3;
    // It has the real manager and sits on the "Race" window, so its command does arrive; only the
    // group name in its record matches no row.
    auto* stray = new MemberWidget(carrier("Race"), record, manager.get());
    std::unique_ptr<wxMenuItem> strayFocus(stray->createFocusItem());
    choose(stray, strayFocus->GetId());
    EXPECT_EQ(groupsSql("SELECT settofocus_gaugeid FROM groups ORDER BY id;"), "8\n-1\n");
    EXPECT_EQ(manager->getFocusWidgetId(), map->GetId());
    stray->Destroy();
}

TEST_F(GroupMemberMenuTest, SaveGaugesLayoutWritesEveryShownGroup)
{
    // Both groups have to be on screen for this test. Gauge 7 is left alone to show that an
    // unmoved gauge is written back with its old place.
    ASSERT_EQ(manager->showGroup("Street", false), 1);
    MemberWidget* map = shown("Race")[8];
    shown("Race")[8]->Move(30, 40);
    shown("Street")[9]->SetSize(wxRect(5, 6, 70, 80));
    wxMenu menu;
    wxMenuItem* save = map->appendSaveLayoutItem(&menu);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->GetItemLabelText(), "save gauges layout");
    choose(map, save->GetId());
    // Places on the fitted page lie the page's border in from the layout's (at scale 1 here);
    // sizes are kept as they are.
    const int border = GaugeCarrierAuiMDIChildFrame::kPageBorder;
    // Gauge 8 was moved to 30, 40 on the page, so its row gets 30 and 40 less the border. Gauge 7
    // was shown one border in from the origin and therefore comes back as 0, 0.
    EXPECT_EQ(gaugesSql("SELECT id, x, y, width, height FROM gauges ORDER BY id;"),
              "7|0|0|100|60\n" + wxString::Format("8|%d|%d|80|40\n9|%d|%d|70|80\n", 30 - border, 40 - border,
                                                   5 - border, 6 - border)
                                      .ToStdString());
}

TEST_F(GroupMemberMenuTest, AMenuBuiltAgainHasFreshIdsAndOneChoiceMakesOneCommand)
{
    MemberWidget* rpm = shown("Race")[7];
    std::unique_ptr<wxMenu> first(rpm->buildAddGaugeMenu());
    std::unique_ptr<wxMenu> second(rpm->buildAddGaugeMenu());
    std::set<int> ids;
    for (wxMenu* menu : {first.get(), second.get()})
        for (wxMenuItem* item : menu->GetMenuItems())
            ids.insert(item->GetId());
    // Two menus of 15 items each. The set drops repeated ids, so any id used twice would make it
    // smaller than 30.
    EXPECT_EQ(ids.size(), 30u);
    wxMenu other;
    EXPECT_EQ(ids.count(rpm->appendRemoveItem(&other)->GetId()), 0u);

    widgets.built.clear();
    choose(rpm, itemLabelled(second.get(), "Text")->GetId());
    // Gauge 8 is already a Text gauge, so one new row makes 2. If the first menu's item answered
    // as well, there would be 3.
    EXPECT_EQ(gaugesSql("SELECT count(*) FROM gauges WHERE type = 'Text';"), "2\n");
    EXPECT_EQ(widgets.built.size(), 1u);
}

TEST_F(GroupMemberMenuTest, AMemberWithoutOwnerOrManagerGetsItemsThatLeadNowhere)
{
    GaugeProperties record;
    record.groupName = "Race";
    record.id = 7;
    // Neither a window nor a manager. The items are still built, and the remove label takes its id
    // from the record.
    GroupMember loose(nullptr, record, nullptr, 99);
    std::unique_ptr<wxMenu> add(loose.buildAddGaugeMenu());
    EXPECT_EQ(add->GetMenuItemCount(), 15u);
    wxMenu menu;
    EXPECT_EQ(loose.appendRemoveItem(&menu)->GetItemLabelText(), "remove (id=7)");
    // With no menu to own the item, the append methods return nullptr instead of an item that
    // nobody would free.
    EXPECT_EQ(loose.appendRemoveItem(nullptr), nullptr);
    EXPECT_EQ(loose.appendSaveLayoutItem(nullptr), nullptr);
    std::unique_ptr<wxMenuItem> focus(loose.createFocusItem());
    EXPECT_EQ(focus->GetItemLabelText(), "Set focus after show group");
    std::unique_ptr<wxMenuItem> lone(loose.createAddItem());
    EXPECT_EQ(lone->GetItemLabelText(), "add");
    EXPECT_FALSE(lone->IsCheckable());

    // A member on a window but with no manager: the window gets no connection.
    auto* window = new wxWindow(carrier("Race"), wxID_ANY);
    GroupMember unmanaged(window, record, nullptr, window->GetId());
    std::unique_ptr<wxMenuItem> item(unmanaged.createFocusItem());
    choose(window, item->GetId());
    // The record names gauge 7 of "Race", whose group row exists, so a command that got through
    // could have stored 7. The -1 shows that nothing handled it on its way up from the window
    // either.
    EXPECT_EQ(groupsSql("SELECT settofocus_gaugeid FROM groups WHERE id = 1;"), "-1\n");
    window->Destroy();
}
