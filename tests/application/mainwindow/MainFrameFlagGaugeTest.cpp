/*
 * Follows the choice of a flag from a gauge's menu down to the gauge's row in the database. The
 * fixture opens the window over prepared files and fetches the window's descriptor store; the test
 * fills that store first, then opens the database and shows the group. The menu command is sent
 * straight to the widget, and the table is read back afterwards to see that widget and file agree.
 */
#include "application/mainwindow/MainFrame.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/QuorContextHelper.h"
#include "formats/description/MTConfigData.h"
#include "viewers/gauges/QuorFlagWidget.h"
#include "toolkit/gaugestores/QuorFlagDescManager.h"
#include "toolkit/gaugestores/QuorFlagStateDesc.h"
#include "shell/gui/WorkingDirDb.h"
#include "viewers/widgets/GaugeCarrierAuiMDIChildFrame.h"
#include "viewers/widgets/GaugeDescManager.h"
#include "viewers/widgets/GaugeGroupManagerSQL.h"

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

namespace
{
// The real main window showing a stored group with one flag gauge, over files made by the
// sqlite3 command; the flags are put into the window's own descriptor store.
class MainFrameFlagGaugeTest : public StoredGroupsMainFrameTest
{
protected:
    MainFrameFlagGaugeTest()
    {
        showOver("('Race', 'Ctrl+F5')",
                 "INSERT INTO gauges (id, name, type, x, y, width, height, group_id) VALUES "
                 "(5, 'isRunning', 'Flag', 10, 10, 200, 50, 1);");
        auto* descriptors = static_cast<GaugeDescManager*>(QuorContextHelper::getObject("GaugeDescManager"));
        // A missing store is left as null, because a constructor cannot use the fatal ASSERT
        // macros; the test asserts on it before the first use.
        flags = descriptors != nullptr ? descriptors->getFlagDescManager() : nullptr;
    }
    ~MainFrameFlagGaugeTest() override
    {
        // The store is the window's, not the fixture's, so it is emptied and not deleted.
        if (flags != nullptr)
            flags->clear();
    }

    void addFlag(const char* name, const char* title, long id, const char* zeroText)
    {
        flags->addFlag(name, "Engine");
        // A reference into the store, so the lines below change the stored entry itself; addFlag
        // has to come first to put the flag into its group.
        QuorFlagDesc& desc = flags->editDescriptors()[name];
        desc.properties["id"] = wxVariant(id);
        desc.properties["title"] = wxVariant(wxString(title));
        desc.states[0] = QuorFlagStateDesc(0, zeroText);
    }

    QuorFlagDescManager* flags = nullptr;
};
} // namespace

TEST_F(MainFrameFlagGaugeTest, AFlagChosenInTheMenuOfAShownGroupLandsInTheGaugesTable)
{
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(flags, nullptr) << "the window registers its descriptor store";
    flags->addGroup("Engine");
    addFlag("isRunning", "Running", 1, "Stopped");
    addFlag("launch", "Launch", 2, "off");
    ASSERT_TRUE(manager->openDatabase(gauges, groups));
    ASSERT_EQ(manager->showGroup("Race"), 1);
    wxAuiNotebook* notebook = frame->GetNotebook();
    GaugeCarrierAuiMDIChildFrame* carrier = nullptr;
    // The page is found by its tab text, and the carrier stays null if no tab is called Race.
    for (size_t i = 0; i < notebook->GetPageCount(); ++i)
        if (notebook->GetPageText(i) == "Race")
            carrier = dynamic_cast<GaugeCarrierAuiMDIChildFrame*>(notebook->GetPage(i));
    ASSERT_NE(carrier, nullptr);
    ASSERT_EQ(carrier->getIDtoControls().size(), 1u);
    auto* flag = dynamic_cast<QuorFlagWidget*>(carrier->getIDtoControls().begin()->second);
    ASSERT_NE(flag, nullptr) << "the factory builds a flag gauge for the row";
    EXPECT_EQ(flag->getSymbolNameSaver(), static_cast<SymbolNameSaverBase*>(manager));
    EXPECT_EQ(carrier->layoutPlaceOf(flag).GetHeight(), 50) << "the row's height in the layout";
    // Not "Stopped", the text of state 0: a gauge without a value must not pass for one whose
    // value is 0.
    EXPECT_EQ(flag->getCurrentState()->getText(), "N/A");

    wxMenu menu;
    flag->buildFlagMenu(&menu);
    EXPECT_EQ(menu.GetTitle(), "Race") << "a stored gauge";
    wxMenu* engine = menu.FindItemByPosition(0)->GetSubMenu()->FindItemByPosition(0)->GetSubMenu();
    ASSERT_EQ(engine->GetMenuItemCount(), 2u);
    // Launch comes first although it was added second with the higher id, so the menu does not
    // keep the order of adding.
    wxMenuItem* launch = engine->FindItemByPosition(0);
    ASSERT_EQ(launch->GetItemLabel(), "Launch");
    // The checked item is Running, the flag the stored row names.
    EXPECT_TRUE(engine->FindItemByPosition(1)->IsChecked());
    wxCommandEvent choose(wxEVT_COMMAND_MENU_SELECTED, launch->GetId());
    // ProcessEvent handles the command before it returns, so the checks can follow without a wait.
    flag->GetEventHandler()->ProcessEvent(choose);
    EXPECT_EQ(flag->getFlagName(), "launch");
    // Only the name differs from the inserted row: id 5 and the type stay, and a single line shows
    // that the row was changed in place, not added again.
    EXPECT_EQ(sqliteShell(files, gauges, "SELECT id, name, type FROM gauges;"), "5|launch|Flag\n");
}
