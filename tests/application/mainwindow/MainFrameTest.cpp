/*
 * Runs a real MainFrame against temporary directories and checks how it picks the newest recent
 * log, where its recent-files database lies, its full-screen notice, its error report and its
 * stored options. The fixture prepares directories, configuration and theme before it builds the
 * frame, then records the GUI commands that reach the frame in two vectors. Tests yield to the
 * event loop before they read those vectors, so a queued command has arrived by then.
 */
#include "application/mainwindow/MainFrame.h"

#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "foundation/common/DirHelper.h"
#include "foundation/events/QuorGUICommandEvent.h"
#include "tools/reports/ErrorReportDialog.h"
#include "foundation/sqlite/RecentQuorFiles.h"

#include "support/LogCapture.h"
#include "support/ReportDialogHook.h"
#include "support/StoredEcuPort.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/modalhook.h>
#include <wx/textctrl.h>

#include <wx/app.h>

#include <cstdlib>
#include <ctime>
#include <vector>

namespace
{
class MainFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before DirHelper::init and the frame, so that paths resolved through the variable
        // lead into this test's own directory.
        setenv("QUORDIR_RW", rw.path().utf8_str(), 1);
        DirHelper::init(program.path());
        wxFileName::Mkdir(rw.file("config"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        TempDir::writeText(rw.file("config/k5gui.cfg"), withStoredEcuPort(""));
        wxStringToStringHashMap options;
        options["-play"] = "/data/run.quorlog";
        BitmapCanvasParentBase::initDefaultTheme();
        frame = new MainFrame("QuorTune", wxPoint(50, 50), wxSize(400, 300), options);
        // The lambda does not skip the event, and wxWidgets tries the latest binding first. A
        // command therefore ends here, and the frame's earlier handlers do not act on the made-up
        // paths.
        frame->Bind(wxEVT_QUOR_GUI_COMMAND, [this](QuorGUICommandEvent& e) {
            commands.push_back(e.getCommand());
            paths.push_back(e.getVariant().GetString());
        });
        frame->Show();
    }
    void TearDown() override
    {
        frame->Destroy();
        // Destroy on a top-level window queues the deletion, so the list can be walked while its
        // windows are given up. The Yield afterwards lets the queued work run.
        for (wxWindow* w : wxTopLevelWindows)
            w->Destroy();
        wxTheApp->Yield(true);
        RecentQuorFiles::setDatabaseDir("");
        unsetenv("QUORDIR_RW");
    }

    TempDir rw, program;
    MainFrame* frame = nullptr;
    // Filled in step with paths: commands[i] arrived with the text in paths[i].
    std::vector<int> commands;
    std::vector<wxString> paths;
};
}

TEST_F(MainFrameTest, TheNewestRecentLogIsOpenedThroughACommandToItself)
{
    frame->openLastLogFile();
    wxTheApp->Yield(true);
    EXPECT_TRUE(commands.empty()) << "no recent log yet";

    RecentQuorFiles::updateFile("/data/older.quorlog", true);
    // The table keeps whole seconds.
    const time_t start = time(nullptr);
    // Spins until the clock has left the second in which the first entry was already stored. With
    // start at 100 the loop ends at 101, so the two logs cannot share a stamp and leave "newest"
    // undecided.
    while (time(nullptr) == start)
        wxMilliSleep(20);
    RecentQuorFiles::updateFile("/data/newer.quorlog", true);
    // This is the latest entry of the three, but it is stored with false. The expected path shows
    // that such an entry is passed over even when it is newer than the logs.
    RecentQuorFiles::updateFile("/data/config.quorcfg", false);
    frame->openLastLogFile();
    wxTheApp->Yield(true);
    EXPECT_EQ(commands, (std::vector<int>{MainFrame::kCommandOpenLogFile}));
    EXPECT_EQ(paths, (std::vector<wxString>{"/data/newer.quorlog"}));
}

TEST_F(MainFrameTest, TheRecentFilesLiveInTheConfigurationDirectory)
{
    EXPECT_TRUE(wxFileExists(rw.file("config/recentfiles.db")));
}

TEST_F(MainFrameTest, EnteringFullScreenFirstTellsHowToLeaveIt)
{
    frame->toggleFullScreen();
    EXPECT_TRUE(frame->IsFullScreen());
    wxWindow* notice = nullptr;
    for (wxWindow* w : wxTopLevelWindows)
        if (w->GetLabel() == "Full screen mode active!")
            notice = w;
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->IsShown());
    // Destroyed and flushed here, so that a notice found after the second toggle could only come
    // from leaving full screen.
    notice->Destroy();
    wxTheApp->Yield(true);

    frame->toggleFullScreen();
    EXPECT_FALSE(frame->IsFullScreen());
    for (wxWindow* w : wxTopLevelWindows)
        EXPECT_NE(w->GetLabel(), "Full screen mode active!") << "leaving shows no notice";
}

TEST_F(MainFrameTest, AnErrorReportCarriesTheMessage)
{
    // The report dialog opens with the failure text as its message and is ended at once.
    struct ReportOpened : ReportDialogHook
    {
        void look(ErrorReportDialog& report) override
        {
            // Copied into members because the expectations run after the dialog has ended.
            title = report.GetTitle();
            message = report.getMessageText()->GetValue();
        }
        wxString title;
        wxString message;
    } hook;
    wxVariantHash report;
    report["msg"] = wxVariant("Exception caught.\n\nport gone");
    frame->createErrorReport(0, report);
    EXPECT_EQ(hook.title, "Error reporting");
    EXPECT_EQ(hook.message, "Exception caught.\n\nport gone");
}

TEST_F(MainFrameTest, TheWindowKeepsItsOwnCopyOfTheOptions)
{
    ASSERT_EQ(frame->getOptions().size(), 1u);
    EXPECT_EQ(frame->getOptions().find("-play")->second, "/data/run.quorlog");
    frame->setProgramPath("/opt/quor");
    EXPECT_EQ(frame->getProgramPath(), "/opt/quor");
}
