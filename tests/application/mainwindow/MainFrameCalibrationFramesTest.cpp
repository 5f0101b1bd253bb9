/*
 * Runs calibration and gauge group commands against a real main window and checks which windows
 * open and what they hold. A shared fixture builds the window on a temporary settings directory,
 * and no description file is parsed: the tests put dialogs and symbols straight into the global
 * description. Menu commands go through one helper that also pumps events, after which the open
 * windows are looked up by type. Log lines are checked alongside the windows, which tells a
 * missing dialog from a missing symbol.
 */
#include "application/mainwindow/MainFrame.h"

#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "tools/calibration/CalibrationWBO2.h"
#include "tools/calibration/STDataViewerCalibration.h"
#include "foundation/common/DirHelper.h"
#include "foundation/config/Symbol.h"
#include "formats/description/MTConfigData.h"
#include "shell/gui/WorkingDirDb.h"
#include "application/mainwindow/MainFrameCommands.h"
#include "tuning/userdialogs/GaugeCarrierAdvFrame.h"
#include "viewers/widgets/GaugeGroupEditor.h"
#include "viewers/widgets/GaugeGroupManagerSQL.h"

#include "viewers/widgets/SqliteShell.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/MainFrameClosing.h"
#include "support/SettingsDir.h"
#include "support/StoredEcuPort.h"
#include "support/TempDir.h"
#include "support/WindowLookup.h"

#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/filename.h>

#include <vector>

namespace
{
// Only the name and offset vary between symbols. The caller gets a raw pointer, which
// calibrationDescription() passes straight to the symbol manager; nothing here deletes it.
Symbol* scalar(const wxString& name, int offset)
{
    auto* symbol = new Symbol;
    symbol->setDefinition(name, "V", true, 5, offset);
    symbol->setStorage(false, 1);
    symbol->setScaling(1, 0, 0, 255, 0);
    return symbol;
}

class MainFrameCalibrationFramesTest : public ::testing::Test
{
protected:
    MainFrameCalibrationFramesTest()
    {
        // The settings file, database directory, save folder and canvas theme are all set up
        // before the window is constructed, so its constructor already finds them.
        SettingsDir::writeFile(0, withStoredEcuPort("[environment]\ngauge_groups_float_behav=1\n[gps]\nenabled=0\n"));
        WorkingDirDb::setDatabaseDir(SettingsDir::configDir());
        wxFileName::Mkdir(DirHelper::getDir(1, true), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        BitmapCanvasParentBase::initDefaultTheme();
        frame = new MainFrame("QuorTune", wxPoint(20, 20), wxSize(800, 500), wxStringToStringHashMap());
        frame->Show();
        description = MTConfigData::getGlobal();
        // Marks the description as loaded although its contents are added by hand, later and per
        // test.
        description->setLoaded(true);
    }
    ~MainFrameCalibrationFramesTest() override
    {
        // The windows go before the description, because the calibration frames were built from
        // its dialogs and symbols.
        destroyMainFrame(frame);
        destroyTopLevelWindows();
        MTConfigData::destroyGlobal();
    }
    void command(int id)
    {
        WindowLookup::runCommand(frame, id);
        // Lets events queued by the command run, so that a test can look at windows and log right
        // after this returns.
        EventPump::forMs(30);
    }
    template <class T>
    static std::vector<T*> windows()
    {
        return WindowLookup::topLevelsOf<T>(true);
    }
    // The fields refer to their symbols by name, so the names must match those added below.
    // Without the flag both dialogs are complete and just wbo2_calibration is absent, which is the
    // state the symbol-not-found case needs.
    void calibrationDescription(bool withCalibrationSymbol)
    {
        description->m_userDialogs.addDialog("widebandCalibration", "Wide-band sensor", 0);
        description->m_userDialogs.addField("widebandCalibration", "Target", "wbo2Target", wxString());
        description->m_userDialogs.addDialog("TPSCalibration", "", 0);
        description->m_userDialogs.addField("TPSCalibration", "Closed", "tpsClosed", wxString());
        description->getSymbolMgr().addSymbol(scalar("wbo2Target", 4));
        description->getSymbolMgr().addSymbol(scalar("tpsClosed", 5));
        if (withCalibrationSymbol)
            description->getSymbolMgr().addSymbol(scalar("wbo2_calibration", 6));
    }

    // As a member it exists before the constructor body writes the first file, and it outlives the
    // windows torn down in the destructor body.
    SettingsDir settings;
    MainFrame* frame = nullptr;
    // Borrowed from the global instance; it dangles once destroyGlobal() has run.
    MTConfigData* description = nullptr;
};
} // namespace

TEST_F(MainFrameCalibrationFramesTest, MissingDialogOrSymbolOpensNothing)
{
    // The order matters: all cases share one description and nothing removes dialogs from it, so
    // the cases without dialogs come first. The third then adds both dialogs but no
    // wbo2_calibration, and the lookup gets past the dialog and stops at the symbol.
    const struct
    {
        bool dialogs;
        int command;
        const char* line;
    } cases[] = {
        {false, MF_WBO2_CALIBRATION, "MainFrame::OnAdvFrame() dialogname not found: widebandCalibration"},
        {false, MF_TPS_CALIBRATION, "MainFrame::OnAdvFrame() dialogname not found: TPSCalibration"},
        {true, MF_WBO2_CALIBRATION, "MainFrame::OnAdvFrame() SYMBOL not found: wbo2_calibration"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.line);
        if (c.dialogs)
            calibrationDescription(false);
        // A fresh capture for each case, so a line logged by an earlier one cannot satisfy this
        // one.
        LogCapture log;
        command(c.command);
        EXPECT_TRUE(log.contains(c.line));
        // Spelled as the success line is logged; with any other spelling this check would pass
        // even if a frame had been made.
        EXPECT_FALSE(log.contains("craeted"));
        EXPECT_TRUE(windows<GaugeCarrierAdvFrame>().empty());
    }
}

TEST_F(MainFrameCalibrationFramesTest, CalibrationFramesShowTheirDialogBesideTheirGauge)
{
    calibrationDescription(true);
    LogCapture log;
    command(MF_WBO2_CALIBRATION);
    EXPECT_TRUE(log.contains("MainFrame::OnAdvFrame() create frame: GaugeCarrierAdvFrame: widebandCalibration"));
    EXPECT_TRUE(log.contains("MainFrame::OnAdvFrame() GaugeCarrierAdvFrame craeted!!!!!!!"));
    std::vector<GaugeCarrierAdvFrame*> frames = windows<GaugeCarrierAdvFrame>();
    ASSERT_EQ(frames.size(), 1u);
    GaugeCarrierAdvFrame* wbo2 = frames[0];
    EXPECT_EQ(wbo2->GetTitle(), "Wide-band sensor");
    EXPECT_EQ(wbo2->GetParent(), frame);
    EXPECT_EQ(wbo2->GetPosition(), wxPoint(10, 10));
    EXPECT_TRUE(wbo2->GetWindowStyle() & wxFRAME_FLOAT_ON_PARENT);
    EXPECT_TRUE(wbo2->IsShown());
    // The cast gives null for any other calibration type, so the assertion below checks the type
    // as well as the presence.
    auto* calibration = dynamic_cast<CalibrationWBO2*>(wbo2->getCalibration());
    ASSERT_NE(calibration, nullptr);
    EXPECT_TRUE(calibration->m_registered) << "it hears the live values";
    ASSERT_NE(calibration->getStaticViewer("wbo2_calibration"), nullptr);
    EXPECT_EQ(calibration->getStaticViewer("wbo2_calibration")->getSymbol().m_name, "wbo2_calibration");

    // Closed and opened again: a new calibration is registered.
    wxWeakRef<wxWindow> alive(wbo2);
    wbo2->Close();
    // Closing destroys the frame later, from the event loop. The weak reference turns null at that
    // point, and wbo2 must not be used after it.
    EXPECT_TRUE(EventPump::until([&] { return !alive; }, 2000));
    command(MF_WBO2_CALIBRATION);
    frames = windows<GaugeCarrierAdvFrame>();
    ASSERT_EQ(frames.size(), 1u);
    ASSERT_NE(frames[0]->getCalibration(), nullptr);
    EXPECT_TRUE(frames[0]->getCalibration()->m_registered);
    frames[0]->Destroy();
    // Destruction of a top-level window is deferred too; without this pause the old frame could
    // still be counted beside the throttle frame.
    EventPump::forMs(20);

    // The throttle frame has no calibration and takes an empty title from its dialog.
    command(MF_TPS_CALIBRATION);
    frames = windows<GaugeCarrierAdvFrame>();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0]->getCalibration(), nullptr);
    EXPECT_EQ(frames[0]->GetTitle(), "");
    // Left open: it goes with the main window, and takes its gauge off the live data before
    // the window's live data goes.
}

TEST_F(MainFrameCalibrationFramesTest, GaugeGroupsEditorOpensOnTheStoresGroups)
{
    TempDir files;
    const wxString gauges = SettingsDir::configDir() + "gauges-1280x1024.db";
    const wxString groups = SettingsDir::configDir() + "k5groups.db";
    // Both databases are filled before the manager opens them. The groups table gets two rows,
    // while the gauges table stays empty, so the groups listed below cannot come from stored
    // gauges.
    sqliteShell(files, groups,
                "CREATE TABLE groups (id INTEGER PRIMARY KEY AUTOINCREMENT, name VARCHAR(64), hotkey VARCHAR(16));"
                "INSERT INTO groups (name, hotkey) VALUES ('Street', ''), ('Race', 'Ctrl+F5');");
    sqliteShell(files, gauges,
                "CREATE TABLE gauges (id INTEGER PRIMARY KEY, name VARCHAR(32), type VARCHAR(32), x INTEGER, y "
                "INTEGER, width INTEGER, height INTEGER, descriptor VARCHAR(32), theme VARCHAR(32), group_id "
                "INTEGER);");
    // The gauges path goes first and the groups path second.
    ASSERT_TRUE(frame->getGaugeGroupManager()->openDatabase(gauges, groups));
    command(MF_GAUGE_GROUPS_EDITOR);
    command(MF_GAUGE_GROUPS_EDITOR);
    const std::vector<GaugeGroupEditor*> editors = windows<GaugeGroupEditor>();
    ASSERT_EQ(editors.size(), 2u) << "each command opens an editor of its own";
    EXPECT_EQ(editors[0]->GetTitle(), "GaugeGroups Editor");
    EXPECT_TRUE(editors[0]->IsShown());
    ASSERT_NE(editors[0]->getGroupList(), nullptr);
    EXPECT_EQ(editors[0]->getGroupList()->GetCount(), 2u);
    // The list starts on the second row inserted, not on the first. Both editors stay open and are
    // destroyed by the fixture.
    EXPECT_EQ(editors[0]->getGroupList()->GetValue(), "Race");
}
