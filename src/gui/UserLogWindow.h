#pragma once

#include "common/ObserverBase.h"
#include "common/UserLog.h"

#include <wx/html/htmlwin.h>

class UserDialogBase;

// The window of the user log: one table row per message with the time it arrived, an icon
// for its kind and its text. As a listener it shows a subject's texts as information.
class UserLogWindow : public wxHtmlWindow, public UserLogWindowBase, public ObserverBase
{
public:
    UserLogWindow(wxWindow* parent, wxWindowID id);
    // Withdraws the window from the user log, so nothing is sent to it afterwards.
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
    void showRows();
    void renderRows();

    wxString m_rows;
    // Rows came while the window was hidden (a tab behind another): the page is built when it shows.
    bool m_pending = false;
    UserDialogBase* m_linkHandler = nullptr;
};
