/*
 * Keeps the user log as one growing string of HTML table rows and sets the whole page again after
 * each message. addMessage appends a row, and notify passes its text through escapeHtml and on to
 * addMessage as kind 0. The icons are registered before the first page is set, because the rows
 * refer to them by name.
 */
#include "gui/UserLogWindow.h"

#include "common/Logger.h"
#include "common/StringHelper.h"
#include "gui/UserDialogBase.h"

#include <wx/artprov.h>
#include <wx/datetime.h>
#include <wx/filesys.h>
#include <wx/fs_mem.h>

namespace
{
const wxArtID kIcons[] = {wxART_INFORMATION, wxART_WARNING, wxART_ERROR};

// The kind icons as in-memory files the HTML can name.
void registerIcons()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    if (!wxFileSystem::HasHandlerForPath("memory:userlog-kind0.png"))
        wxFileSystem::AddHandler(new wxMemoryFSHandler);
    for (int kind = 0; kind < 3; ++kind)
    {
        const wxBitmap icon = wxArtProvider::GetBitmap(kIcons[kind], wxART_MENU, wxSize(16, 16));
        wxMemoryFSHandler::AddFile(wxString::Format("userlog-kind%d.png", kind), icon, wxBITMAP_TYPE_PNG);
    }
}
}

UserLogWindow::UserLogWindow(wxWindow* parent, wxWindowID id)
    : wxHtmlWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxHW_SCROLLBAR_AUTO | wxSUNKEN_BORDER, "htmlWindow")
{
    registerIcons();
    clear();
}

UserLogWindow::~UserLogWindow()
{
    UserLog::clearWindow();
}

void UserLogWindow::addMessage(int kind, const wxString& text, int /*level*/, int /*flags*/)
{
    // A kind outside 0 to 2 takes the icon of kind 0: kind 7 shows userlog-kind0.png rather than
    // naming a picture that was not registered.
    const int icon = kind >= 0 && kind < 3 ? kind : 0;
    m_rows += "<tr><td valign=\"top\">" + wxDateTime::Now().Format("%H:%M:%S") +
              wxString::Format("</td><td valign=\"top\"><img src=\"memory:userlog-kind%d.png\"></td><td>", icon) + text +
              "</td></tr>";
    showRows();
}

void UserLogWindow::clear()
{
    m_rows.clear();
    SetPage("<html></html>");
}

void UserLogWindow::notify(const wxString& text)
{
    addMessage(0, StringHelper::escapeHtml(text), 1, 0);
}

void UserLogWindow::showRows()
{
    SetPage("<html><body><table cellspacing=\"2\" cellpadding=\"0\">" + m_rows + "</table></body></html>");
    // Setting a page puts the view back at its top, so the scroll has to come after it to bring
    // the newest row into sight.
    Scroll(0, GetVirtualSize().y);
}

void UserLogWindow::OnLinkClicked(const wxHtmlLinkInfo& link)
{
    Logger::logMessage(0, "%s", "link=" + link.GetHref());
    if (m_linkHandler)
        m_linkHandler->openLink(link.GetHref(), link.GetTarget());
}
