#include "application/mainwindow/MainFrame.h"

#include "foundation/common/DirHelper.h"
#include "formats/description/MTConfigData.h"
#include "shell/gui/WorkingDirDb.h"
#include "foundation/platform/UnicodeText.h"
#include "viewers/widgets/GaugeCarrierAuiMDIChildFrame.h"
#include "viewers/widgets/GaugeGroupManagerSQL.h"
#include "viewers/widgets/GaugeSetIO.h"
#include "viewers/widgets/QuorControlBase.h"

#include "viewers/widgets/SqliteShell.h"
#include "support/EventPump.h"
#include "support/MainFrameClosing.h"
#include "support/SettingsDir.h"
#include "support/StoredGroupsMainFrameTest.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/aui/auibook.h>
#include <wx/filename.h>
#include <wx/menu.h>

#include <string>
#include <vector>

namespace
{
// The real main window with a groups file and a gauges file made by the sqlite3 command;
// groups dock by the setting.
class MainFrameGaugeGroupsTest : public StoredGroupsMainFrameTest
{
protected:
    MainFrameGaugeGroupsTest()
    {
        showOver("('Race', 'Ctrl+F5'), ('Street', '')",
                 "INSERT INTO gauges (name, type, x, y, width, height, group_id) VALUES "
                 "('rpm', 'Digital', 120, 30, 100, 60, 1);");
    }
    // The items of the View menu's group submenu, by the name before the tab.
    std::vector<wxString> groupItems() const
    {
        std::vector<wxString> names;
        if (wxMenu* menu = manager->getGroupMenu())
            for (wxMenuItem* item : menu->GetMenuItems())
                if (item->IsCheckable())
                    names.push_back(item->GetItemLabel().BeforeFirst('\t'));
        return names;
    }
};

// A groups file another program wrote: one name of bytes that would decode past U+10FFFF, a
// hot key of a surrogate half.
class MainFrameGaugeGroupsOutsideTextTest : public StoredGroupsMainFrameTest
{
protected:
    MainFrameGaugeGroupsOutsideTextTest()
    {
        showOver("(CAST(X'52F496918D' AS TEXT), 'Ctrl+F5'), ('Street', CAST(X'EDA080' AS TEXT))",
                 "INSERT INTO gauges (name, type, x, y, width, height, group_id) VALUES "
                 "('rpm', 'Digital', 120, 30, 100, 60, 2);");
    }
};
} // namespace

TEST_F(MainFrameGaugeGroupsOutsideTextTest, StoredBytesThatAreNoUnicodeNeverReachTheViewMenu)
{
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->openDatabase(gauges, groups));
    wxMenuItem* street = nullptr;
    for (wxMenuItem* item : manager->getGroupMenu()->GetMenuItems())
    {
        const wxString label = item->GetItemLabel();
        EXPECT_TRUE(UnicodeText::isEncodable(label)) << label.length();
        EXPECT_EQ(label.find(wxUniChar(0xFFFD)), wxString::npos);
        if (label.BeforeFirst('\t') == "Street")
            street = item;
    }
    ASSERT_NE(street, nullptr);
    EXPECT_EQ(street->GetItemLabel(), "Street") << "the hot key of no characters is none";

    street->Check(true);
    wxCommandEvent click(wxEVT_MENU, street->GetId());
    frame->GetEventHandler()->ProcessEvent(click);
    ASSERT_TRUE(manager->isGroupShown("Street"));
    GaugeCarrierAuiMDIChildFrame* carrier = page("Street");
    ASSERT_NE(carrier, nullptr);
    EXPECT_EQ(carrier->getIDtoControls().size(), 1u);
    // Nothing was written back over the other program's bytes.
    EXPECT_EQ(sqliteShell(files, groups, "SELECT hex(name) FROM groups ORDER BY rowid LIMIT 1;"), "52F496918D\n");
}

TEST_F(MainFrameGaugeGroupsTest, GroupsOfTheStoreAreItemsOfTheViewMenuAndShowDockedInTheMainWindow)
{
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->openDatabase(gauges, groups));
    // The submenu hangs in the window's menu bar.
    wxMenuItem* owner = nullptr;
    for (wxMenuItem* item : manager->getGroupMenu()->GetMenuItems())
        if (item->IsCheckable())
            owner = frame->GetMenuBar()->FindItem(item->GetId());
    EXPECT_NE(owner, nullptr);
    EXPECT_EQ(groupItems(), (std::vector<wxString>{"Race", "Street"}));

    // Through the item, as a click sends it.
    wxMenuItem* race = nullptr;
    for (wxMenuItem* item : manager->getGroupMenu()->GetMenuItems())
        if (item->GetItemLabel().BeforeFirst('\t') == "Race")
            race = item;
    ASSERT_NE(race, nullptr);
    race->Check(true);
    wxCommandEvent click(wxEVT_MENU, race->GetId());
    frame->GetEventHandler()->ProcessEvent(click);
    ASSERT_TRUE(manager->isGroupShown("Race"));
    GaugeCarrierAuiMDIChildFrame* carrier = page("Race");
    ASSERT_NE(carrier, nullptr) << "a page of the main window's tabbed area";
    ASSERT_EQ(carrier->getIDtoControls().size(), 1u);
    // From the group's origin: the lone gauge is the whole layout, which the page fits one way,
    // up to the strip of 6 pixels it keeps free all round, and centres the other.
    const wxRect lone = carrier->getIDtoControls().begin()->second->GetRect();
    const wxSize room = carrier->getScrollArea()->GetSize();
    EXPECT_TRUE(lone.x == 6 || lone.y == 6) << "from the origin, inside the page's border";
    EXPECT_NEAR(lone.x + lone.width / 2.0, room.x / 2.0, 1.0) << "centred across";
    EXPECT_NEAR(lone.y + lone.height / 2.0, room.y / 2.0, 1.0) << "centred down";

    // Dropped on the window in edit mode, a gauge set joins the group; outside it nothing.
    const wxString set = files.file("set.xml");
    TempDir::writeText(set, "<?xml version=\"1.0\"?><GaugeSet><Gauge type=\"Text\" name=\"map\" x=\"5\" y=\"6\" "
                            "width=\"70\" height=\"40\"/></GaugeSet>");
    wxArrayString dropped;
    dropped.Add(set);
    frame->onDropFiles(dropped);
    EXPECT_EQ(sqliteShell(files, gauges, "SELECT count(*) FROM gauges;"), "1\n");
    manager->setEditMode(true);
    frame->onDropFiles(dropped);
    manager->setEditMode(false);
    EXPECT_EQ(sqliteShell(files, gauges, "SELECT name, type, x, y, width, height, group_id FROM gauges WHERE id = 2;"),
              "map|Text|5|6|70|40|1\n");
    EXPECT_EQ(carrier->getIDtoControls().size(), 2u) << "and is built in the page";

    // Closing the page hides the group and unchecks its item.
    wxWeakRef<wxWindow> alive(carrier);
    carrier->Close();
    EXPECT_FALSE(manager->isGroupShown("Race"));
    EXPECT_FALSE(race->IsChecked());
    EXPECT_TRUE(EventPump::until([&] { return alive.get() == nullptr; }, 3000));
    EXPECT_EQ(page("Race"), nullptr);
    // Its drop registration went with it.
    manager->setEditMode(true);
    frame->onDropFiles(dropped);
    manager->setEditMode(false);
    EXPECT_EQ(sqliteShell(files, gauges, "SELECT count(*) FROM gauges;"), "2\n");
}
