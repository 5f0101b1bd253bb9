#include "shell/gui/UserLogWindow.h"

#include "foundation/common/Logger.h"
#include "shell/gui/UserDialogBase.h"
#include "foundation/platform/AddressText.h"
#include "foundation/platform/IdleEvents.h"

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/datetime.h>
#include <wx/filesys.h>
#include <wx/fs_mem.h>

namespace
{
// GTK lays a scrolled window out at its size as soon as its parent takes one, before the
// parent's sizer sizes it: below its scroll bars' room, GTK complains about them.
const wxSize kLeastSize(120, 120);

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

bool isFormattingTag(const wxString& name)
{
    static const char* const kTags[] = {"a",  "b",  "big", "blockquote", "br", "center", "code", "div", "em",
                                        "font", "h1", "h2", "h3", "h4", "h5", "h6", "hr", "i", "li", "ol", "p",
                                        "pre", "small", "span", "strong", "sub", "sup", "table", "td", "th", "tr",
                                        "tt", "u", "ul"};
    const wxString lower = name.Lower();
    for (const char* tag : kTags)
        if (lower == tag)
            return true;
    return false;
}

// The length of the formatting tag at start, 0 when the text there is no such tag.
size_t formattingTagLength(const wxString& text, size_t start)
{
    size_t i = start + 1;
    if (i < text.length() && text[i] == '/')
        ++i;
    const size_t nameStart = i;
    while (i < text.length() && wxIsalnum(text[i]))
        ++i;
    if (i == nameStart || !isFormattingTag(text.Mid(nameStart, i - nameStart)))
        return 0;
    if (i < text.length() && text[i] != '>' && text[i] != '/' && !wxIsspace(text[i]))
        return 0;
    for (; i < text.length(); ++i)
    {
        if (text[i] == '<')
            return 0;
        if (text[i] == '>')
            return i - start + 1;
    }
    return 0;
}

// Subjects tell the log HTML reports; what only looks like markup (a key in angle brackets,
// a comparison) is shown as written.
wxString formattedText(const wxString& text)
{
    wxString out;
    out.reserve(text.length());
    for (size_t i = 0; i < text.length(); ++i)
    {
        const wxUniChar c = text[i];
        if (c == '<')
        {
            const size_t tag = formattingTagLength(text, i);
            if (tag == 0)
            {
                out += "&lt;";
                continue;
            }
            out += text.Mid(i, tag);
            i += tag - 1;
        }
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}
}

UserLogWindow::UserLogWindow(wxWindow* parent, wxWindowID id)
{
    bindIdle();
    Create(parent, id);
}

UserLogWindow::UserLogWindow()
{
    bindIdle();
}

bool UserLogWindow::Create(wxWindow* parent, wxWindowID id)
{
    if (!wxHtmlWindow::Create(parent, id, wxDefaultPosition, kLeastSize, wxHW_SCROLLBAR_AUTO | wxSUNKEN_BORDER,
                              "htmlWindow"))
        return false;
    m_made = true;
    // What came meanwhile is built at the next idle time on the screen, or by flush.
    if (m_pending)
        wxWakeUpIdle();
    else
        SetPage("<html></html>");
    return true;
}

void UserLogWindow::bindIdle()
{
    IdleEvents::mark(this);
    // A tab brought forward shows its page; other roads to the screen are caught here.
    Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        event.Skip();
        if (m_pending && m_made && IsShownOnScreen())
            renderRows();
    });
}

UserLogWindow::~UserLogWindow()
{
    // A window going after its successor came must not detach the successor.
    if (UserLog::getObserver() == static_cast<ObserverBase*>(this))
        UserLog::clearWindow();
}

void UserLogWindow::addMessage(int kind, const wxString& text, int /*level*/, int /*flags*/)
{
    const int icon = kind >= 0 && kind < 3 ? kind : 0;
    m_rows.push_back("<tr><td valign=\"top\">" + wxDateTime::Now().Format("%H:%M:%S") +
                     wxString::Format("</td><td valign=\"top\"><img src=\"memory:userlog-kind%d.png\"></td><td>", icon) +
                     text + "</td></tr>");
    while (m_rows.size() > kMaxRows)
        m_rows.pop_front();
    m_pending = true;
    wxWakeUpIdle();
}

void UserLogWindow::clear()
{
    m_rows.clear();
    m_pending = false;
    if (m_made)
        SetPage("<html></html>");
}

void UserLogWindow::flush()
{
    if (m_pending && m_made)
        renderRows();
}

wxString UserLogWindow::ToText()
{
    flush();
    return wxHtmlWindow::ToText();
}

void UserLogWindow::notify(const wxString& text)
{
    addMessage(0, formattedText(text), 1, 0);
}

void UserLogWindow::renderRows()
{
    m_pending = false;
    // The icons come from the toolkit's icon theme, which is read at its first use: a log
    // behind another tab costs the start nothing.
    registerIcons();
    size_t length = 0;
    for (const wxString& row : m_rows)
        length += row.length();
    wxString page = "<html><body><table cellspacing=\"2\" cellpadding=\"0\">";
    page.reserve(page.length() + length + 32);
    for (const wxString& row : m_rows)
        page += row;
    page += "</table></body></html>";
    SetPage(page);
    Scroll(0, GetVirtualSize().y);
}

void UserLogWindow::OnLinkClicked(const wxHtmlLinkInfo& link)
{
    Logger::logMessage(0, "%s", "link=" + AddressText::withoutUserInfo(link.GetHref()));
    if (m_linkHandler)
        m_linkHandler->openLink(link.GetHref(), link.GetTarget());
}
