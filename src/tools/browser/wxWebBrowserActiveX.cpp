#include "tools/browser/wxWebBrowserActiveX.h"

#include "foundation/common/Logger.h"
#include "toolkit/helpview/WebViewLoader.h"
#include "foundation/platform/AddressText.h"

#include <wx/webview.h>

namespace
{
// The page a view opens when it is made.
const char* const kBlankPage = "about:blank";

// An address from a page can be anything; the log and the status bar get at most 100 characters
// of it, without user info.
wxString logged(const wxString& address)
{
    const wxString text = AddressText::withoutUserInfo(address);
    return text.length() > 100 ? text.Left(100) + "..." : text;
}
}


wxWebBrowserActiveX::wxWebBrowserActiveX(wxWindow* parent) : wxWebBrowserBase(parent)
{
    m_webControl = WebViewLoader::create(this, ID_PAGE_VIEW);
    if (!m_webControl)
        Logger::logMessage(0, "wxWebBrowserActiveX: no web view available");
    Bind(WebViewLoader::titleChangedEvent(), &wxWebBrowserActiveX::OnTitleChange, this, ID_PAGE_VIEW);
    Bind(WebViewLoader::navigatingEvent(), &wxWebBrowserActiveX::OnBeforeNavigate2, this, ID_PAGE_VIEW);
    Bind(WebViewLoader::navigatedEvent(), &wxWebBrowserActiveX::OnNavigateComplete2, this, ID_PAGE_VIEW);
    Bind(WebViewLoader::errorEvent(), &wxWebBrowserActiveX::OnPageError, this, ID_PAGE_VIEW);
    SetHomePage("about:blank");
    InitFrame(m_webControl);
}

bool wxWebBrowserActiveX::LoadURL(const wxString& address)
{
    const wxString url = NormalizeURL(address);
    if (!isOpenableURL(url))
    {
        Logger::logMessage(0, "wxWebBrowserActiveX::LoadURL refused \"%s\"", logged(url));
        showRefused(url);
        return false;
    }
    if (!m_webControl)
        return false;
    m_webControl->LoadURL(url);
    FocusBrowserControl();
    return true;
}

void wxWebBrowserActiveX::showRefused(const wxString& address)
{
    if (GetStatusBar())
        SetStatusText("Not opened: " + logged(address) + " (only http, https, file and about addresses are opened)", 0);
}

void wxWebBrowserActiveX::OnTitleChange(wxWebViewEvent& event)
{
    // The view's own error page comes without a title of its own; the window names the page.
    if (!m_failedAddress.empty())
        return;
    const wxString title = event.GetString();
    if (!title.empty())
        SetTitle(title);
    else if (m_webControl && !m_webControl->GetCurrentURL().empty())
        SetTitle(logged(m_webControl->GetCurrentURL()));
}

void wxWebBrowserActiveX::OnPageError(wxWebViewEvent& event)
{
    m_failedAddress = event.GetURL();
    Logger::logMessage(0, "wxWebBrowserActiveX: \"%s\" could not be opened: %s", logged(m_failedAddress),
                       event.GetString());
    SetTitle("Not opened: " + logged(m_failedAddress));
    if (GetStatusBar())
        SetStatusText("Not opened: " + logged(m_failedAddress) +
                          (event.GetString().empty() ? wxString() : " (" + event.GetString() + ")"),
                      0);
}

void wxWebBrowserActiveX::OnBeforeNavigate2(wxWebViewEvent& event)
{
    if (!m_webControl)
        return;
    const wxString target = event.GetURL();
    if (m_startPagePending && target == kBlankPage)
        return;
    // A link in a page goes no further than an address typed in the box may.
    if (!isOpenableURL(target))
    {
        Logger::logMessage(0, "wxWebBrowserActiveX: refused to follow \"%s\"", logged(target));
        showRefused(target);
        event.Veto();
        return;
    }
    const wxString location = m_webControl->GetCurrentURL();
    m_failedAddress.clear();
    OnNavigationStart(target);
    SetAddressText(location);
}

void wxWebBrowserActiveX::OnNavigateComplete2(wxWebViewEvent& event)
{
    if (!m_webControl)
        return;
    if (m_startPagePending)
    {
        // Navigations complete in order: the start page first, unless it was cut short.
        m_startPagePending = false;
        if (event.GetURL() == kBlankPage)
            return;
    }
    AddHistoryEntry(m_webControl->GetCurrentURL());
    // The view completes its own error page too; the status bar keeps saying what failed.
    if (m_failedAddress.empty())
        OnNavigationComplete(event.GetURL());
}
