/*
 * Drives the help windows inside a running wx application: placement is checked on plain
 * rectangles, while other tests open real frames and read back what they show. The main fixture
 * points the directory helper at the program tree, adds the books once, and clears the top-level
 * windows after each test. A second fixture builds a small tree of its own to check which targets
 * become a viewable URL, and the last group loads pages into web views. Page loading and frame
 * deletion finish in the event loop, so the tests poll for results instead of checking at once.
 */
#include "shell/gui/HelpHelper.h"

#include "foundation/common/DirHelper.h"
#include "shell/gui/ECUConfigPanel.h"
#include "support/HelpWindowFinders.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/frame.h>
#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>
#include <wx/notebook.h>
#include <wx/regex.h>
#include <wx/webview.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <set>
#include <thread>
#include <vector>
#include <unistd.h>

namespace
{
// Runs the event loop until the condition holds or the time is up.
bool waitFor(const std::function<bool()>& condition, int ms = 10000)
{
    // The steady clock does not jump when the system time is changed.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // The condition is tested before the time, so one that became true during the last sleep still
    // counts as met.
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        // Yield handles the queued events, and true keeps a nested call quiet. The idle pass after
        // it is where wx deletes windows that Destroy() has only scheduled, so waits for a closed
        // frame to disappear depend on both calls.
        wxTheApp->Yield(true);
        wxTheApp->ProcessIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

wxFrame* childFrameWithTitle(wxWindow* owner, const wxString& title)
{
    // A closed frame stays among its owner's children until it is really deleted. Skipping the
    // scheduled ones keeps a caller from taking the old frame for a new one with the same title.
    for (wxWindow* child : owner->GetChildren())
        if (child->GetLabel() == title && !wxTheApp->IsScheduledForDestruction(child))
            return wxDynamicCast(child, wxFrame);
    return nullptr;
}

wxString pageTitleIn(wxWindow* frame)
{
    // Looks at direct children only and needs a real frame, since the pointer is used at once. A
    // frame without a help window gives an empty title.
    for (wxWindow* child : frame->GetChildren())
        if (auto* help = wxDynamicCast(child, wxHtmlHelpWindow))
            return help->GetHtmlWindow()->GetOpenedPageTitle();
    return wxString();
}

wxWebView* webViewIn(wxWindow* frame)
{
    return firstChildOf<wxWebView>(frame);
}

// The text the page shows. Read by script: the packaged webview's page-text call needs a
// browser extension that its package does not install where it looks.
wxString pageText(wxWebView* view)
{
    wxString text;
    // A view that is still loading, or a script that fails, gives an empty text. Callers that poll
    // for a phrase take that as "not yet" and ask again.
    if (view->IsBusy() || !view->RunScript("document.body ? document.body.innerText : ''", &text))
        return wxString();
    return text;
}

wxString helpDir(unsigned id)
{
    return DirHelper::getDir(id, true);
}

// The shipped tree as the program lays it out; the writable part in a temporary directory.
class HelpHelperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The last argument replaces a value that is already in the environment.
        setenv("QUORDIR_RW", m_rw.path().utf8_str(), 1);
        // Repeated for every test, because m_rw is a new directory each time, while the books
        // below are added just once.
        DirHelper::init(TestPaths::programDir());
        // The books the program adds at start-up, once per process.
        static const bool added = [] {
            const wxString help = helpDir(DirHelper::DIR_HELP);
            bool ok = HelpHelper::addEmbeddedBook(help + "quortune.hhp");
            // The call stands before "&& ok" so that each book is tried even when an earlier one
            // failed.
            ok = HelpHelper::addEmbeddedBook(help + "dialogs/dialogs.hhp") && ok;
            ok = HelpHelper::addBook(help + "../help2/quortune.hhp") && ok;
            return ok;
        }();
        // The result is kept for the whole process: if a book could not be added the first time,
        // every later test of this fixture stops here too.
        ASSERT_TRUE(added);
    }

    void TearDown() override
    {
        // Destroying a frame only schedules its deletion, so the list does not shrink while the
        // loop walks it.
        for (wxWindow* window : wxTopLevelWindows)
            window->Destroy();
        // The scheduled deletions are carried out here, so that the next test does not find frames
        // of this one.
        waitFor([] { return wxTopLevelWindows.empty(); });
        unsetenv("QUORDIR_RW");
    }

    wxFrame* makeOwner(const wxString& title, const wxRect& rect)
    {
        // The frame has no parent, so it is in wxTopLevelWindows and TearDown removes it; tests
        // need not delete it.
        auto* owner = new wxFrame(nullptr, wxID_ANY, title, rect.GetPosition(), rect.GetSize());
        owner->Show();
        return owner;
    }

    // As a member it is built before SetUp and destroyed after TearDown, so its path outlives the
    // frames of the test.
    TempDir m_rw;
};

struct RectCase
{
    wxRect owner;
    wxSize display;
    wxRect expected;
};

// The expected width is the larger of the owner's width and a third of the display, the height the
// larger of the owner's height and half the display. An owner of 400 x 300 on 1280 x 1024 gets 426
// x 512. The right side comes first, then the left, then 10 pixels in, then the centre. For an
// owner at 429 with width 426, the right side would end at 429 + 426 + 426 = 1281, one too many,
// so the frame goes to 429 - 426 = 3.
const RectCase kRects[] = {
    // To the right of the owner.
    {{100, 50, 400, 300}, {1280, 1024}, {500, 50, 426, 512}},
    // No room on the right: to the left.
    {{900, 50, 300, 300}, {1280, 1024}, {474, 50, 426, 512}},
    // Neither side, nor 10 pixels in: centred.
    {{400, 50, 1000, 300}, {1280, 1024}, {140, 50, 1000, 512}},
    // The right edge exactly on the display's last column still fits; one pixel more goes left.
    {{428, 50, 426, 300}, {1280, 1024}, {854, 50, 426, 512}},
    {{429, 50, 426, 300}, {1280, 1024}, {3, 50, 426, 512}},
    // One pixel more: the left does not fit either, 10 pixels in does.
    {{0, 50, 855, 300}, {1280, 1024}, {10, 50, 855, 512}},
    // Owner wider than the display: centred, partly off the left edge.
    {{0, 0, 1400, 300}, {1280, 1024}, {-60, 0, 1400, 512}},
    // The bottom exactly on the last row stays; one more row is centred vertically.
    {{100, 512, 400, 300}, {1280, 1024}, {500, 512, 426, 512}},
    {{100, 513, 400, 300}, {1280, 1024}, {500, 256, 426, 512}},
    // Above the display: centred vertically.
    {{100, -20, 400, 300}, {1280, 1024}, {500, 256, 426, 512}},
    // Owner taller than the display keeps its height and is centred; the division truncates
    // toward zero.
    {{100, 0, 400, 1101}, {1280, 1024}, {500, -38, 426, 1101}},
    // Odd display sizes: the thirds and halves truncate.
    {{10, 10, 100, 100}, {1001, 801}, {110, 10, 333, 400}},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RectCase. It names the failing case in readable numbers.
void PrintTo(const RectCase& c, std::ostream* os)
{
    *os << "owner " << c.owner.x << "," << c.owner.y << " " << c.owner.width << "x" << c.owner.height
        << " on " << c.display.x << "x" << c.display.y;
}

class ContextHelpRectTest : public ::testing::TestWithParam<RectCase>
{
};
}

TEST_P(ContextHelpRectTest, FrameGoesBesideTheOwnerOrIsCentred)
{
    // The display size is passed in, so these cases open no window and do not depend on the real
    // screen.
    EXPECT_EQ(HelpHelper::contextHelpRect(GetParam().owner, GetParam().display), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rects, ContextHelpRectTest, ::testing::ValuesIn(kRects));

TEST_F(HelpHelperTest, BooksAreAddedAndMissingOnesAreNot)
{
    const wxString help = helpDir(DirHelper::DIR_HELP);
    // SetUp has already given this file to addBook; naming it again as the main book must still
    // succeed.
    EXPECT_TRUE(HelpHelper::addMainBook(help + "../help2/quortune.hhp"));
    EXPECT_FALSE(HelpHelper::addMainBook(help + "missing.hhp"));
    EXPECT_FALSE(HelpHelper::addEmbeddedBook(help + "missing.hhp"));
    EXPECT_FALSE(HelpHelper::addBook(help + "missing.hhp"));
}

TEST_F(HelpHelperTest, DisplayHelpShowsTheTopicByTitleOrKeyword)
{
    EXPECT_TRUE(HelpHelper::displayHelp("Connecting to the ECU"));
    ASSERT_TRUE(waitFor([] { return mainHelpFrame() != nullptr; }));
    // The pointer is used again after the second displayHelp, so the test relies on the same frame
    // and page window being reused.
    wxHtmlWindow* page = mainHelpFrame()->GetHelpWindow()->GetHtmlWindow();
    EXPECT_TRUE(waitFor([page] { return page->GetOpenedPageTitle() == "Connecting to the ECU"; }))
        << page->GetOpenedPageTitle();

    // The page reached is titled "The program log", so this match cannot come from the title.
    EXPECT_TRUE(HelpHelper::displayHelp("log file"));
    EXPECT_TRUE(waitFor([page] { return page->GetOpenedPageTitle() == "The program log"; }))
        << page->GetOpenedPageTitle();
}

TEST(MainHelpRectTest, TheHelpFrameHasRoomForItsPanesAndStaysOnTheDisplay)
{
    const struct
    {
        wxSize display;
        // Each side is the smaller of the wanted length and nine tenths of the display. For 1280 x
        // 800 that is 1024 (below 1152) and 720 (exactly nine tenths); the remaining 256 and 80
        // are halved to give the position 128, 40.
        wxRect expected;
    } cases[] = {
        // 1024 x 720 where the display has room for it, centred.
        {{1280, 800}, {128, 40, 1024, 720}},
        {{1600, 1000}, {288, 140, 1024, 720}},
        {{1280, 1024}, {128, 152, 1024, 720}},
        // A small display: nine tenths of it.
        {{800, 600}, {40, 30, 720, 540}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.display.x << "x" << c.display.y);
        EXPECT_EQ(HelpHelper::mainHelpRect(c.display), c.expected);
    }
}

TEST_F(HelpHelperTest, TheMainHelpOpensLargeWithItsContentsIndexAndSearchPanes)
{
    EXPECT_TRUE(HelpHelper::displayHelp("Intro"));
    ASSERT_TRUE(waitFor([] { return mainHelpFrame() != nullptr && mainHelpFrame()->IsShown(); }));
    wxHtmlHelpFrame* frame = mainHelpFrame();
    const wxSize size = frame->GetSize();
    // The bounds are loose on purpose of the check: 1024 x 720 from mainHelpRect lies well inside
    // them.
    EXPECT_GE(size.GetWidth(), 900);
    EXPECT_GE(size.GetHeight(), 600);
    EXPECT_LE(size.GetWidth(), 1280);
    EXPECT_LE(size.GetHeight(), 800);
    // The navigation panel beside the page, with its three panes.
    wxNotebook* panes = nullptr;
    // A std::function is needed because the lambda calls itself by name, through the reference it
    // captures. It walks the whole window tree, and the last notebook met is the one kept.
    std::function<void(wxWindow*)> find = [&](wxWindow* window) {
        for (wxWindow* child : window->GetChildren())
        {
            if (auto* book = wxDynamicCast(child, wxNotebook))
                panes = book;
            find(child);
        }
    };
    find(frame);
    ASSERT_NE(panes, nullptr) << "no navigation panel";
    std::vector<wxString> titles;
    for (size_t i = 0; i < panes->GetPageCount(); ++i)
        titles.push_back(panes->GetPageText(i));
    EXPECT_EQ(titles, (std::vector<wxString>{"Contents", "Index", "Search"}));
    // This also requires every parent to be shown, so a notebook inside a hidden panel would fail.
    EXPECT_TRUE(panes->IsShownOnScreen());
    wxHtmlWindow* page = frame->GetHelpWindow()->GetHtmlWindow();
    EXPECT_TRUE(page->IsShownOnScreen());
    EXPECT_GE(page->GetSize().GetWidth(), 400) << "the page keeps room beside the panes";

    // Shown again, it stays as the user left it.
    frame->SetSize(950, 650);
    // The size set above differs from the 1024 x 720 of a first opening, so placing the frame anew
    // would show up in the next check.
    EXPECT_TRUE(HelpHelper::displayHelp("Intro"));
    EXPECT_EQ(mainHelpFrame()->GetSize(), wxSize(950, 650));
}

TEST_F(HelpHelperTest, MainHelpHoldsOnlyTheSecondHelpTree)
{
    // Other tests open this topic through toggleContextHelp. A false here therefore means that the
    // main help searches fewer books, not that the page is absent.
    EXPECT_FALSE(HelpHelper::displayHelp("Context help"));
    EXPECT_FALSE(HelpHelper::displayHelp("Dialog windows"));
    EXPECT_FALSE(HelpHelper::displayHelp("No such topic"));
}

TEST_F(HelpHelperTest, ToggleOpensThenClosesTheContextHelp)
{
    const wxRect ownerRect(100, 50, 400, 300);
    wxFrame* owner = makeOwner("Engine settings", ownerRect);
    // The flag is asked for without an owner, so it must not carry over from another test.
    EXPECT_FALSE(HelpHelper::isContextHelpShown());

    EXPECT_TRUE(HelpHelper::toggleContextHelp(owner, "Context help"));
    EXPECT_TRUE(HelpHelper::isContextHelpShown());
    wxFrame* help = childFrameWithTitle(owner, "Engine settings Help");
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->IsShown());
    EXPECT_TRUE(help->HasFlag(wxFRAME_FLOAT_ON_PARENT));
    EXPECT_EQ(help->GetParent(), owner);
    // On the test display (1280 x 1024, no window manager) the frame keeps the given place.
    EXPECT_EQ(help->GetRect(), HelpHelper::contextHelpRect(owner->GetRect(), wxGetDisplaySize()));
    // The numbers are written out as well, so the check does not rest on contextHelpRect alone: x
    // is 100 + 400, the width 1280 / 3 and the height 1024 / 2.
    EXPECT_EQ(help->GetRect(), wxRect(500, 50, 426, 512));
    // Read without waiting: the page must already be open when the toggle returns.
    EXPECT_EQ(pageTitleIn(help), "Context help");

    // The return value tells whether the help is open after the call. The flag drops at once, but
    // the frame leaves the owner's children only when the event loop runs.
    EXPECT_FALSE(HelpHelper::toggleContextHelp(owner, "Context help"));
    EXPECT_FALSE(HelpHelper::isContextHelpShown());
    EXPECT_TRUE(waitFor([owner] { return owner->GetChildren().empty(); }));
    EXPECT_EQ(childFrameWithTitle(owner, "Engine settings Help"), nullptr);
}

TEST_F(HelpHelperTest, ToggleRightAfterClosingOpensAgain)
{
    wxFrame* owner = makeOwner("Engine settings", wxRect(100, 50, 400, 300));
    EXPECT_TRUE(HelpHelper::toggleContextHelp(owner, "Context help"));
    EXPECT_FALSE(HelpHelper::toggleContextHelp(owner, "Context help"));
    // The closed frame may still wait for its deletion.
    EXPECT_TRUE(HelpHelper::toggleContextHelp(owner, "Context help"));
    EXPECT_TRUE(HelpHelper::isContextHelpShown());
    // The search passes over frames scheduled for deletion, so a match here must be the new frame.
    EXPECT_NE(childFrameWithTitle(owner, "Engine settings Help"), nullptr);
}

// The topics the program's windows open the main help at (F1, their help buttons), each with
// the page the shipped help must show for it.
struct ShippedTopic
{
    const char* topic;
    const char* page;
};

// One row takes its topic from the panel's own constant, so a change there is tested here too. The
// other topics are repeated as text and must be kept in step by hand.
const ShippedTopic kMainHelpTopics[] = {
    {"Intro", "Using the help"},
    {ECUConfigPanel::kHelpTopic, "Connecting to the ECU"},
    {"Add new symbol descriptor", "Add new symbol descriptor"},
    {"Automatic file updates (description and settings)", "Automatic file updates (description and settings)"},
    {"Engine setup", "Engine setup"},
    {"Custom value gauge", "Custom value gauge"},
    {"Bootloader Upgrade", "Bootloader Upgrade"},
    {"Analyze/record trigger log", "Analyze/record trigger log"},
};

TEST_F(HelpHelperTest, EveryTopicTheWindowsAskForOpensItsPage)
{
    for (const ShippedTopic& c : kMainHelpTopics)
    {
        SCOPED_TRACE(c.topic);
        EXPECT_TRUE(HelpHelper::displayHelp(c.topic));
        ASSERT_TRUE(waitFor([] { return mainHelpFrame() != nullptr; }));
        wxHtmlWindow* page = mainHelpFrame()->GetHelpWindow()->GetHtmlWindow();
        // The page of the previous row may still be showing, so the test waits for the new title
        // instead of comparing at once.
        EXPECT_TRUE(waitFor([&] { return page->GetOpenedPageTitle() == c.page; })) << page->GetOpenedPageTitle();
    }
}

// The shipped sample description names the help topics of its dialogs; a user's F1 in one of
// them opens the context help at that topic.
TEST_F(HelpHelperTest, EveryTopicOfTheShippedDescriptionOpensAPage)
{
    wxFFile file(wxString(TestPaths::programDir()) + "/config/quorTune-k5-1.4.0.ini", "r");
    wxString text;
    ASSERT_TRUE(file.IsOpened() && file.ReadAll(&text));
    std::set<wxString> topics;
    // Group 2 is the value without its opening quote, closing quote or trailing blanks: a line
    // topicHelp = "Engine constants" yields Engine constants. The value needs at least one
    // character that is not blank, so an empty one does not match. wxRE_NEWLINE lets ^ match at
    // the start of each line, not just of the text.
    wxRegEx line("^[ \t]*(topicHelp|help)[ \t]*=[ \t]*\"?([^\"\r\n]*[^\"\r\n \t])", wxRE_NEWLINE);
    for (wxString rest = text; line.Matches(rest);)
    {
        // The set drops repeats, so a topic named by several dialogs is opened once.
        topics.insert(line.GetMatch(rest, 2));
        size_t start = 0, length = 0;
        line.GetMatch(&start, &length, 0);
        // A match holds at least the key and one character of the value, so the rest gets shorter
        // each round and the loop ends.
        rest = rest.Mid(start + length);
    }
    // Without this, an empty set would let the loop below pass with nothing checked.
    ASSERT_FALSE(topics.empty()) << "the sample names no help topic";
    wxFrame* owner = makeOwner("Engine", wxRect(100, 50, 400, 300));
    for (const wxString& topic : topics)
    {
        SCOPED_TRACE(topic);
        ASSERT_TRUE(HelpHelper::toggleContextHelp(owner, topic));
        // The same page is expected for every topic in the sample.
        EXPECT_EQ(pageTitleIn(childFrameWithTitle(owner, "Engine Help")), "Engine constants");
        // Closing here makes the next toggle open a frame again. A missed close would turn all
        // following rounds around, hence the ASSERT.
        ASSERT_FALSE(HelpHelper::toggleContextHelp(owner, topic));
    }
}

TEST_F(HelpHelperTest, ContextHelpReachesEveryBook)
{
    wxFrame* owner = makeOwner("Dialog", wxRect(100, 50, 400, 300));
    // Here each topic is also the title of its page. "The program log" is a page the main help
    // shows too, so the context help reaches beyond the embedded books.
    for (const char* topic : {"Connection settings", "ECU Communication Dialog", "The program log"})
    {
        ASSERT_TRUE(HelpHelper::toggleContextHelp(owner, topic));
        EXPECT_EQ(pageTitleIn(childFrameWithTitle(owner, "Dialog Help")), topic);
        ASSERT_FALSE(HelpHelper::toggleContextHelp(owner, topic));
    }
}

TEST_F(HelpHelperTest, ClosingTheFrameByHandClearsTheFlag)
{
    wxFrame* owner = makeOwner("Engine settings", wxRect(100, 50, 400, 300));
    ASSERT_TRUE(HelpHelper::toggleContextHelp(owner, "Context help"));
    wxFrame* help = childFrameWithTitle(owner, "Engine settings Help");
    ASSERT_NE(help, nullptr);
    // Close() returns false when the frame vetoes it. The flag must clear during the call, before
    // the frame is deleted.
    EXPECT_TRUE(help->Close());
    EXPECT_FALSE(HelpHelper::isContextHelpShown());
    EXPECT_TRUE(waitFor([owner] { return owner->GetChildren().empty(); }));
    // The next toggle opens a new frame rather than closing the old one.
    EXPECT_TRUE(HelpHelper::toggleContextHelp(owner, "Context help"));
    EXPECT_TRUE(HelpHelper::isContextHelpShown());
}

TEST_F(HelpHelperTest, ContextHelpFramesOfTwoOwnersAreSeparate)
{
    wxFrame* first = makeOwner("First", wxRect(100, 50, 400, 300));
    wxFrame* second = makeOwner("Second", wxRect(600, 50, 400, 300));
    ASSERT_TRUE(HelpHelper::toggleContextHelp(first, "Context help"));
    ASSERT_TRUE(HelpHelper::toggleContextHelp(second, "Connection settings"));
    EXPECT_NE(childFrameWithTitle(first, "First Help"), nullptr);
    // The toggle acts on the frame of the given owner: closing the first one's help must leave the
    // second's open at its own page.
    EXPECT_FALSE(HelpHelper::toggleContextHelp(first, "Context help"));
    EXPECT_NE(childFrameWithTitle(second, "Second Help"), nullptr);
    EXPECT_EQ(pageTitleIn(childFrameWithTitle(second, "Second Help")), "Connection settings");
}

namespace
{
// A program tree of its own, with help pages, a page outside the help and a link leading out.
class HelpViewTargetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("QUORDIR_RW", m_program.path().utf8_str(), 1);
        // Both fixtures call init in SetUp, so neither works on the tree the other one set.
        DirHelper::init(m_program.path());
        m_help = DirHelper::getDir(DirHelper::DIR_HELP);
        m_html = DirHelper::getDir(DirHelper::DIR_HELP_HTML);
        DirHelper::makePath(m_help + "/dialogs");
        TempDir::writeText(m_help + "/page.html", "<p>help</p>");
        TempDir::writeText(m_help + "/dialogs/dialog.html", "<p>dialog</p>");
        TempDir::writeText(m_html + "/p.html", "<p>html</p>");
        // The file really exists, so refusing it must come from its place and not from its
        // absence.
        TempDir::writeText(m_program.file("config/secret.html"), "<p>not help</p>");
        // This name begins like the help directory's, so comparing the start of the paths without
        // a separator would wrongly let it in.
        DirHelper::makePath(m_program.file("helpx"));
        TempDir::writeText(m_program.file("helpx/page.html"), "<p>not help</p>");
        // The link lies inside the help directory but leads out of it, so it can be refused only
        // by looking at where it points.
        ASSERT_EQ(symlink(m_program.file("config/secret.html").utf8_str(),
                          (m_help + "/link.html").utf8_str()), 0);
    }

    void TearDown() override { unsetenv("QUORDIR_RW"); }

    static wxString url(const wxString& path)
    {
        wxFileName name(path);
        // Makes the path absolute and removes the dots, so that an expected URL has one fixed form
        // however the path was written.
        name.Normalize(wxPATH_NORM_ABSOLUTE | wxPATH_NORM_DOTS | wxPATH_NORM_SHORTCUT);
        return wxFileSystem::FileNameToURL(name);
    }

    TempDir m_program;
    wxString m_help;
    wxString m_html;
};
}

TEST_F(HelpViewTargetTest, HelpPagesAndWebAddressesAreOpened)
{
    struct Row
    {
        wxString target;
        wxString expected;
    };
    // Help files come back as file URLs with dots resolved: dialogs/../page.html gives the URL of
    // page.html. A fragment such as #usage is kept, and web addresses come back letter for letter,
    // even with the scheme in capitals.
    const Row rows[] = {
        {m_help + "/page.html", url(m_help + "/page.html")},
        {m_help + "/dialogs/dialog.html", url(m_help + "/dialogs/dialog.html")},
        {m_html + "/p.html", url(m_html + "/p.html")},
        {m_help + "/dialogs/../page.html", url(m_help + "/page.html")},
        {url(m_help + "/page.html"), url(m_help + "/page.html")},
        {url(m_help + "/page.html") + "#usage", url(m_help + "/page.html") + "#usage"},
        {"http://example.org/tunebench", "http://example.org/tunebench"},
        {"https://example.org/a?b=c#d", "https://example.org/a?b=c#d"},
        {"HTTPS://example.org/", "HTTPS://example.org/"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(HelpHelper::viewableUrl(row.target), row.expected) << row.target;
}

TEST_F(HelpViewTargetTest, EverythingElseIsRefused)
{
    // Besides foreign schemes and files elsewhere, this holds targets that nearly qualify: an http
    // address without a server, paths that climb out of the help directory, a missing page and the
    // help directory itself.
    const wxString refused[] = {
        "javascript:alert(1)",
        "JavaScript:alert(1)",
        "data:text/html,<script>alert(1)</script>",
        "ftp://example.org/file",
        "about:blank",
        "http:no-server",
        "/etc/hostname",
        "file:///etc/hostname",
        m_program.file("config/secret.html"),
        m_help + "/../config/secret.html",
        url(m_help + "/../config/secret.html"),
        m_help + "/link.html",
        m_program.file("helpx/page.html"),
        m_help + "/missing.html",
        m_help,
        "",
    };
    // Refusal is reported as an empty string.
    for (const wxString& target : refused)
        EXPECT_EQ(HelpHelper::viewableUrl(target), "") << target;
}

TEST_F(HelpViewTargetTest, RelativePathsAreTakenFromTheCurrentDirectory)
{
    // The working directory belongs to the whole process. Both results are taken first and the
    // directory is put back before they are checked, so later tests are not affected.
    const wxString before = wxGetCwd();
    ASSERT_TRUE(wxSetWorkingDirectory(m_program.path()));
    const wxString inside = HelpHelper::viewableUrl("help/page.html");
    const wxString outside = HelpHelper::viewableUrl("config/secret.html");
    wxSetWorkingDirectory(before);
    EXPECT_EQ(inside, url(m_help + "/page.html"));
    EXPECT_EQ(outside, "");
}

namespace
{
// Deriving from HelpHelperTest gives these tests its program tree and the removal of their frames.
class HelpViewTest : public HelpHelperTest
{
protected:
    // A shown window to hold the view.
    wxFrame* host() { return makeOwner("Owner", wxRect(100, 50, 400, 300)); }

    // A view of the shipped help page, once the page shows the text.
    wxWebView* openHelpPage(const wxString& file, const wxString& text)
    {
        const wxString page = helpDir(DirHelper::DIR_HELP_HTML) + file;
        wxWebView* view = HelpHelper::createUrlView(page, host());
        // ASSERT_NE cannot be used in a function that returns a value, so the failure is recorded
        // here and null goes back to the caller.
        EXPECT_NE(view, nullptr);
        if (!view)
            return nullptr;
        // The view loads in the background; the address is compared only after the text has
        // appeared.
        EXPECT_TRUE(waitFor([view, text] { return pageText(view).Contains(text); })) << pageText(view);
        EXPECT_EQ(view->GetCurrentURL(), HelpHelper::viewableUrl(page));
        return view;
    }
};
}

TEST_F(HelpViewTest, HtmlViewShowsTheTextAsGiven)
{
    wxFrame* frame = host();
    wxWebView* view = HelpHelper::createHtmlView("<html><body><p>Flag gauge: <b>on</b> when set</p></body></html>", frame);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetParent(), frame);
    // The script returns the text as shown, so the bold markup is gone from the expected phrase.
    EXPECT_TRUE(waitFor([view] { return pageText(view).Contains("Flag gauge: on when set"); }))
        << pageText(view);
}

TEST_F(HelpViewTest, UrlViewOpensAHelpPage)
{
    openHelpPage("log.html", "ten newest files");
}

TEST_F(HelpViewTest, UrlViewRefusesOtherTargetsAndSaysSo)
{
    // Capturing starts before the view is created, because the refusal is logged during that call.
    LogCapture capture;
    wxWebView* view = HelpHelper::createUrlView("javascript:document.title='x'", host());
    // A refused target still gives a view, so callers get a window either way.
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(capture.contains("HelpHelper: refused to open \"javascript:document.title='x'\": "
                                 "neither a help page nor a web address"));
    // Gives the view a chance to begin loading; checked at once, the address would prove little.
    wxTheApp->Yield(true);
    EXPECT_FALSE(view->GetCurrentURL().StartsWith("javascript:"));
}

TEST_F(HelpViewTest, LinksOutOfTheHelpAreNotFollowed)
{
    wxWebView* view = openHelpPage("index.html", "Contents");
    ASSERT_NE(view, nullptr);
    const wxString page = view->GetCurrentURL();
    // Started after the help page is open, so it holds only messages from the attempt below.
    LogCapture capture;
    view->LoadURL("file:///etc/hostname");
    EXPECT_TRUE(waitFor([&capture] { return capture.contains("HelpHelper: refused to follow \"file:///etc/hostname\""); }));
    // Only lets the view settle for up to two seconds; the address check after it decides.
    waitFor([view] { return !view->IsBusy(); }, 2000);
    EXPECT_EQ(view->GetCurrentURL(), page);
}

TEST_F(HelpViewTest, HelpFramesAreTitledHelpAndNotShown)
{
    auto* owner = new wxFrame(nullptr, wxID_ANY, "Owner");
    wxFrame* html = HelpHelper::createHtmlHelpFrame("<p>flag help</p>", owner);
    // A null parent is allowed. The frame is then on its own, and TearDown removes it with the
    // other top-level windows.
    wxFrame* url = HelpHelper::createUrlHelpFrame(helpDir(DirHelper::DIR_HELP) + "context.html", nullptr);
    for (wxFrame* frame : {html, url})
    {
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->GetTitle(), "Help");
        EXPECT_FALSE(frame->IsShown());
        EXPECT_NE(webViewIn(frame), nullptr);
    }
    EXPECT_EQ(html->GetParent(), owner);
    EXPECT_EQ(url->GetParent(), nullptr);
}
