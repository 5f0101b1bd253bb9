/*
 * Runs the analyzer window over a short log and checks which records it lists per symbol, what it
 * saves and how it ends without limits or records. The fixture parses the sample description into
 * the global MTConfigData and gives the history that object's symbol manager. A test then writes
 * its limits and log, and analyse() brings the window to its finish; choose() and save() stand in
 * for the user. Limits and log have to be in place before analyse() starts.
 */
#include "tools/logtools/CalcModelAnalyzerViewer.h"

#include "K5LogFixtures.h"

#include "foundation/common/QuorContext.h"
#include "foundation/config/FirmwareInfo.h"
#include "formats/description/MTConfigData.h"
#include "formats/description/MTConfigHelper.h"
#include "ecudata/realtime/CalcModelAnalyzer.h"
#include "ecudata/realtime/CalcModelAnalyzerProcess.h"
#include "ecudata/realtime/LogHistoryMgr.h"

#include "support/EventPump.h"

#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/filefn.h>
#include <wx/grid.h>
#include <wx/menu.h>
#include <wx/weakref.h>
#include <wx/wxsqlite3.h>

using namespace K5LogFixtures;

namespace
{
class CalcModelAnalyzerViewerTest : public ::testing::Test
{
protected:
    // The description has to lie in the config folder before it is parsed, and the global has to
    // exist before the history is given the address of its symbol manager. If parsing fails, the
    // ASSERT leaves SetUp with history still null, which the delete in TearDown accepts.
    void SetUp() override
    {
        wxCopyFile(sampleIni(), ProgramTreeSettings::configDir() + "quorTune-k5-1.4.0.ini");
        if (QuorContext::getInstance() == nullptr)
            QuorContext::createInstance();
        // A global that exists already is reused and parsed into again; ownGlobal then stays
        // false, so TearDown leaves it alone.
        if (MTConfigData::getGlobal() == nullptr)
        {
            MTConfigData::createGlobal();
            ownGlobal = true;
        }
        FirmwareInfo info;
        info.setVersionString("1.4.0");
        info.setSerialNumber("v2.1_u014000");
        ASSERT_TRUE(MTConfigHelper::parseMTConfigData(info, MTConfigData::getGlobal(), false));
        history = LogHistoryMgr::createInstance(nullptr, nullptr, &MTConfigData::getGlobal()->getSymbolMgr());
        logPath = dir.file("run1.quorlog");
    }
    // Dependants go first: the viewer was given the history, and the history was given a symbol
    // manager that lives inside the global.
    void TearDown() override
    {
        if (viewer)
            delete viewer.get();
        delete history;
        if (ownGlobal)
            MTConfigData::destroyGlobal();
    }

    // rpm 1500 in records 0 to 9, map 51 in records 20 to 22, 30 records.
    void loadLog()
    {
        std::vector<Sample> records;
        // With limits of 1000 to 2000 for rpm and 50 to 53 for map, records 0 to 9 match on rpm
        // and 20 to 22 on map, so the two results differ both in length and in their first index.
        for (int i = 0; i < 30; ++i)
            records.push_back({i < 10 ? 1500 : 3000, i >= 20 && i <= 22 ? 51 : 10});
        writeLog(logPath, headerFor("1.4.0"), records);
        ASSERT_TRUE(history->loadFromFile(logPath));
    }
    // Each row is a symbol name with the lower and upper limit its value is checked against.
    // CREATE TABLE fails if the table exists, so a test calls this once, ahead of analyse().
    void writeLimits(const std::vector<std::tuple<const char*, double, double>>& rows)
    {
        wxSQLite3Database db;
        db.Open(CalcModelAnalyzer::getDatabasePath());
        db.ExecuteUpdate("CREATE TABLE calc_symbols (symbol_name TEXT, diff_limit_min REAL, diff_limit_max REAL)");
        for (const auto& row : rows)
            db.ExecuteUpdate(wxString::Format("INSERT INTO calc_symbols VALUES ('%s', %f, %f)", std::get<0>(row),
                                              std::get<1>(row), std::get<2>(row)));
        db.Close();
    }
    // The window starts hidden and shows itself when the analysis has finished, so IsShown() is
    // the signal waited for. ASSERT needs a void function, hence EXPECT here: on a timeout the
    // test is marked failed, but the window is still returned.
    CalcModelAnalyzerViewer* analyse()
    {
        auto* window = new CalcModelAnalyzerViewer(nullptr, "Analyzer result ");
        viewer = window;
        window->setLogHistory(history);
        EXPECT_FALSE(window->IsShown());
        window->startAnalysis();
        EXPECT_TRUE(EventPump::until([window] { return window->IsShown(); }, 20000)) << "the finish notice";
        return window;
    }
    // SetStringSelection() changes the selection without sending an event, so the event a user's
    // choice would cause is built and processed by hand.
    void choose(const wxString& name)
    {
        viewer->getSymbolChooser()->SetStringSelection(name);
        wxCommandEvent chosen(wxEVT_COMBOBOX, CalcModelAnalyzerViewer::ID_SYMBOL_CHOOSER);
        chosen.SetEventObject(viewer->getSymbolChooser());
        viewer->getSymbolChooser()->GetEventHandler()->ProcessEvent(chosen);
    }
    void save()
    {
        wxCommandEvent item(wxEVT_MENU, CalcModelAnalyzerViewer::ID_SAVE_TO_FILE);
        viewer->OnSaveToFile(item);
    }

    // Declared first, so the writable tree exists before SetUp asks for its config folder and
    // outlives the other members.
    ProgramTreeSettings settings;
    TempDir dir;
    wxString logPath;
    LogHistoryMgr* history = nullptr;
    bool ownGlobal = false;
    // Turns null when the window is destroyed, so TearDown cannot delete it twice.
    wxWeakRef<CalcModelAnalyzerViewer> viewer;
};
}

TEST_F(CalcModelAnalyzerViewerTest, TheResultsOfALoadedLogAreShownSymbolBySymbolAndSaved)
{
    // The sample frames carry a constant coolant of 40, so clt matches in all 30 records.
    writeLimits({{"rpm", 1000, 2000}, {"map", 50, 53}, {"clt", 0, 100}});
    loadLog();
    CalcModelAnalyzerViewer* window = analyse();
    EXPECT_EQ(window->GetTitle(), "Analyzer result ");
    EXPECT_EQ(window->getProgressDialog(), nullptr);
    wxComboBox* chooser = window->getSymbolChooser();
    ASSERT_EQ(chooser->GetCount(), 3u);
    // The names come sorted, not in the order rpm, map, clt in which the limits were inserted.
    EXPECT_EQ(chooser->GetString(0), "clt");
    EXPECT_EQ(chooser->GetString(1), "map");
    EXPECT_EQ(chooser->GetString(2), "rpm");
    EXPECT_EQ(chooser->GetSelection(), wxNOT_FOUND);
    wxGrid* grid = window->getGrid();
    EXPECT_EQ(grid->GetNumberRows(), 1);
    EXPECT_EQ(grid->GetColLabelValue(0), "RT Index");
    EXPECT_EQ(grid->GetColLabelValue(1), "Diff");

    // Before any choice: an empty symbol, the grid's single empty row.
    save();
    // The empty symbol leaves two dots in the file name. The text is the empty symbol's line, then
    // one row of two empty cells joined by a semicolon.
    EXPECT_EQ(TempDir::readText(dir.file("run1..csv")), "\r\n;\r\n");

    choose("rpm");
    ASSERT_EQ(grid->GetNumberRows(), 10);
    EXPECT_EQ(grid->GetCellValue(0, 0), "0");
    EXPECT_EQ(grid->GetCellValue(9, 0), "9");
    EXPECT_EQ(grid->GetCellValue(4, 1), "1500.00");
    choose("map");
    ASSERT_EQ(grid->GetNumberRows(), 3);
    EXPECT_EQ(grid->GetCellValue(0, 0), "20");
    EXPECT_EQ(grid->GetCellValue(2, 0), "22");
    EXPECT_EQ(grid->GetCellValue(1, 1), "51.00");
    save();
    EXPECT_EQ(TempDir::readText(dir.file("run1.map.csv")), "map\r\n20;51.00\r\n21;51.00\r\n22;51.00\r\n");
    // Going from 3 rows back to 10 shows that a choice replaces the rows of the previous one;
    // appending would give 13.
    choose("rpm");
    EXPECT_EQ(grid->GetNumberRows(), 10);
    choose("clt");
    // Here row number and record index coincide, which lets the double click on row 17 below stand
    // for record 17.
    EXPECT_EQ(grid->GetNumberRows(), 30);

    // A double click shows that record in the application's history.
    wxGridEvent click(grid->GetId(), wxEVT_GRID_CELL_LEFT_DCLICK, grid, 17, 0);
    grid->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(history->getCursor(), 17);

    // A name that would lead out of the log's folder writes nothing.
    for (const char* name : {"../evil", "sub/x", "a\\b"})
    {
        chooser->Append(name);
        // No event is sent here, yet the path follows: it is made from the chooser's selection,
        // not from the symbol last listed in the grid.
        chooser->SetStringSelection(name);
        EXPECT_EQ(window->getExportPath(), wxString()) << name;
    }
    chooser->SetStringSelection("map");
    EXPECT_EQ(window->getExportPath(), dir.file("run1.map.csv"));
}

// With no limits written there is no symbol to check, so the 30 loaded records still give an empty
// chooser.
TEST_F(CalcModelAnalyzerViewerTest, AMissingDatabaseIsCreatedAndTheWindowOpensEmpty)
{
    loadLog();
    ASSERT_FALSE(wxFileExists(CalcModelAnalyzer::getDatabasePath()));
    CalcModelAnalyzerViewer* window = analyse();
    EXPECT_TRUE(wxFileExists(CalcModelAnalyzer::getDatabasePath()));
    EXPECT_EQ(window->getSymbolChooser()->GetCount(), 0u);
}

TEST_F(CalcModelAnalyzerViewerTest, AHistoryWithoutRecordsFinishesWithoutAProgressDialog)
{
    // The range takes in the rpm of both kinds of sample record, so the empty result below comes
    // from the missing records and not from the limits.
    writeLimits({{"rpm", 0, 100000}});
    CalcModelAnalyzerViewer* window = analyse();
    EXPECT_EQ(window->getProgressDialog(), nullptr);
    EXPECT_EQ(window->getSymbolChooser()->GetCount(), 0u);
    // Says why, rather than showing an empty chooser over an empty grid.
    EXPECT_EQ(window->getOutcome(), "Nothing was checked: no log is open and no live record came from the ECU. "
                                    "Open a log, then choose Calculation modell analysis again.");
    EXPECT_FALSE(window->getSymbolChooser()->IsShown());
    EXPECT_FALSE(window->getGrid()->IsShown());
    save();
    EXPECT_FALSE(wxFileExists(dir.file("run1..csv"))) << "no log file, no export";
}
