#include "application/mainwindow/MainFrame.h"

#include "foundation/common/DirHelper.h"
#include "formats/description/MTConfigData.h"
#include "shell/gui/WorkingDirDb.h"
#include "viewers/widgets/GaugeCarrierAuiMDIChildFrame.h"
#include "viewers/widgets/GaugeGroupManagerSQL.h"
#include "viewers/widgets/GaugePropertiesArray.h"
#include "viewers/widgets/GaugeSetIO.h"
#include "viewers/widgets/QuorControlBase.h"

#include "viewers/widgets/SqliteShell.h"
#include "support/EventPump.h"
#include "support/MainFrameClosing.h"
#include "support/ModalRecorder.h"
#include "support/SettingsDir.h"
#include "support/StoredGroupFiles.h"
#include "support/StoredGroupsMainFrameTest.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/aui/auibook.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/weakref.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace
{
// The real main window over a groups file and a gauges file made by the sqlite3 command;
// groups dock by the setting, and "Race" is shown as a page with its one gauge, row 7.
class MainFrameGroupMemberTest : public StoredGroupsMainFrameTest
{
protected:
    MainFrameGroupMemberTest()
    {
        showOver("('Race', 'Ctrl+F5'), ('Street', '')",
                 "INSERT INTO gauges (id, name, type, x, y, width, height, group_id) VALUES "
                 "(7, 'rpm', 'Digital', 0, 0, 100, 60, 1), (8, 'map', 'Digital', 10, 10, 80, 50, 2);");
    }
    // The window goes while the recorder still answers its boxes.
    ~MainFrameGroupMemberTest() override
    {
        destroyMainFrame(frame);
        frame = nullptr;
        destroyTopLevelWindows();
    }
    void SetUp() override
    {
        ASSERT_NE(manager, nullptr);
        ASSERT_TRUE(manager->openDatabase(gauges, groups));
        ASSERT_EQ(manager->showGroup("Race", false), 1);
        ASSERT_NE(page("Race"), nullptr);
    }
    QuorControlBase* gauge(const wxString& group, int rowId) const
    {
        if (GaugeCarrierAuiMDIChildFrame* carrier = page(group))
            for (const auto& entry : carrier->getIDtoControls())
                if (entry.second->getGroupProperties().id == rowId)
                    return entry.second;
        return nullptr;
    }
    // A choice of the widget's popup menu: it starts at the widget and travels up.
    static void choose(wxWindow* widget, int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(widget);
        widget->GetEventHandler()->ProcessEvent(event);
    }
    std::string sql(const std::string& statement) const { return sqliteShell(files, gauges, statement); }

    ModalRecorder modals;
};
} // namespace

TEST_F(MainFrameGroupMemberTest, AGaugesGroupMenuAddsRemovesAndChoosesTheFocusInTheShownGroup)
{
    QuorControlBase* rpm = gauge("Race", 7);
    ASSERT_NE(rpm, nullptr) << "the real widget of the row";
    ASSERT_EQ(rpm->getGroupManager(), manager) << "the widget reaches the window's own manager";

    std::unique_ptr<wxMenu> add(rpm->buildAddGaugeMenu());
    wxMenuItem* flag = nullptr;
    for (wxMenuItem* item : add->GetMenuItems())
        if (item->GetItemLabelText() == "Flag")
            flag = item;
    ASSERT_NE(flag, nullptr);
    choose(rpm, flag->GetId());
    EXPECT_EQ(sql("SELECT id, name, type, x, y, width, height, group_id FROM gauges ORDER BY id;"),
              "7|rpm|Digital|0|0|100|60|1\n8|map|Digital|10|10|80|50|2\n9|isRunning|Flag|0|0|200|50|1\n");
    QuorControlBase* added = gauge("Race", 9);
    ASSERT_NE(added, nullptr) << "built in the group's page";
    // Its place in the layout; the page shows the layout scaled to it.
    EXPECT_EQ(page("Race")->layoutPlaceOf(added), wxRect(0, 0, 200, 50));

    // The new gauge's own menu: it is the focus gauge, then it goes.
    std::unique_ptr<wxMenuItem> focus(added->createFocusItem());
    choose(added, focus->GetId());
    EXPECT_EQ(sqliteShell(files, groups, "SELECT name, settofocus_gaugeid FROM groups ORDER BY id;"),
              "Race|9\nStreet|-1\n");
    EXPECT_EQ(manager->getFocusWidgetId(), added->GetId());

    wxMenu menu;
    wxMenuItem* remove = added->appendRemoveItem(&menu);
    EXPECT_EQ(remove->GetItemLabelText(), "remove (id=9)");
    wxWeakRef<wxWindow> alive(added);
    choose(added, remove->GetId());
    EXPECT_EQ(sql("SELECT id FROM gauges ORDER BY id;"), "7\n8\n");
    EXPECT_EQ(gauge("Race", 9), nullptr);
    EXPECT_TRUE(alive.get() == nullptr || !alive->IsShown());

    // The layout item writes every shown group. The page keeps a strip of 6 pixels free all
    // round: the gauge moved to 40, 30 of the page stands at 34, 24 of the layout.
    ASSERT_EQ(manager->showGroup("Street", false), 1);
    gauge("Street", 8)->Move(40, 30);
    wxMenuItem* save = rpm->appendSaveLayoutItem(&menu);
    choose(rpm, save->GetId());
    EXPECT_EQ(sql("SELECT x, y FROM gauges WHERE id = 8;"), "44|34\n") << "from the group's origin";
    EXPECT_TRUE(modals.shown.empty());
}

TEST_F(MainFrameGroupMemberTest, AGroupsGaugesExportedToAFileImportIntoAnotherShownGroup)
{
    ASSERT_EQ(manager->showGroup("Street", false), 1);
    GaugePropertiesArray race;
    for (const auto& entry : page("Race")->getIDtoControls())
    {
        GaugeProperties copy = entry.second->getGroupProperties();
        const wxRect place = entry.second->GetRect();
        copy.x = place.x;
        copy.y = place.y;
        copy.width = place.width;
        copy.height = place.height;
        race.Add(copy);
    }
    const wxString path = files.file("race.xml");
    ASSERT_TRUE(GaugeSetIO::exportGaugeSetFile(race, path));
    const std::string check = "xmllint --noout '" + std::string(path.utf8_str()) + "' 2>&1";
    EXPECT_EQ(std::system(check.c_str()), 0);

    ASSERT_TRUE(GaugeSetIO::importGaugeSetFile(path, manager, page("Street")));
    // As the page showed it: the digital gauge keeps its own side ratio.
    ASSERT_EQ(race.GetCount(), 1u);
    const wxString shown = wxString::Format("9|rpm|Digital|%d|%d|%d|%d|2\n", race[0].x, race[0].y, race[0].width,
                                            race[0].height);
    EXPECT_EQ(sql("SELECT id, name, type, x, y, width, height, group_id FROM gauges ORDER BY id;"),
              "7|rpm|Digital|0|0|100|60|1\n8|map|Digital|10|10|80|50|2\n" + std::string(shown.utf8_str()));
    EXPECT_NE(gauge("Street", 9), nullptr) << "shown in the page it was imported into";
    EXPECT_NE(gauge("Street", 8), nullptr) << "beside what the group had";
    EXPECT_TRUE(modals.shown.empty());
}
