#pragma once

#include "tools/browser/wxWebBrowserBase.h"

class wxWebView;
class wxWebViewEvent;

// The browser window with its page view, the toolkit's web view (WebKit on this platform).
// The view's title, navigating and navigated events drive the title, the status text, the
// address box and the history.
class wxWebBrowserActiveX : public wxWebBrowserBase
{
public:
    enum
    {
        ID_PAGE_VIEW = 4500
    };

    explicit wxWebBrowserActiveX(wxWindow* parent);

    // Opens the normalised address; false, opening nothing, when the view would have to hand
    // it to another program (any scheme but http, https, file and about) or there is no view.
    bool LoadURL(const wxString& address) override;

    wxWebView* getWebControl() const { return m_webControl; }

protected:
    void OnTitleChange(wxWebViewEvent& event);
    void OnBeforeNavigate2(wxWebViewEvent& event);
    void OnNavigateComplete2(wxWebViewEvent& event);
    void OnPageError(wxWebViewEvent& event);

private:
    // Says in the status bar why nothing happens.
    void showRefused(const wxString& address);

    wxWebView* m_webControl = nullptr;
    // The view opens a blank page of its own when it is made, and may report it after the
    // first real address was asked for; that page is no visit.
    bool m_startPagePending = true;
    // The address of the page last asked for that could not be opened, until the next one.
    wxString m_failedAddress;
};
