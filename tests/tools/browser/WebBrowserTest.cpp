#include "WebBrowserWindows.h"

#include "toolkit/bitmapcanvas/bcButton.h"
#include "tools/browser/wxWebBrowserBase.h"
#include "tools/browser/wxWebBrowserDummy.h"

#include "support/LogCapture.h"

#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/statbmp.h>

#include <vector>

namespace
{
// The browser window over a page view that only records what it is asked to open; the
// completions a real view would report are fed in by the test.
class RecordingBrowser : public wxWebBrowserBase
{
public:
    RecordingBrowser() : wxWebBrowserBase(nullptr) { InitFrame(new wxPanel(this)); }

    bool LoadURL(const wxString& address) override
    {
        opened.push_back(address);
        return true;
    }
    void complete(const std::vector<wxString>& addresses)
    {
        for (const wxString& address : addresses)
            AddHistoryEntry(address);
    }
    std::vector<wxString> history() const { return {getHistory().begin(), getHistory().end()}; }
    void command(wxEventType type, int id)
    {
        wxCommandEvent event(type, id);
        event.SetEventObject(this);
        ProcessWindowEvent(event);
    }

    std::vector<wxString> opened;
};

class WebBrowserHistoryTest : public WebBrowserWindows
{
protected:
    RecordingBrowser* browser()
    {
        auto* made = new RecordingBrowser;
        m_frames.emplace_back(made);
        return made;
    }
    const wxString A = "http://a", B = "http://b", C = "http://c", D = "http://d";
};
}

TEST(WebBrowserAddressTest, NormalizeUrlStripsOneSlashAndAddsHttpUnlessASchemeIsNamed)
{
    struct Case
    {
        const char* typed;
        const char* normal;
    } cases[] = {
        {"intranet/", "http://intranet"},  {"about:blank", "about:blank"},
        {"file:docs/", "file:docs"},       {"ftp://server/", "ftp://server"},
        {"a//", "http://a/"},              {"About:blank", "http://About:blank"},
        {"x?f=file:y", "x?f=file:y"},      {"", "http://"},
        {"/", "http://"},                  {" spaced /", "http:// spaced "},
        {"https://x.org/p/", "https://x.org/p"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wxWebBrowserBase::NormalizeURL(c.typed), c.normal) << c.typed;
}

TEST(WebBrowserAddressTest, OnlyWebFileAndAboutAddressesCanBeOpened)
{
    struct Case
    {
        const char* address;
        bool openable;
    } cases[] = {
        {"http://intranet", true},         {"HTTPS://x.org", true},
        {"file:///tmp/a.html", true},      {"about:blank", true},
        {"ftp://server", false},           {"mailto:a@b.c", false},
        {"javascript:alert(1)", false},    {"x?f=file:y", false},
        {"data:text/html,<p>x</p>", false}, {"vbscript:x", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wxWebBrowserBase::isOpenableURL(c.address), c.openable) << c.address;
}

TEST_F(WebBrowserHistoryTest, CompletedAddressesAreAppendedAndRevisitsGoToTheEnd)
{
    RecordingBrowser* b = browser();
    b->complete({A, B, A});
    EXPECT_EQ(b->history(), (std::vector<wxString>{A, B, A}));
    EXPECT_EQ(b->getHistoryIndex(), 1);
    EXPECT_EQ(b->getAddressText()->GetValue(), A);

    // Completing the newest address again records nothing.
    b->complete({A});
    EXPECT_EQ(b->history().size(), 3u);

    RecordingBrowser* twice = browser();
    twice->complete({"b/", B});
    EXPECT_EQ(twice->history(), std::vector<wxString>{B}) << "normalised before it is looked up";
    EXPECT_EQ(twice->getHistoryIndex(), 0);
    EXPECT_TRUE(twice->opened.empty()) << "recording opens nothing";
}

TEST_F(WebBrowserHistoryTest, BackOpensTheEntryAndItsCompletionIsRecordedAtTheEnd)
{
    RecordingBrowser* b = browser();
    b->complete({A, B, D});
    ASSERT_EQ(b->getHistoryIndex(), 2);
    EXPECT_TRUE(b->GoBack());
    EXPECT_EQ(b->opened, std::vector<wxString>{B});
    b->complete({B});
    EXPECT_EQ(b->history(), (std::vector<wxString>{A, B, D, B}));
    EXPECT_EQ(b->getHistoryIndex(), 1);
    EXPECT_TRUE(b->Reload());
    EXPECT_EQ(b->opened.back(), B);
    EXPECT_EQ(b->getHistoryIndex(), 1) << "Reload leaves the index";
}

TEST_F(WebBrowserHistoryTest, BackAndForwardStopAtTheEndsAndSetTheButtons)
{
    RecordingBrowser* b = browser();
    EXPECT_TRUE(b->getBackButton()->IsEnabled());
    EXPECT_TRUE(b->getForwardButton()->IsEnabled());
    b->complete({A, B, C});
    EXPECT_TRUE(b->getBackButton()->IsEnabled()) << "recording leaves the buttons";
    EXPECT_TRUE(b->getForwardButton()->IsEnabled());

    struct Step
    {
        bool back;
        wxString opened;
        int index;
        bool backEnabled;
        bool forwardEnabled;
    } steps[] = {
        {true, B, 1, true, true},   {true, A, 0, false, true},  {true, A, 0, false, true},
        {false, B, 1, true, true},  {false, C, 2, true, false}, {false, C, 2, true, false},
    };
    for (const Step& s : steps)
    {
        EXPECT_TRUE(s.back ? b->GoBack() : b->GoForward());
        EXPECT_EQ(b->opened.back(), s.opened) << s.opened;
        EXPECT_EQ(b->getHistoryIndex(), s.index) << s.opened;
        EXPECT_EQ(b->getBackButton()->IsEnabled(), s.backEnabled) << s.opened;
        EXPECT_EQ(b->getForwardButton()->IsEnabled(), s.forwardEnabled) << s.opened;
    }
}

TEST_F(WebBrowserHistoryTest, WithoutHistoryNothingOpensAndTheIndexStillMoves)
{
    RecordingBrowser* b = browser();
    EXPECT_FALSE(b->GoBack());
    EXPECT_EQ(b->getHistoryIndex(), -2);
    EXPECT_FALSE(b->Reload());
    EXPECT_FALSE(b->GoForward());
    EXPECT_EQ(b->getHistoryIndex(), -1);
    EXPECT_TRUE(b->opened.empty());
    EXPECT_TRUE(b->getBackButton()->IsEnabled());

    EXPECT_FALSE(b->GoBack());
    b->complete({A});
    EXPECT_EQ(b->getHistoryIndex(), 0) << "a new address puts the index at the end again";
}

TEST_F(WebBrowserHistoryTest, ButtonsMenusAndTheAddressBoxReachTheirCommands)
{
    RecordingBrowser* b = browser();
    b->SetHomePage("home.example/");
    EXPECT_EQ(b->GetHomePage(), "home.example/");
    b->complete({A, B, C});

    b->getAddressText()->SetValue("intranet/");
    wxCommandEvent enter(wxEVT_TEXT_ENTER, wxWebBrowserBase::ID_ADDRESS);
    enter.SetEventObject(b->getAddressText());
    b->getAddressText()->GetEventHandler()->ProcessEvent(enter);
    EXPECT_EQ(b->opened.back(), "intranet/") << "the page view normalises what it opens";
    EXPECT_EQ(b->history().back(), "http://intranet");
    EXPECT_EQ(b->getAddressText()->GetValue(), "http://intranet");
    ASSERT_EQ(b->getHistoryIndex(), 3);

    struct Case
    {
        wxEventType type;
        int id;
        wxString opened;
    } cases[] = {
        {wxEVT_BUTTON, wxWebBrowserBase::ID_BACK_BUTTON, C},
        {wxEVT_BUTTON, wxWebBrowserBase::ID_FORWARD_BUTTON, "http://intranet"},
        {wxEVT_BUTTON, wxWebBrowserBase::ID_HOME_BUTTON, "home.example/"},
        {wxEVT_BUTTON, wxWebBrowserBase::ID_RELOAD_BUTTON, "http://intranet"},
        {wxEVT_MENU, wxWebBrowserBase::ID_MENU_BACK, C},
        {wxEVT_MENU, wxWebBrowserBase::ID_MENU_FORWARD, "http://intranet"},
        {wxEVT_MENU, wxWebBrowserBase::ID_MENU_HOME, "home.example/"},
        {wxEVT_MENU, wxWebBrowserBase::ID_MENU_RELOAD, "http://intranet"},
    };
    for (const Case& c : cases)
    {
        b->opened.clear();
        b->command(c.type, c.id);
        EXPECT_EQ(b->opened, std::vector<wxString>{c.opened}) << c.id;
    }
    b->opened.clear();
    b->command(wxEVT_BUTTON, 20007);
    b->command(wxEVT_MENU, 20010);
    EXPECT_TRUE(b->opened.empty()) << "other identifiers do nothing";

    LogCapture log;
    wxKeyEvent key(wxEVT_CHAR);
    key.m_keyCode = 'k';
    b->ProcessWindowEvent(key);
    EXPECT_TRUE(log.contains("wxWebBrowserBase::OnWebCtrKeyDown"));
    EXPECT_TRUE(key.GetSkipped()) << "the key goes on";

    wxWeakRef<wxFrame> alive(b);
    b->command(wxEVT_MENU, wxWebBrowserBase::ID_MENU_CLOSE);
    EventPump::until([&] { return !alive; }, 2000);
    EXPECT_FALSE(alive) << "File, Close closes the window";
}

TEST_F(WebBrowserHistoryTest, TheDummyHasNoViewNoBarsAndOpensNothing)
{
    auto* dummy = new wxWebBrowserDummy(nullptr);
    m_frames.emplace_back(dummy);
    EXPECT_EQ(dummy->GetTitle(), "Browsing");
    EXPECT_EQ(dummy->GetMenuBar(), nullptr);
    EXPECT_EQ(dummy->GetStatusBar(), nullptr);
    EXPECT_EQ(dummy->getAddressText(), nullptr);
    EXPECT_EQ(dummy->getBrowserControl(), nullptr);
    EXPECT_FALSE(dummy->LoadURL("http://a"));
    dummy->AddHistoryEntry("http://a");
    dummy->OnNavigationStart("http://a");
    dummy->SetAddressText("http://a");
    EXPECT_TRUE(dummy->getHistory().empty());
    EXPECT_FALSE(dummy->GoBack());
    EXPECT_FALSE(dummy->Reload());
}

namespace
{
class WebBrowserViewTest : public WebBrowserWindows
{
};

std::vector<wxString> menuItems(wxMenuBar* bar, size_t menu)
{
    std::vector<wxString> items;
    for (const wxMenuItem* item : bar->GetMenu(menu)->GetMenuItems())
        items.push_back(item->GetItemLabel());
    return items;
}
}

TEST_F(WebBrowserViewTest, ANewWindowShowsAboutBlankWithItsMenusAndBars)
{
    wxWebBrowserActiveX* browser = shownBrowser();
    EXPECT_EQ(browser->GetTitle(), "Browsing");
    EXPECT_EQ(browser->getAddressText()->GetValue(), "about:blank");
    EXPECT_EQ(browser->GetHomePage(), "about:blank");
    ASSERT_NE(browser->getWebControl(), nullptr);
    EXPECT_EQ(browser->getWebControl()->GetId(), wxWebBrowserActiveX::ID_PAGE_VIEW);
    EXPECT_EQ(browser->getBrowserControl(), browser->getWebControl());
    EXPECT_TRUE(browser->getHistory().empty());

    wxMenuBar* bar = browser->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetMenuCount(), 2u);
    EXPECT_EQ(bar->GetMenuLabel(0), "File");
    EXPECT_EQ(bar->GetMenuLabel(1), "Navigate");
    EXPECT_EQ(menuItems(bar, 0), std::vector<wxString>{"Close\tAlt-F4"});
    EXPECT_EQ(menuItems(bar, 1), (std::vector<wxString>{"Back\tCtrl-Back", "Forward", "Home", "Reload\tF5"}));
    EXPECT_EQ(bar->FindItem(wxWebBrowserBase::ID_MENU_CLOSE)->GetItemLabel(), "Close\tAlt-F4");

    wxStatusBar* status = browser->GetStatusBar();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->GetFieldsCount(), 2);
    EXPECT_EQ(status->GetStatusText(0), "Done");
    EXPECT_EQ(status->GetStatusText(1), "");

    // The page icon is the shipped picture, not the stand-in for a missing one.
    ASSERT_NE(browser->getPageIcon(), nullptr);
    const wxImage icon = browser->getPageIcon()->GetBitmap().ConvertToImage();
    const wxImage shipped(DirHelper::getDir(DirHelper::DIR_ICONS, true) + "file16.png", wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(shipped.IsOk());
    ASSERT_EQ(icon.GetSize(), shipped.GetSize());
    EXPECT_EQ(memcmp(icon.GetData(), shipped.GetData(), size_t(16 * 16 * 3)), 0);
}

TEST_F(WebBrowserViewTest, ALoadedPageSetsStatusTitleAddressAndHistory)
{
    wxWebBrowserActiveX* browser = shownBrowser();
    const wxString first = page("first.html", "First page");
    const wxString second = page("second.html", "Second page");

    // Seen just before the window's own handler of the completed navigation runs.
    std::vector<wxString> statusAtCompletion;
    browser->Bind(wxEVT_WEBVIEW_NAVIGATED, [&](wxWebViewEvent& event) {
        if (event.GetURL() == first)
            statusAtCompletion.push_back(browser->GetStatusBar()->GetStatusText(0));
        event.Skip();
    });

    EXPECT_TRUE(browser->LoadURL(first));
    ASSERT_TRUE(shows(browser, first, "First page")) << browser->getWebControl()->GetCurrentURL();
    EXPECT_EQ(statusAtCompletion, std::vector<wxString>{"Loading: " + first});
    EXPECT_EQ(browser->getAddressText()->GetValue(), first);
    EXPECT_EQ(browser->getHistory().size(), 1u) << "the view's own blank start page is no visit";

    EXPECT_TRUE(browser->LoadURL(second));
    ASSERT_TRUE(shows(browser, second, "Second page"));
    EXPECT_TRUE(browser->GoBack());
    ASSERT_TRUE(shows(browser, first, "First page"));
    const wxArrayString& history = browser->getHistory();
    EXPECT_EQ(std::vector<wxString>(history.begin(), history.end()), (std::vector<wxString>{first, second, first}));
    EXPECT_EQ(browser->getHistoryIndex(), 0);

    EXPECT_TRUE(browser->GoHome());
    EXPECT_TRUE(EventPump::until(
        [&] {
            return !browser->getWebControl()->IsBusy() && browser->getWebControl()->GetCurrentURL() == "about:blank" &&
                   browser->getAddressText()->GetValue() == "about:blank";
        },
        15000))
        << browser->getWebControl()->GetCurrentURL();
}

TEST_F(WebBrowserViewTest, APageThatCannotBeOpenedIsNamedInTheTitleAndTheStatusBar)
{
    const wxString good = page("good.html", "Good page");
    const wxString missing = good.BeforeLast('/') + "/missing.html";
    const wxString expected = "Not opened: " + missing;
    wxWebBrowserActiveX* browser = shownBrowser();
    // As the window's first page, then after a page that named itself.
    for (const char* when : {"first page", "after a page with a title"})
    {
        SCOPED_TRACE(when);
        EXPECT_TRUE(browser->LoadURL(missing));
        EXPECT_TRUE(EventPump::until(
            [&] { return !browser->getWebControl()->IsBusy() && browser->GetTitle() == expected; }, 15000))
            << browser->GetTitle();
        // The view's own error page still reports its title and completes; the names stay.
        EventPump::forMs(300);
        EXPECT_EQ(browser->GetTitle(), expected);
        EXPECT_TRUE(browser->GetStatusBar()->GetStatusText(0).StartsWith(expected + " ("))
            << browser->GetStatusBar()->GetStatusText(0);
        // The next page that opens names itself again.
        EXPECT_TRUE(browser->LoadURL(good));
        EXPECT_TRUE(shows(browser, good, "Good page")) << browser->GetTitle();
    }
}

TEST_F(WebBrowserViewTest, AddressesAndLinksThatLeaveTheBrowserAreRefused)
{
    wxWebBrowserActiveX* browser = shownBrowser();
    const wxString links = page("links.html", "Links",
                                "<a id='mail' href='mailto:someone@example.com'>mail</a>"
                                "<a id='script' href='tbx-handler:run'>run</a>");
    ASSERT_TRUE(browser->LoadURL(links));
    ASSERT_TRUE(shows(browser, links, "Links"));
    const size_t recorded = browser->getHistory().size();

    LogCapture log;
    for (const char* address : {"ftp://server/", "tbx-handler://run", "data://text"})
        EXPECT_FALSE(browser->LoadURL(address)) << address;
    EXPECT_TRUE(log.contains("wxWebBrowserActiveX::LoadURL refused \"ftp://server\""));
    EXPECT_TRUE(log.contains("wxWebBrowserActiveX::LoadURL refused \"tbx-handler://run\""));
    EXPECT_EQ(browser->GetStatusBar()->GetStatusText(0),
              "Not opened: data://text (only http, https, file and about addresses are opened)");

    // Typed into the address box, a refused address is neither recorded nor shown as open.
    browser->getAddressText()->SetValue("ftp://server/");
    wxCommandEvent enter(wxEVT_TEXT_ENTER, wxWebBrowserBase::ID_ADDRESS);
    enter.SetEventObject(browser->getAddressText());
    browser->getAddressText()->GetEventHandler()->ProcessEvent(enter);
    EXPECT_EQ(browser->getHistory().size(), recorded);
    EXPECT_EQ(browser->getAddressText()->GetValue(), "ftp://server/");

    for (const char* id : {"mail", "script"})
        browser->getWebControl()->RunScript(wxString::Format("document.getElementById('%s').click()", id));
    EXPECT_TRUE(EventPump::until(
        [&] { return log.contains("wxWebBrowserActiveX: refused to follow \"mailto:someone@example.com\"") &&
                     log.contains("wxWebBrowserActiveX: refused to follow \"tbx-handler:run\""); },
        10000));
    EventPump::forMs(200);
    EXPECT_EQ(browser->getWebControl()->GetCurrentURL(), links);
    EXPECT_EQ(browser->GetTitle(), "Links");
    EXPECT_EQ(browser->getHistory().size(), recorded);
    EXPECT_EQ(browser->GetStatusBar()->GetStatusText(0),
              "Not opened: tbx-handler:run (only http, https, file and about addresses are opened)");
}
