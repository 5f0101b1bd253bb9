#include "application/mainwindow/MainFrame.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/QuorContextHelper.h"
#include "formats/description/K5iniParser.h"
#include "formats/description/MTConfigData.h"
#include "viewers/grids/QuorExpressionGridWidget.h"
#include "shell/gui/UserDialogManager.h"
#include "shell/gui/WorkingDirDb.h"
#include "tuning/userdialogs/UserDialogFrame.h"
#include "tuning/userdialogs/UserDialogFrameFactory.h"
#include "viewers/widgets/GaugeCarrierAuiMDIChildFrame.h"
#include "viewers/widgets/GaugeGroupManagerSQL.h"

#include "viewers/widgets/SqliteShell.h"
#include "support/EventPump.h"
#include "support/MainFrameClosing.h"
#include "support/SettingsDir.h"
#include "support/StoredGroupFiles.h"
#include "support/StoredGroupsMainFrameTest.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/aui/auibook.h>
#include <wx/filename.h>
#include <wx/menu.h>

#include <string>

namespace
{
// The shipped sample description with two grids: "status" links its first cell to the sample's
// engine dialog with the identifiers a and b.
constexpr const char* kGrids = "\n[ExpressionGrid]\n"
                               "name = status, \"Engine status\"\n"
                               "row = \"Engine\", \"${rpm} rpm\"\n"
                               "link = 0, 0, engineDialog, a, b\n"
                               "name = second, \"Second grid\"\n"
                               "row = \"x\", \"${map}\", \"y\"\n";

// The real main window showing a stored group with one expression grid, over files made by
// the sqlite3 command; the description is read into the window's own global one and the
// dialog frames come from the editors' factory, as the program sets them up.
class MainFrameExpressionGridTest : public StoredGroupsMainFrameTest
{
protected:
    MainFrameExpressionGridTest()
    {
        showFrameOver("('Race', 'Ctrl+F5')", "INSERT INTO gauges (id, name, type, x, y, width, height, group_id) VALUES "
                                             "(7, 'status', 'ExpressionGrid', 10, 10, 300, 120, 1);");
        frame->getUserDialogManager()->setFrameFactory(new UserDialogFrameFactory(files.file("dialogLayout.db")));
        const std::string sample =
            TempDir::readText(wxString(TestPaths::dataDir()) + "/../../resources/tree/config/quorTune-k5-1.4.0.ini");
        const wxString path = files.file("grids.ini");
        TempDir::writeText(path, sample + kGrids);
        K5iniParser reader(MTConfigData::getGlobal(), nullptr);
        reader.parseFile(path, true);
        MTConfigData::getGlobal()->setLoaded(true);
        // The window takes the description in as after every parse: the dialogs' menus.
        frame->RebuildGUI();
        manager = frame->getGaugeGroupManager();
    }

    QuorExpressionGridWidget* shownGrid()
    {
        wxAuiNotebook* notebook = frame->GetNotebook();
        for (size_t i = 0; i < notebook->GetPageCount(); ++i)
        {
            auto* carrier = dynamic_cast<GaugeCarrierAuiMDIChildFrame*>(notebook->GetPage(i));
            if (carrier == nullptr || notebook->GetPageText(i) != "Race" || carrier->getIDtoControls().size() != 1)
                continue;
            return dynamic_cast<QuorExpressionGridWidget*>(carrier->getIDtoControls().begin()->second);
        }
        return nullptr;
    }
};
} // namespace

TEST_F(MainFrameExpressionGridTest, AGridOfAShownGroupChangesGridsAndOpensItsDialog)
{
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(MTConfigData::getGlobal()->findExpressionGrid("status"), nullptr);
    ASSERT_TRUE(manager->openDatabase(gauges, groups));
    ASSERT_EQ(manager->showGroup("Race"), 1);
    QuorExpressionGridWidget* grid = shownGrid();
    ASSERT_NE(grid, nullptr) << "the factory builds an expression grid for the row";
    EXPECT_NE(grid->getDataMgr(), nullptr) << "attached to the window's configuration manager";
    EXPECT_GE(grid->getUpdateCount(), 1);
    ASSERT_EQ(grid->getColumns(), 2u);
    EXPECT_EQ(grid->getCell(0, 1).text, "N/A");

    // The link of the first cell: the real user-dialog manager opens the sample's dialog with
    // the two names.
    UserDialogManager* dialogs = frame->getUserDialogManager();
    const int menuId = dialogs->getMenuId("engineDialog");
    ASSERT_NE(menuId, -1);
    const wxRect cell = grid->getCell(0, 0).rect;
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    click.m_x = cell.x + cell.width / 2;
    click.m_y = cell.y + cell.height / 2;
    click.SetEventObject(grid);
    grid->GetEventHandler()->ProcessEvent(click);
    auto* opened = dynamic_cast<UserDialogFrame*>(dialogs->getOpenFrame(menuId));
    ASSERT_NE(opened, nullptr);
    ASSERT_EQ(opened->m_dialogParams.size(), 2u);
    EXPECT_EQ(opened->m_dialogParams[0], "a");
    EXPECT_EQ(opened->m_dialogParams[1], "b");

    // "Change To" lists the other grid; choosing it stores the name in the gauges file.
    std::unique_ptr<wxMenu> menu(grid->createContextMenu());
    int secondId = -1;
    for (const auto& entry : grid->getMenuGrids())
        if (entry.second == "second")
            secondId = entry.first;
    ASSERT_NE(secondId, -1);
    EXPECT_EQ(grid->getMenuGrids().size(), 1u);
    wxCommandEvent chosen(wxEVT_COMMAND_MENU_SELECTED, secondId);
    grid->GetEventHandler()->ProcessEvent(chosen);
    grid->releaseMenuIds();
    EXPECT_EQ(grid->getSymbolName(), "second");
    EXPECT_EQ(grid->getColumns(), 3u);
    EXPECT_EQ(sqliteShell(files, gauges, "SELECT id, name, type FROM gauges;"), "7|second|ExpressionGrid\n");
}
