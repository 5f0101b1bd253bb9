/*
 * Opens the welcome page in a real frame over a program tree in a temporary folder and checks what
 * it lists, posts and paints. A pressed button or a clicked file link posts a command event to
 * CommandRecorder, while the site link goes through the BrowserLauncher hook into the list of
 * opened addresses. Program directory, recent-files store and browser hook are shared by the whole
 * process, so SetUp points them at the fixture and TearDown lets go of them. Files the page should
 * list are prepared before open() builds it. The background tests read pixels from a picture of
 * the screen, because they are about what was really painted.
 */
#include "shell/toolbars/QuorWelcomeScreen.h"

#include "toolkit/bitmapcanvas/bcLinkLabel.h"
#include "toolkit/bitmapcanvas/bcStaticBitmap.h"
#include "toolkit/bitmapcanvas/bcWrapper.h"
#include "foundation/common/DirHelper.h"
#include "foundation/common/QuorVersion.h"
#include "foundation/events/QuorGUICommandEvent.h"
#include "foundation/platform/BrowserLauncher.h"
#include "foundation/sqlite/RecentQuorFiles.h"

#include "support/CanvasDialogSupport.h"
#include "support/EventPump.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/gbsizer.h>
#include <wx/image.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

using CanvasDialogSupport::widgetsOf;

namespace
{
::testing::Environment* const kWelcomeTheme = ::testing::AddGlobalTestEnvironment(new CanvasDialogSupport::DefaultTheme);

// Plain copies of what the event carried, since the event itself does not outlive its handler.
struct Posted
{
    int code;
    int id;
    wxString payload;
    // The variant's type name tells an empty string from a variant without a value, which the text
    // alone would not.
    wxString payloadType;
};

// Stands for the main window: keeps what the page posts.
class CommandRecorder : public wxEvtHandler
{
public:
    CommandRecorder()
    {
        // The handler captures this, so the recorder has to stay at one address while it is bound;
        // as a fixture member it does.
        Bind(wxEVT_QUOR_GUI_COMMAND, [this](QuorGUICommandEvent& e) {
            posted.push_back({e.getCommand(), e.GetId(), e.getVariant().GetString(), e.getVariant().GetType()});
        });
    }
    std::vector<Posted> posted;
};

// A program tree of its own in a temporary folder, with the recent-files store there.
class QuorWelcomeScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        // Removed before DirHelper is set up, so the result does not depend on a variable set on
        // the machine.
        wxUnsetEnv("QUORDIR_RW");
        DirHelper::init(program.path());
        // defaults() asks DirHelper for the path, so this has to come after init.
        wxFileName::Mkdir(defaults(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        wxFileName::Mkdir(program.file("config"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        wxFileName::Mkdir(program.file("fonts"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        // Only the font is copied here. Icons stay absent unless a test calls withBanner, and the
        // header test relies on that.
        wxCopyFile(wxString(TestPaths::programDir()) + "/fonts/arial.ttf", program.file("fonts/arial.ttf"));
        RecentQuorFiles::setDatabaseDir(program.file("config"));
        // Takes the place of the real browser: the address is noted and reported as opened. The
        // hook captures the fixture, so it must not stay set after the test.
        BrowserLauncher::setHook([this](const wxString& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override
    {
        // Null when the test has destroyed its last frame itself, as the recent-lists test does.
        if (frame)
            frame->Destroy();
        // The frame's deletion is deferred; pending work gets its turn here, before the hook and
        // the store are taken away.
        wxTheApp->Yield(true);
        BrowserLauncher::setHook({});
        RecentQuorFiles::setDatabaseDir("");
    }
    // Callers append file names directly, so the path has to end with a separator.
    static wxString defaults() { return DirHelper::getDir(DirHelper::DIR_DEFAULT_FW_CONFIGS, true); }
    // The shipped banner, so the page's header has its real height.
    void withBanner()
    {
        // To be called before open(), because the page takes its header height from the banner it
        // finds.
        const wxString icons = DirHelper::getDir(DirHelper::DIR_ICONS, true);
        wxFileName::Mkdir(icons, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        wxCopyFile(wxString(TestPaths::programDir()) + "/graphics/icons/quortune-banner-black.png",
                   icons + "quortune-banner-black.png");
    }
    // frame and page are overwritten, so a test that opens the page again has to destroy the
    // earlier frame first. The page is a child of the frame and goes with it.
    QuorWelcomeScreen* open(const wxSize& size = wxSize(900, 700))
    {
        frame = new wxFrame(nullptr, wxID_ANY, "welcome", wxPoint(0, 0), size);
        page = new QuorWelcomeScreen(frame, -1);
        page->setCommandTarget(&target);
        frame->Show();
        frame->Layout();
        // Gives the new window time to be shown, laid out and painted before a test looks at it.
        EventPump::forMs(100);
        return page;
    }
    // The parameter hides the fixture's recorder of the same name. Links are found by their full
    // path or address, not by the visible text, which may be shortened; null means no such link.
    bcLinkLabel* linkTo(const wxString& target) const
    {
        for (bcLinkLabel* link : widgetsOf<bcLinkLabel>(page))
            if (link->getLinkInfo().m_link == target)
                return link;
        return nullptr;
    }
    static void click(bcLinkLabel* link)
    {
        // Releasing the button is all the link reacts to, so no press has to come first and no
        // real pointer is moved.
        wxMouseEvent up(wxEVT_LEFT_UP);
        link->ProcessEvent(up);
    }
    // The texts of the labels in one column of the grid, from the top.
    static std::vector<wxString> column(wxGridBagSizer* grid, int col)
    {
        // Keyed by row, so the texts come out from the top whatever order the widgets were added
        // in.
        std::map<int, wxString> rows;
        for (wxSizerItem* item : grid->GetChildren())
        {
            auto* gb = static_cast<wxGBSizerItem*>(item);
            // Spacers have no window, and other windows are no wrappers; both end as a null label
            // and are skipped. Links are labels too, so columns of links can be read the same way.
            auto* wrapper = wxDynamicCast(item->GetWindow(), bcWrapper);
            auto* label = wrapper ? dynamic_cast<bcLabel*>(wrapper->getWidget()) : nullptr;
            if (label && gb->GetPos().GetCol() == col)
                rows[gb->GetPos().GetRow()] = label->getText(0);
        }
        std::vector<wxString> texts;
        for (const auto& row : rows)
            texts.push_back(row.second);
        return texts;
    }

    TempDir program;
    CommandRecorder target;
    std::vector<wxString> opened;
    wxFrame* frame = nullptr;
    QuorWelcomeScreen* page = nullptr;
};
}

TEST_F(QuorWelcomeScreenTest, ButtonsPostTheirCommandWithIdZeroAndAnEmptyText)
{
    open();
    const std::map<wxString, int> codes = {{"Open log", 1},      {"Open config", 2}, {"Adv. open", 3},
                                           {"To new window", 4}, {"ECU", 5},         {"GPS", 6}};
    // Comparing the counts makes an additional button fail as well, not just a missing one.
    ASSERT_EQ(CanvasDialogSupport::buttonsOf(page).size(), codes.size());
    for (const auto& button : codes)
    {
        SCOPED_TRACE(button.first);
        target.posted.clear();
        CanvasDialogSupport::pressLabelled(page, button.first);
        // Waits for the first event only; its result is not used because the count below reports
        // both none and too many.
        EventPump::until([&] { return !target.posted.empty(); }, 2000);
        ASSERT_EQ(target.posted.size(), 1u);
        EXPECT_EQ(target.posted[0].code, button.second);
        EXPECT_EQ(target.posted[0].id, 0);
        EXPECT_EQ(target.posted[0].payload, "");
        EXPECT_EQ(target.posted[0].payloadType, "string");
    }
}

TEST_F(QuorWelcomeScreenTest, FileLinksPostTheirPathByTheExactExtension)
{
    // None of the four files is written here: the links have to work from the stored path alone.
    const wxString log = program.file("logs/run.quorlog");
    const wxString config = program.file("cfg/base.quorcfg");
    // The same extension as the config file but in capitals. It gets a link like the others, yet a
    // click on it posts nothing.
    const wxString capitals = program.file("cfg/OLD.QUORCFG");
    // Never there: the main window's open tells the user.
    const wxString vanished = program.file("gone/lost.quorlog");
    RecentQuorFiles::updateFile(log, true);
    RecentQuorFiles::updateFile(vanished, true);
    RecentQuorFiles::updateFile(config, false);
    RecentQuorFiles::updateFile(capitals, false);
    open();
    const struct
    {
        wxString path;
        int code; // 0: nothing posted
    } rows[] = {{log, 8}, {vanished, 8}, {config, 7}, {capitals, 0}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.path.ToStdString());
        bcLinkLabel* link = linkTo(row.path);
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->getLinkInfo().m_toolTip, row.path);
        target.posted.clear();
        click(link);
        // A fixed wait and not a wait for an event, since one of the rows must show that nothing
        // arrives.
        EventPump::forMs(100);
        if (row.code == 0)
        {
            EXPECT_TRUE(target.posted.empty());
            continue;
        }
        ASSERT_EQ(target.posted.size(), 1u);
        EXPECT_EQ(target.posted[0].code, row.code);
        EXPECT_EQ(target.posted[0].id, 0);
        EXPECT_EQ(target.posted[0].payload, row.path);
    }
    // A path must not fall through to the browser, not even the one whose extension is not
    // recognised.
    EXPECT_TRUE(opened.empty()) << "a file went to the browser";

    // Without a target the same clicks go nowhere.
    page->setCommandTarget(nullptr);
    // Emptied first, so that an entry left from the last row cannot be taken for a new one.
    target.posted.clear();
    click(linkTo(log));
    CanvasDialogSupport::pressLabelled(page, "Open log");
    EventPump::forMs(100);
    EXPECT_TRUE(target.posted.empty());
}

TEST_F(QuorWelcomeScreenTest, TheSiteLinkOpensTheBrowserAndPostsNothing)
{
    open();
    const wxString address = QuorVersion::kSiteAddress;
    EXPECT_TRUE(address.StartsWith("https://")) << address;
    bcLinkLabel* site = linkTo(address);
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(site->getText(0), wxString("Official website: ") + QuorVersion::kSiteDomain);
    EXPECT_EQ(site->getLinkInfo().m_toolTip, "Open with default browser");
    click(site);
    EventPump::forMs(100);
    // Exactly one entry: the address arrives unchanged and a single click opens it once.
    EXPECT_EQ(opened, std::vector<wxString>{address});
    EXPECT_TRUE(target.posted.empty());
}

TEST_F(QuorWelcomeScreenTest, RecentListsShowAtMostTheFiveNewestUnderTheirTitles)
{
    const struct
    {
        int logs;
        int configs;
    } rows[] = {{0, 0}, {3, 1}, {7, 5}};
    // No files at all, fewer than five, and more than five logs beside exactly five configs, the
    // most a list shows.
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.logs);
        for (int i = 0; i < row.logs; ++i)
            RecentQuorFiles::updateFile(program.file(wxString::Format("log%d.quorlog", i)), true);
        for (int i = 0; i < row.configs; ++i)
            RecentQuorFiles::updateFile(program.file(wxString::Format("cfg%d.quorcfg", i)), false);
        open();
        std::vector<wxString> logs = {"Recent log files"};
        // The file stored last is the newest. With 7 logs the loop runs from 6 down to 2, so log1
        // and log0 have dropped out.
        for (int i = row.logs - 1; i >= 0 && i >= row.logs - 5; --i)
            logs.push_back(wxString::Format("log%d.quorlog", i));
        std::vector<wxString> configs = {"Recent config files"};
        for (int i = row.configs - 1; i >= 0; --i)
            configs.push_back(wxString::Format("cfg%d.quorcfg", i));
        // Titles stand in columns 0 and 2, the links that belong to them in columns 1 and 3.
        const std::vector<wxString> logColumn = column(page->getRecentGrid(), 0);
        ASSERT_FALSE(logColumn.empty());
        EXPECT_EQ(logColumn.front(), "Recent log files");
        std::vector<wxString> shownLogs = {logColumn.front()};
        for (const wxString& link : column(page->getRecentGrid(), 1))
            shownLogs.push_back(link);
        EXPECT_EQ(shownLogs, logs);
        std::vector<wxString> shownConfigs = {column(page->getRecentGrid(), 2).front()};
        for (const wxString& link : column(page->getRecentGrid(), 3))
            shownConfigs.push_back(link);
        EXPECT_EQ(shownConfigs, configs);
        // The page goes first, then the store is let go, then its file is removed. The next row
        // starts with an empty list and its counts hold.
        frame->Destroy();
        // TearDown destroys the frame only when this is not null, so a stale pointer would be
        // destroyed twice.
        frame = nullptr;
        wxTheApp->Yield(true);
        RecentQuorFiles::setDatabaseDir("");
        wxRemoveFile(program.file("config/recentfiles.db"));
        RecentQuorFiles::setDatabaseDir(program.file("config"));
    }
}

TEST_F(QuorWelcomeScreenTest, DefaultFilesAreListedByTheirPatternsInDescendingOrder)
{
    // 88 letters and the 8 characters of the extension make a name of 96. Shown are its first and
    // last 46 with three dots between them, 95 in all.
    const wxString longName = wxString('a', 96 - 8) + ".quorlog";
    for (const wxString& name :
         {wxString("config_1.2.3.quorcfg"), wxString("config_1.2.34.quorcfg"), wxString("old_config_1.2.34.quorcfg"),
          wxString("orbel_1.2.3.quorcfg"), wxString("demo.QUORLOG"), wxString("config_1.1.87.quorcfg"),
          wxString("config_1.1.100.quorcfg"), wxString("k5-1.4.0-example.quorlog"), longName})
        TempDir::writeText(defaults() + name, "x");
    // A folder whose name fits the pattern must not be listed as a file.
    wxMkdir(defaults() + "sub.quorlog");
    open();
    wxGridBagSizer* grid = page->getExampleGrid();
    EXPECT_EQ(column(grid, 0), (std::vector<wxString>{"Example data log files"}));
    EXPECT_EQ(column(grid, 2), (std::vector<wxString>{"Default K5 config files"}));
    EXPECT_EQ(column(grid, 4), (std::vector<wxString>{"Default orbel config files"}));
    const wxString shortened = longName.Left(46) + "..." + longName.Right(46);
    // "k5" sorts above the name made of "a" in descending order. demo.QUORLOG is missing because
    // the extension has to match in case.
    EXPECT_EQ(column(grid, 1), (std::vector<wxString>{"k5-1.4.0-example.quorlog", shortened}));
    // The order is that of text, not of version numbers: 1.1.87 stands before 1.1.100 because 8 is
    // greater than 1. config_1.2.3 with its single last digit is left out, while old_config_1.2.34
    // shows that text may stand before "config".
    EXPECT_EQ(column(grid, 3), (std::vector<wxString>{"old_config_1.2.34.quorcfg", "config_1.2.34.quorcfg",
                                                      "config_1.1.87.quorcfg", "config_1.1.100.quorcfg"}));
    EXPECT_EQ(column(grid, 5), (std::vector<wxString>{"orbel_1.2.3.quorcfg"}));
    // Shortening touches the visible text only; the link and its tool tip keep the full path.
    bcLinkLabel* link = linkTo(defaults() + longName);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->getLinkInfo().m_toolTip, defaults() + longName);
    EXPECT_EQ(column(page->getRecentGrid(), 0), (std::vector<wxString>{"Recent log files"}));
    EXPECT_EQ(column(page->getRecentGrid(), 2), (std::vector<wxString>{"Recent config files"}));
}

namespace
{
// The screen as the X server shows it; an invalid image when it cannot be taken.
wxImage screenShot(const wxString& folder)
{
    const wxString path = folder + "/screen.png";
    // Takes the whole root window with ImageMagick's import, which needs an X display. The time
    // limit keeps a hanging capture from blocking the run, and the picture file is overwritten
    // each time.
    const std::string command = "timeout 20 import -window root '" + path.ToStdString() + "' 2>/dev/null";
    // A missing tool, a failed capture and the time limit all end with a status other than 0, and
    // so with an invalid image.
    if (std::system(command.c_str()) != 0)
        return wxImage();
    return wxImage(path, wxBITMAP_TYPE_PNG);
}

wxColour pixelAt(const wxImage& shot, const wxPoint& p)
{
    // Does not check the point, so callers first have to make sure it lies inside the picture.
    return wxColour(shot.GetRed(p.x, p.y), shot.GetGreen(p.x, p.y), shot.GetBlue(p.x, p.y));
}

// All three channels must be close to the same value, so a tinted colour fails too. Grey 42 with
// tolerance 3 accepts 39 to 45.
bool near(const wxColour& colour, int grey, int tolerance)
{
    return std::abs(colour.Red() - grey) <= tolerance && std::abs(colour.Green() - grey) <= tolerance &&
           std::abs(colour.Blue() - grey) <= tolerance;
}
}

TEST_F(QuorWelcomeScreenTest, TheVersionLineAndTheHeaderFollowTheBuildAndTheBanner)
{
    open();
    // Without the banner the stock picture stands in, 16 pixels high.
    EXPECT_EQ(page->getHeaderHeight(), 16 + 5);
    const std::vector<wxString> texts = CanvasDialogSupport::textsOf(page);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "QUOR Tuning application, version: 0.20.46 (2011.05.27)"), texts.end());
    // Taken down before the banner is copied, because the page has to be built anew to pick it up.
    frame->Destroy();
    frame = nullptr;
    withBanner();
    open();
    const wxImage banner(wxString(TestPaths::programDir()) + "/graphics/icons/quortune-banner-black.png");
    ASSERT_TRUE(banner.IsOk());
    // The same 5 pixels are added as with the stock picture, so the header follows whichever
    // picture is in use.
    EXPECT_EQ(page->getHeaderHeight(), banner.GetHeight() + 5);
}

TEST_F(QuorWelcomeScreenTest, TheBackgroundIsADarkStripALineAndAGradientAtEverySize)
{
    withBanner();
    open(wxSize(700, 560));
    // Read once for both sizes: the strip's height depends on the banner and not on the window.
    const int header = page->getHeaderHeight();
    for (const wxSize size : {wxSize(700, 560), wxSize(820, 760)})
    {
        SCOPED_TRACE(size.GetHeight());
        frame->SetSize(size);
        frame->Layout();
        page->Refresh(false);
        page->Update();
        // The new size is painted when the toolkit gets to it: a slow build or a loaded
        // machine needs longer. The line under the strip stands at the same height at
        // either size, so only the bottom of the new size tells that it has been painted.
        const wxPoint origin = page->ClientToScreen(wxPoint(0, 0));
        const auto paintedAtThisSize = [&](const wxImage& image) {
            const int bottom = page->GetClientSize().GetHeight() - 1;
            const wxPoint line(origin.x + 4, origin.y + header + 1);
            const wxPoint last(origin.x + 4, origin.y + bottom);
            // The order of the conditions matters: pixels are read only once the picture is valid
            // and both points are known to lie inside it.
            return image.IsOk() && wxRect(image.GetSize()).Contains(line) && wxRect(image.GetSize()).Contains(last) &&
                   near(pixelAt(image, line), 42, 3) && near(pixelAt(image, last), 250, 4);
        };
        wxImage shot;
        // Up to 60 tries with 300 ms between them, at least 18 seconds before giving up. The loop
        // ends at the first picture that shows the new size.
        for (int attempt = 0; attempt < 60; ++attempt)
        {
            EventPump::forMs(300);
            shot = screenShot(program.path());
            if (paintedAtThisSize(shot))
                break;
        }
        ASSERT_TRUE(shot.IsOk()) << "no screen shot";
        const int height = page->GetClientSize().GetHeight();
        // Up to 80 pixels are allowed for the window's frame and title, so a window 560 high needs
        // a page of at least 480.
        ASSERT_GE(height, size.GetHeight() - 80) << "the page did not follow its window";
        // The whole page must be on the screen, or the pixel reads below would fall outside the
        // picture.
        ASSERT_TRUE(wxRect(shot.GetSize()).Contains(wxRect(origin, page->GetClientSize())));
        // Near the left edge, where no widget stands, inside the toolkit's sunken border.
        const int x = origin.x + 4;
        // Starts below the border and stops short of the line; the tolerance of 0 demands pure
        // black in between.
        for (int y = 2; y < header - 1; ++y)
            ASSERT_TRUE(near(pixelAt(shot, wxPoint(x, origin.y + y)), 0, 0))
                << "strip row " << y << " at " << origin.x << "," << origin.y << ": " << pixelAt(shot, wxPoint(x, origin.y + y)).GetAsString().ToStdString();
        for (int y : {header + 1, header + 2})
            EXPECT_TRUE(near(pixelAt(shot, wxPoint(x, origin.y + y)), 42, 3)) << "line row " << y;
        // The gradient starts near 170 here and reaches about 250 in the last row.
        EXPECT_TRUE(near(pixelAt(shot, wxPoint(x, origin.y + header + 5)), 170, 8));
        EXPECT_TRUE(near(pixelAt(shot, wxPoint(x, origin.y + height - 1)), 250, 4));
        // The background reaches the right edge, whatever the width, not a slice short of it;
        // as at the left, clear of the corner the toolkit draws.
        const int right = origin.x + page->GetClientSize().GetWidth() - 5;
        for (int y : {header + 1, header + 2})
            EXPECT_TRUE(near(pixelAt(shot, wxPoint(right, origin.y + y)), 42, 3)) << "line row " << y << " at the right";
        EXPECT_TRUE(near(pixelAt(shot, wxPoint(right, origin.y + height - 1)), 250, 4)) << "gradient at the right";
        int previous = 0;
        for (int y = header + 5; y < height; ++y)
        {
            const int grey = pixelAt(shot, wxPoint(x, origin.y + y)).Red();
            // Equal neighbours are allowed: about 80 shades spread over several hundred rows have
            // to repeat.
            ASSERT_GE(grey, previous) << "the gradient darkens downwards at row " << y;
            previous = grey;
        }
    }
}

// A window laid out anew passes through sizes nobody sees (its bars taken down, then put
// back): the background is drawn for the size a paint shows, not at every step.
TEST_F(QuorWelcomeScreenTest, TheBackgroundIsDrawnForTheSizePaintedNotForEveryLayout)
{
    open(wxSize(700, 560));
    // A slice as tall as the whole page, its border too, laid across the page's width.
    const auto drawnForPage = [&] {
        // True only when a background exists, it was drawn for the present client size, and its
        // bitmap is as tall as the page with its border.
        return page->getBackground() != nullptr && page->getBackgroundSize() == page->GetClientSize() &&
               page->getBackground()->GetHeight() == page->GetSize().GetHeight();
    };
    ASSERT_TRUE(EventPump::until(drawnForPage, 5000));
    EXPECT_EQ(page->getBackground()->GetWidth(), QuorWelcomeScreen::kBackgroundStripWidth);
    const wxSize drawn = page->getBackgroundSize();
    // No event loop runs between these steps, so the sizes change without a paint in between.
    for (const wxSize size : {wxSize(700, 600), wxSize(720, 640), wxSize(820, 760)})
    {
        frame->SetSize(size);
        frame->Layout();
    }
    // Makes sure the layout really moved on; otherwise the unchanged background below would prove
    // nothing.
    ASSERT_NE(page->GetClientSize(), drawn);
    EXPECT_EQ(page->getBackgroundSize(), drawn) << "drawn for a size no paint showed";
    EXPECT_TRUE(EventPump::until(drawnForPage, 5000)) << "the size painted has its own background";
}

TEST_F(QuorWelcomeScreenTest, ARecentFilesStoreThatCannotBeOpenedLeavesBothListsEmpty)
{
    // A folder where the store's file should be: opening it throws.
    const wxString dir = program.file("blocked");
    wxFileName::Mkdir(dir + "/recentfiles.db", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    // Setting the directory may itself throw on the blocked store. That is accepted here, since
    // the assertion below checks that reading the list fails.
    try
    {
        RecentQuorFiles::setDatabaseDir(dir);
    }
    catch (...)
    {
    }
    ASSERT_ANY_THROW(RecentQuorFiles::getList(true, 4));
    // The page reads the same store while it is built, so it has to absorb the exception; the
    // titles stay and only the links are absent.
    open();
    EXPECT_EQ(column(page->getRecentGrid(), 0), (std::vector<wxString>{"Recent log files"}));
    EXPECT_EQ(column(page->getRecentGrid(), 2), (std::vector<wxString>{"Recent config files"}));
    EXPECT_TRUE(column(page->getRecentGrid(), 1).empty());
    EXPECT_TRUE(column(page->getRecentGrid(), 3).empty());
}
