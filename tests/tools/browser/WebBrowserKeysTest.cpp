#include "WebBrowserWindows.h"

#include "toolkit/bitmapcanvas/CanvasProbes.h"

namespace
{
class WebBrowserKeysTest : public WebBrowserWindows
{
protected:
    CanvasProbes::PointerLock m_lock;
};
}

TEST_F(WebBrowserKeysTest, AnAddressTypedAndEnteredIsOpenedAndRecorded)
{
    wxWebBrowserActiveX* browser = shownBrowser();
    const wxString url = page("typed.html", "Typed page");
    ASSERT_TRUE(CanvasProbes::focusFrame(browser));
    browser->getAddressText()->SetFocus();
    browser->getAddressText()->SelectAll();
    ASSERT_TRUE(EventPump::until([&] { return wxWindow::FindFocus() == browser->getAddressText(); }, 2000));
    // Without its trailing "/" cut off and "file:" in it, the address goes as typed.
    ASSERT_TRUE(CanvasProbes::xdotool("type --delay 5 '" + url.utf8_string() + "/'"));
    ASSERT_TRUE(CanvasProbes::key("Return"));
    ASSERT_TRUE(shows(browser, url, "Typed page")) << browser->getWebControl()->GetCurrentURL();
    EXPECT_EQ(browser->getAddressText()->GetValue(), url);
    EXPECT_EQ(browser->getHistory().back(), url);
}

TEST_F(WebBrowserKeysTest, AltF4ClosesTheWindow)
{
    wxWebBrowserActiveX* browser = shownBrowser();
    const wxString url = page("close.html", "Closing page");
    ASSERT_TRUE(browser->LoadURL(url));
    ASSERT_TRUE(shows(browser, url, "Closing page"));
    wxWeakRef<wxFrame> alive(browser);
    ASSERT_TRUE(CanvasProbes::focusFrame(browser));
    ASSERT_TRUE(CanvasProbes::key("alt+F4"));
    EXPECT_TRUE(EventPump::until([&] { return !alive; }, 5000));
}
