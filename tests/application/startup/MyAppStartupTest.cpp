/*
 * Checks what the program's start-up has left behind: the log it wrote, the main window, the
 * registered services, the paths, the help books and the splash. The tests look at the one running
 * program instead of starting it, so they share its state. Expected paths are built from the
 * writable root and the program's own directory. The last test shows the splash a second time,
 * compares a capture of its X window with the banner image and removes it again.
 */
#include "application/startup/MyApp.h"

#include "AppTestSupport.h"

#include "toolkit/bitmapcanvas/bcThemeTables.h"
#include "foundation/common/BitmapTypeNames.h"
#include "foundation/common/DirHelper.h"
#include "foundation/common/LoggerHelper.h"
#include "foundation/common/QuorContext.h"
#include "foundation/common/QuorContextHelper.h"
#include "foundation/common/QuorMessageHashClass.h"
#include "foundation/config/ConfigFile.h"
#include "viewers/gauges/CustomValueGauge.h"
#include "shell/gui/HelpHelper.h"
#include "shell/gui/IconHelper.h"
#include "shell/gui/WorkingDirDb.h"
#include "application/mainwindow/MainFrame.h"
#include "tools/projectfiles/ProjectManager.h"
#include "viewers/widgets/MultiGaugeDescEditorLauncher.h"

#include "support/TempDir.h"
#include "support/TextLines.h"
#include "support/XWindowOf.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>
#include <wx/image.h>
#include <wx/stdpaths.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

using AppTestSupport::writableRoot;

namespace
{
wxString programDir()
{
    return wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath();
}

// Gives an empty list unless there is exactly one log file, so a missing log and a second one both
// stop the test that needs the lines.
std::vector<std::string> logLines()
{
    wxArrayString files;
    wxDir::GetAllFiles(writableRoot() + "/logs", &files, "filelog-*.log", wxDIR_FILES);
    if (files.size() != 1)
        return {};
    return textLines(TempDir::readText(files[0]));
}

// Index of the first line at or after from that contains the text; -1 when none does.
int lineWith(const std::vector<std::string>& lines, const std::string& text, int from = 0)
{
    // A negative start turns into a huge index here, so the loop does not run and the answer is
    // -1. After a step that was not found, the later ones are therefore reported as missing too.
    for (size_t i = static_cast<size_t>(from); i < lines.size(); ++i)
        if (lines[i].find(text) != std::string::npos)
            return static_cast<int>(i);
    return -1;
}
}

TEST(MyAppStartupTest, TheLoggedStepsFollowTheStartUpOrder)
{
    const std::vector<std::string> lines = logLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_NE(lines[0].find("Logger::initLog() Finished! - "), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("QuorTune 0.20.46 (2011.05.27)"), std::string::npos) << lines[1];
    const char* const order[] = {"ConfigMgrMainGui::load START 10", "QuorMessageHashHelper 1",
                                 "MyApp::OnInit() after ProjectHelper::Init()"};
    int at = 1;
    for (const char* step : order)
    {
        const int next = lineWith(lines, step, at);
        // The search starts on the line of the step before, so a hit there gives next == at and
        // fails: each step needs a line of its own, further down.
        EXPECT_GT(next, at) << step;
        at = next;
    }
    // The help books of the program tree opened.
    EXPECT_EQ(lineWith(lines, "Cannot open HTML help book"), -1);
}

TEST(MyAppStartupTest, TheMainWindowShowsTheStoredSizeAtTheClampedPosition)
{
    MainFrame* frame = wxGetApp().getMainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetTitle(), "QuorTune");
    EXPECT_TRUE(frame->IsShown());
    EXPECT_FALSE(frame->IsMaximized());
    EXPECT_FALSE(frame->IsFullScreen());
    EXPECT_EQ(frame->GetPosition(), wxPoint(50, 50));
    EXPECT_EQ(frame->GetSize(), wxSize(640, 480));
    EXPECT_EQ(frame->getProgramPath(), programDir());
}

TEST(MyAppStartupTest, OnlyTheFirstSwitchOfTheCommandLineReachesTheMainWindow)
{
    const wxStringToStringHashMap& options = wxGetApp().getMainFrame()->getOptions();
    ASSERT_EQ(options.size(), 1u);
    const auto play = options.find("-play");
    ASSERT_TRUE(play != options.end());
    EXPECT_EQ(play->second, "/data/run.quorlog");
}

TEST(MyAppStartupTest, TheEarlyStepsLeftTheirServicesInPlace)
{
    ASSERT_NE(QuorContext::getInstance(), nullptr);
    auto* catalogue = dynamic_cast<QuorMessageHashClass*>(QuorContextHelper::getObject("QuorMessageHashClass"));
    ASSERT_NE(catalogue, nullptr);
    EXPECT_FALSE(catalogue->empty());
    EXPECT_EQ(getThemeString(BC_THEME_FONT_FILE), "arial.ttf");
    EXPECT_EQ(getThemeDouble(BC_THEME_FONT_SIZE), 12.0);
    for (wxBitmapType type : {wxBITMAP_TYPE_PNG, wxBITMAP_TYPE_JPEG, wxBITMAP_TYPE_GIF})
        EXPECT_NE(wxImage::FindHandler(type), nullptr) << type;
    EXPECT_EQ(getBitmapTypeByName("wxBITMAP_TYPE_PNG"), wxBITMAP_TYPE_PNG);
    EXPECT_TRUE(wxFileExists(IconHelper::getIconPath(IconHelper::ICON_SET_GRAVEN_BLACK, IconHelper::ICON_HOME, 16)));
    // A null locale only asks for the current setting. With "C" the decimal sign is a point, so
    // 2.5 is not written as 2,5.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    EXPECT_EQ(wxString::Format("%.1f", 2.5), "2.5");
    // The custom value gauges can open their settings dialog.
    EXPECT_TRUE(CustomValueGauge::hasSettingsRunner());
    // So can the columns and differential gauges their profile editor.
    EXPECT_TRUE(MultiGaugeDescEditorLauncher::isInstalled());
}

TEST(MyAppStartupTest, DirectoriesDatabasesAndSettingsFilesPointAtTheirPlaces)
{
    EXPECT_EQ(DirHelper::getDir(DirHelper::DIR_CONFIG), writableRoot() + "/config");
    EXPECT_TRUE(wxDirExists(DirHelper::getDir(DirHelper::DIR_LOGS)));
    EXPECT_EQ(DirHelper::getDir(DirHelper::DIR_HELP), programDir() + "/help");
    EXPECT_EQ(WorkingDirDb::getDatabaseDir(), DirHelper::getDir(DirHelper::DIR_CONFIG, true));
    ASSERT_NE(getConfigFile(0), nullptr);
    EXPECT_EQ(getConfigFile(0)->getFilePath(), writableRoot() + "/config/k5gui.cfg");
    EXPECT_EQ(getConfigFile(1)->getFilePath(), writableRoot() + "/config/gui.cfg");
    EXPECT_EQ(wxGetCwd(), programDir());
    EXPECT_NE(g_projectManager, nullptr);
}

TEST(MyAppStartupTest, HelpBooksOpenFromTheProgramTree)
{
    EXPECT_TRUE(HelpHelper::displayHelp("serial port"));
    // Its pages are read as pages, without the desktop's type database: what the help shows
    // carries none of their mark-up.
    wxString shown;
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* frame = wxDynamicCast(w, wxHtmlHelpFrame); frame && frame->GetHelpWindow() &&
                                                               frame->GetHelpWindow()->GetHtmlWindow())
            shown = frame->GetHelpWindow()->GetHtmlWindow()->ToText();
    // Without this check an empty text would pass the two searches for mark-up below, although no
    // help page had been read.
    EXPECT_FALSE(shown.Strip(wxString::both).empty());
    EXPECT_EQ(shown.Find("</"), wxNOT_FOUND) << shown;
    EXPECT_EQ(shown.Find("<p"), wxNOT_FOUND) << shown;
    for (wxWindow* w : wxTopLevelWindows)
        if (wxDynamicCast(w, wxHtmlHelpFrame))
            w->Close(true);
    AppTestSupport::pump(100);
}

TEST(MyAppStartupTest, TheSplashIsGoneOnceTheMainWindowIsUp)
{
    // Shaped start-up gauge frames are untitled and off the task bar too; the splash is the
    // borderless one on its dark margin.
    for (wxWindow* w : wxTopLevelWindows)
        EXPECT_FALSE(w->HasFlag(wxFRAME_NO_TASKBAR) && w->HasFlag(wxBORDER_NONE) && w->GetLabel().empty() &&
                     w->GetBackgroundColour() == wxColour(42, 42, 42))
            << "splash still there: " << w->GetClassInfo()->GetClassName();
}

TEST(MyAppStartupTest, TheSplashIsTheBannerInADarkTwoPixelMargin)
{
    // This splash is separate from the one of the start-up; it is destroyed at the end, as it
    // would otherwise match the search for a leftover splash.
    wxGetApp().showSplash();
    wxFrame* splash = nullptr;
    // There is no break, so the last match counts. wx appends new windows to this list, which
    // makes that the splash just shown. The colour is left out of the search and checked on its
    // own below.
    for (wxWindow* w : wxTopLevelWindows)
        if (w->HasFlag(wxFRAME_NO_TASKBAR) && w->HasFlag(wxBORDER_NONE) && w->GetLabel().empty())
            splash = wxDynamicCast(w, wxFrame);
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->IsShown());
    EXPECT_EQ(splash->GetBackgroundColour(), wxColour(42, 42, 42));
    const wxImage banner(DirHelper::getDir(DirHelper::DIR_ICONS, true) + "quortune-banner-black-starting.png");
    ASSERT_TRUE(banner.IsOk());
    ASSERT_EQ(splash->GetChildren().size(), 1u);
    EXPECT_EQ(splash->GetChildren().front()->GetSize(), banner.GetSize());
    // Two pixels on each side add 4 to both dimensions: a 300 x 100 banner needs a client area of
    // 304 x 104.
    EXPECT_EQ(splash->GetClientSize(), banner.GetSize() + wxSize(4, 4));
    const wxRect screen(wxPoint(0, 0), wxGetDisplaySize());
    const wxRect placed = splash->GetScreenRect();
    // Centred means equal gaps on both sides, with 2 pixels of tolerance. GetRight() is the last
    // pixel inside for both rectangles, so the offset cancels: 304 pixels at x = 348 on a screen
    // 1000 wide end at 651, leaving 999 - 651 = 348.
    EXPECT_NEAR(placed.GetLeft() - screen.GetLeft(), screen.GetRight() - placed.GetRight(), 2);
    EXPECT_NEAR(placed.GetTop() - screen.GetTop(), screen.GetBottom() - placed.GetBottom(), 2);

    // As the X server shows it: the banner inside a 2-pixel margin of (42, 42, 42), and no
    // task-bar entry.
    AppTestSupport::pump(300);
    // By its X window: the splash has no title to find it by.
    const unsigned long id = xWindowOf(splash);
    ASSERT_NE(id, 0u);
    TempDir scratch;
    const wxString shotPath = scratch.file("splash.png");
    // A capture that hangs is ended after 20 seconds with a non-zero status, so the test fails
    // instead of blocking the run.
    ASSERT_EQ(std::system(("timeout 20 import -window " + std::to_string(id) + " '" + shotPath.ToStdString() + "'").c_str()), 0);
    const wxImage shot(shotPath, wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(shot.IsOk());
    // The pixel loops below rely on this size: they read the capture at banner coordinates plus 2,
    // which would run past the edge of a smaller one.
    ASSERT_EQ(shot.GetSize(), banner.GetSize() + wxSize(4, 4));
    const auto isMargin = [&](int x, int y) {
        return shot.GetRed(x, y) == 42 && shot.GetGreen(x, y) == 42 && shot.GetBlue(x, y) == 42;
    };
    for (int x = 0; x < shot.GetWidth(); x += 7)
        for (int y : {0, 1, shot.GetHeight() - 2, shot.GetHeight() - 1})
            EXPECT_TRUE(isMargin(x, y)) << x << "," << y;
    for (int y = 0; y < shot.GetHeight(); y += 7)
        for (int x : {0, 1, shot.GetWidth() - 2, shot.GetWidth() - 1})
            EXPECT_TRUE(isMargin(x, y)) << x << "," << y;
    // The banner's pixel (0, 0) lies at (2, 2) in the capture. Red alone is compared, and
    // differences up to 24 are let pass; the limit is a fiftieth of the pixels, so for 300 x 100
    // fewer than 600 may differ.
    long differing = 0;
    for (int y = 0; y < banner.GetHeight(); ++y)
        for (int x = 0; x < banner.GetWidth(); ++x)
            differing += std::abs(shot.GetRed(x + 2, y + 2) - banner.GetRed(x, y)) > 24 ? 1 : 0;
    EXPECT_LT(differing, banner.GetWidth() * banner.GetHeight() / 50) << "the banner is not in the margin";
    FILE* xprop = popen(("timeout 20 xprop -id " + std::to_string(id) + " _NET_WM_STATE").c_str(), "r");
    ASSERT_NE(xprop, nullptr);
    char line[512] = {0};
    // Without a line of output the string stays empty, and the search below then fails the test.
    const std::string state = std::fgets(line, sizeof line, xprop) ? line : "";
    pclose(xprop);
    EXPECT_NE(state.find("_NET_WM_STATE_SKIP_TASKBAR"), std::string::npos) << state;
    splash->Destroy();
    AppTestSupport::pump(50);
}
