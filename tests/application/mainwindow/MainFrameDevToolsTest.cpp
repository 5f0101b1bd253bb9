// The console build's Dev menu rows for the calculated-model analysis and the session chooser,
// chosen through the X server on the running window over the shipped sample: each window shows
// what it found or says plainly why it has nothing, whole, on a 1280 x 800 screen.
#include "application/app/QuorTuneController.h"
#include "foundation/common/BuildVariant.h"
#include "toolkit/drawing/TitleBarWidth.h"
#include "tools/ecuconnect/DeviceControllerProgressBarManager.h"
#include "tools/logtools/CalcModelAnalyzerViewer.h"
#include "ecudata/realtime/CalcModelAnalyzer.h"
#include "ecudata/realtime/LogHistoryMgr.h"
#include "tools/settings/SessionSelectFrame.h"
#include "tools/settings/SessionSelectPanel.h"

#include "support/MenuClicks.h"
#include "support/SampleK5Window.h"
#include "support/SqlScript.h"
#include "support/TextShownWhole.h"

#include <wx/combobox.h>
#include <wx/filefn.h>
#include <wx/grid.h>

#include <string>
#include <vector>

namespace
{
class MainFrameDevToolsTest : public SampleK5Window
{
protected:
    MainFrameDevToolsTest() : wasConsole(BuildVariant::isConsole()) { BuildVariant::setConsole(true); }
    ~MainFrameDevToolsTest() override
    {
        closeWindows();
        BuildVariant::setConsole(wasConsole);
    }

    // Started online, and waited for until the start-up's progress window, which holds every
    // other window's clicks, has gone.
    void startAndSettle(const std::string& settings = std::string())
    {
        start(settings);
        const auto settled = [&] { return online() && !windowTitled(DeviceControllerProgressBarManager::kTitle); };
        ASSERT_TRUE(EventPump::until(settled, 30000)) << "not online, or the progress window still open";
        EventPump::forMs(300);
    }

    // The log as the input, in place of the ECU, once the window's question is answered.
    void openLog(const wxString& log)
    {
        frame->openLog(log);
        ASSERT_TRUE(EventPump::until([&] { return frame->getController()->getOfflineState() == 1; }, 15000));
        EventPump::forMs(500);
    }

    // The row chosen as a user does; the window it opens once shown.
    wxTopLevelWindow* choose(const char* row, const wxString& title, int timeoutMs = 5000)
    {
        EXPECT_EQ("", MenuClicks::choose(frame.get(), {"Dev", row}));
        wxTopLevelWindow* window = nullptr;
        EventPump::until(
            [&] {
                window = windowTitled(title);
                return window != nullptr && window->IsShown();
            },
            timeoutMs);
        EXPECT_NE(nullptr, window) << title;
        return window;
    }

    static void expectWholeOnTheScreen(wxTopLevelWindow* window, wxStaticText* text)
    {
        window->Raise();
        EventPump::forMs(300);
        EXPECT_EQ("", textNotShownWhole(text));
        EXPECT_TRUE(wxRect(0, 0, 1280, 800).Contains(window->GetScreenRect())) << "off a 1280 x 800 screen";
        const std::pair<int, int> letters = letterPixels(text);
        EXPECT_GT(letters.first, 100) << "no letters drawn in the text's upper half";
        EXPECT_GT(letters.second, 100) << "no letters drawn in the text's lower half";
    }

    bool wasConsole;
    OpenLogWhileOnlineHook hook;
};
} // namespace

// The sample log holds 600 real-time records (a minute at tenths of a second); its rpm stays
// below 6200. The limits come from calcmodel.db, which the program only reads.
TEST_F(MainFrameDevToolsTest, TheCalculatedModelAnalysisShowsWhatItFoundOrWhyItFoundNothing)
{
    ASSERT_TRUE(loaded && opened) << firmware.error();
    const wxString database = CalcModelAnalyzer::getDatabasePath();
    const wxString log = wxString(TestPaths::programDir()) + "/defaultfirmwareconfigs/k5-1.4.0-example.quorlog";
    const std::string table = "CREATE TABLE calc_symbols (symbol_name TEXT, diff_limit_min REAL, diff_limit_max REAL);";
    struct Case
    {
        const char* what;
        // Empty: no database at all.
        std::string sql;
        bool playLog;
        std::vector<wxString> words;
        bool found;
    };
    const Case cases[] = {
        {"online, without a database", "", false,
         {"Nothing was checked: " + database + " lists no symbol of the loaded firmware description.",
          "calc_symbols", "symbol_name, diff_limit_min and diff_limit_max"},
         false},
        {"the log, with limits no record reaches", table + "INSERT INTO calc_symbols VALUES ('rpm', 9000, 10000);",
         true, {"In none of the 600 records checked does a value of rpm lie within its limits."}, false},
        {"the log, with rpm above 4000 and a name the description lacks",
         table + "INSERT INTO calc_symbols VALUES ('rpm', 4000, 100000);"
                 "INSERT INTO calc_symbols VALUES ('nosuch', 0, 100);",
         true,
         {"Values within their limits were found for rpm in the 600 records checked. Choose a symbol to list "
          "its records."},
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        closeWindows();
        wxRemoveFile(database);
        if (!c.sql.empty())
        {
            ASSERT_NO_FATAL_FAILURE(SqlScript::run(database, c.sql));
        }
        ASSERT_NO_FATAL_FAILURE(startAndSettle());
        if (c.playLog)
        {
            ASSERT_NO_FATAL_FAILURE(openLog(log));
        }
        auto* viewer = dynamic_cast<CalcModelAnalyzerViewer*>(choose("Calculation modell analysis", "Analyzer result ", 60000));
        ASSERT_NE(nullptr, viewer);
        if (c.playLog)
        {
            EXPECT_EQ(600, frame->getController()->getLogHistory()->getRecordCount(LogHistoryBase::LHK_REALTIME));
        }
        for (const wxString& word : c.words)
            EXPECT_NE(wxNOT_FOUND, viewer->getOutcome().Find(word)) << "\"" << word << "\" not in: " << viewer->getOutcome();
        ASSERT_NE(nullptr, viewer->getOutcomeText());
        EXPECT_EQ(wordsOf(viewer->getOutcome()), wordsOf(viewer->getOutcomeText()->GetLabel())) << "the text shown";
        expectWholeOnTheScreen(viewer, viewer->getOutcomeText());
        // An empty chooser over an empty grid is no result: they show only with one.
        EXPECT_EQ(c.found, viewer->getSymbolChooser()->IsShown());
        EXPECT_EQ(c.found, viewer->getGrid()->IsShown());
        if (c.found)
        {
            wxComboBox* chooser = viewer->getSymbolChooser();
            ASSERT_EQ(1u, chooser->GetCount());
            EXPECT_EQ("rpm", chooser->GetString(0));
            chooser->SetSelection(0);
            wxCommandEvent chosen(wxEVT_COMBOBOX, CalcModelAnalyzerViewer::ID_SYMBOL_CHOOSER);
            chosen.SetEventObject(chooser);
            chooser->GetEventHandler()->ProcessEvent(chosen);
            // The pull from 900 to 6200 rpm over its last ten seconds passes 4000 rpm at 50.85 s:
            // at least the 91 records from then to the end, each above the limit.
            wxGrid* grid = viewer->getGrid();
            EXPECT_GE(grid->GetNumberRows(), 91);
            long previous = -1;
            for (int row = 0; row < grid->GetNumberRows(); ++row)
            {
                long index = 0;
                double rpm = 0;
                ASSERT_TRUE(grid->GetCellValue(row, 0).ToLong(&index)) << row;
                ASSERT_TRUE(grid->GetCellValue(row, 1).ToCDouble(&rpm)) << row;
                EXPECT_GT(index, previous);
                EXPECT_LT(index, 600);
                EXPECT_GT(rpm, 4000);
                EXPECT_LT(rpm, 6300);
                previous = index;
            }
            EXPECT_TRUE(wxRect(0, 0, 1280, 800).Contains(viewer->GetScreenRect())) << "off a 1280 x 800 screen";
        }
        viewer->Destroy();
        EventPump::forMs(100);
    }
    EXPECT_TRUE(hook.unexpected.empty());
}

// The sample's settings hold no project; a tuner's own may.
TEST_F(MainFrameDevToolsTest, TheSessionChooserOffersTheStoredProjectsOrSaysThereAreNone)
{
    ASSERT_TRUE(loaded && opened) << firmware.error();
    struct Case
    {
        const char* what;
        std::string settings;
        std::vector<wxString> projects;
    };
    const Case cases[] = {
        {"the sample's settings", "", {}},
        {"two projects stored", "[sessions/params]\nx=1\n[sessions/P1/torqueConfig]\na=5\n[sessions/P2]\nk=1\n", {"P1", "P2"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        closeWindows();
        ASSERT_NO_FATAL_FAILURE(startAndSettle(c.settings));
        auto* chooser = dynamic_cast<SessionSelectFrame*>(choose("Session chooser", "Session chooser"));
        ASSERT_NE(nullptr, chooser);
        EventPump::forMs(300);
        // Its title bar holds the whole title.
        EXPECT_GE(chooser->GetSize().x, titleBarWidth(*chooser));
        EXPECT_TRUE(wxRect(0, 0, 1280, 800).Contains(chooser->GetScreenRect())) << "off a 1280 x 800 screen";
        wxComboBox* combo = chooser->getSessionPanel()->getCombo();
        std::vector<wxString> offered;
        for (unsigned i = 0; i < combo->GetCount(); ++i)
            offered.push_back(combo->GetString(i));
        EXPECT_EQ(c.projects, offered);
        if (c.projects.empty())
        {
            ASSERT_NE(nullptr, chooser->getEmptyNote());
            EXPECT_EQ("There is no project to choose: the program settings (k5gui.cfg) hold none yet.",
                      wordsOf(chooser->getEmptyNote()->GetLabel()));
            expectWholeOnTheScreen(chooser, chooser->getEmptyNote());
        }
        else
        {
            EXPECT_EQ(nullptr, chooser->getEmptyNote());
        }
        chooser->Destroy();
        EventPump::forMs(100);
    }
    EXPECT_TRUE(hook.unexpected.empty());
}
