#pragma once

#include "foundation/common/ObserverBase.h"
#include "foundation/common/UserLog.h"

#include <wx/html/htmlwin.h>

#include <deque>

class UserDialogBase;

// The window of the user log: one table row per message with the time it arrived, an icon
// for its kind and its text, the newest kMaxRows of them. As a listener it shows a subject's
// texts as information.
class UserLogWindow : public wxHtmlWindow, public UserLogWindowBase, public ObserverBase
{
public:
    // A day's messages would make every new line re-lay a page that only grows.
    static constexpr size_t kMaxRows = 2000;

    UserLogWindow(wxWindow* parent, wxWindowID id);
    // A log without its window yet: it keeps what comes, as the window would, until Create
    // makes the window, which then shows all of it.
    UserLogWindow();
    bool Create(wxWindow* parent, wxWindowID id);
    // Whether Create has made the window.
    bool isMade() const { return m_made; }
    // Withdraws the window from the user log, if it is the attached one, so nothing is sent to
    // it afterwards.
    ~UserLogWindow() override;

    // The text is HTML.
    void addMessage(int kind, const wxString& text, int level, int flags) override;
    void clear() override;
    ObserverBase* getObserver() override { return this; }

    using ObserverBase::notify;
    // The text is HTML, but only tags that format it count as markup.
    void notify(const wxString& text) override;

    // A clicked link is logged and, with a handler, opened by it; nothing else opens it.
    void setLinkHandler(UserDialogBase* handler) { m_linkHandler = handler; }
    UserDialogBase* getLinkHandler() const { return m_linkHandler; }
    void OnLinkClicked(const wxHtmlLinkInfo& link) override;

    // Brings a page held back while the window was hidden up to date.
    void flush();
    // The page's text, up to date.
    wxString ToText();

private:
    void bindIdle();
    void renderRows();

    std::deque<wxString> m_rows;
    // Rows came and the page is not built yet: it is built at the next idle time, once for a
    // burst of rows, or when the window shows (a tab behind another).
    bool m_pending = false;
    bool m_made = false;
    UserDialogBase* m_linkHandler = nullptr;
};
