/*
 * Keeps the list of visited addresses and the widgets that walk through it, while a subclass's
 * LoadURL() does the opening. A subclass makes its page view and passes it to InitFrame(), which
 * builds the menus, the navigation bar and the status bar; until then the widget pointers are
 * null, so methods that use them check first. Tool buttons and menu items both end in
 * OnMenuCommand(), which picks an address and hands it to LoadURL(). AddHistoryEntry() feeds the
 * list, and UpdateNavigationButtons() brings m_historyIndex back into range before GoBack() or
 * GoForward() reads an entry with it.
 */
#include "tools/browser/wxWebBrowserBase.h"

#include "toolkit/bitmapcanvas/bcButton.h"
#include "toolkit/bitmapcanvas/bcParentPanel.h"
#include "toolkit/bitmapcanvas/bcWrapper.h"
#include "foundation/common/Logger.h"
#include "toolkit/drawing/DrawHelper.h"
#include "shell/gui/IconHelper.h"

#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/uri.h>

#include <utility>

namespace
{
// Where a window starts before a subclass chooses its own home page.
const char* const kBuiltInHomePage = "about:blank";
const long kNavigationButtonStyle = 0x405;
}

// clang-format off
wxBEGIN_EVENT_TABLE(wxWebBrowserBase, wxFrame)
    EVT_BUTTON(wxWebBrowserBase::ID_BACK_BUTTON, wxWebBrowserBase::OnToolButton)
    EVT_BUTTON(wxWebBrowserBase::ID_FORWARD_BUTTON, wxWebBrowserBase::OnToolButton)
    EVT_BUTTON(wxWebBrowserBase::ID_HOME_BUTTON, wxWebBrowserBase::OnToolButton)
    EVT_BUTTON(wxWebBrowserBase::ID_RELOAD_BUTTON, wxWebBrowserBase::OnToolButton)
    EVT_TEXT_ENTER(wxWebBrowserBase::ID_ADDRESS, wxWebBrowserBase::OnAddressEnter)
    EVT_MENU_RANGE(wxWebBrowserBase::ID_MENU_BACK, wxWebBrowserBase::ID_MENU_CLOSE + 1, wxWebBrowserBase::OnMenuCommand)
wxEND_EVENT_TABLE()
// clang-format on

wxWebBrowserBase::wxWebBrowserBase(wxWindow* parent)
    : wxFrame(parent, wxID_ANY, "Browsing", wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE),
      m_homePage(kBuiltInHomePage)
{
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    ClearBackground();
}

wxWebBrowserBase::~wxWebBrowserBase() = default;

void wxWebBrowserBase::SetHomePage(const wxString& address)
{
    m_homePage = address;
}

wxString wxWebBrowserBase::GetHomePage() const
{
    return m_homePage;
}

wxString wxWebBrowserBase::NormalizeURL(const wxString& address)
{
    wxString text = address;
    if (text.EndsWith("/"))
        text.RemoveLast();
    if (text.Contains("://") || text.Contains("file:") || text.Contains("about:"))
        return text;
    return "http://" + text;
}

bool wxWebBrowserBase::isOpenableURL(const wxString& address)
{
    const wxString scheme = wxURI(address).GetScheme().Lower();
    return scheme == "http" || scheme == "https" || scheme == "file" || scheme == "about";
}

bool wxWebBrowserBase::UpdateNavigationButtons()
{
    if (m_history.empty())
        return false;
    const int last = int(m_history.size()) - 1;
    // GoBack() and GoForward() step the index without looking, and it is -1 before the first
    // entry, so both ends are put right here. With three entries, a step forward from 2 gives 3
    // and comes back to 2.
    if (m_historyIndex < 0)
        m_historyIndex = 0;
    if (m_historyIndex > last)
        m_historyIndex = last;
    // With a single entry the index is both 0 and last, so both buttons are disabled.
    if (m_backButton)
        m_backButton->Enable(m_historyIndex != 0);
    if (m_forwardButton)
        m_forwardButton->Enable(m_historyIndex != last);
    return true;
}

bool wxWebBrowserBase::GoBack()
{
    // At the first entry this gives -1, which the clamp turns back into 0: that page is then
    // opened again.
    --m_historyIndex;
    if (!UpdateNavigationButtons())
        return false;
    LoadURL(m_history[size_t(m_historyIndex)]);
    return true;
}

bool wxWebBrowserBase::GoForward()
{
    ++m_historyIndex;
    if (!UpdateNavigationButtons())
        return false;
    // The result tells that there was a history to move in, not that the page was opened; what
    // LoadURL() returns is dropped.
    LoadURL(m_history[size_t(m_historyIndex)]);
    return true;
}

bool wxWebBrowserBase::GoHome()
{
    LoadURL(m_homePage);
    return true;
}

bool wxWebBrowserBase::Reload()
{
    if (!UpdateNavigationButtons())
        return false;
    // A page visited again is appended once more, so after Back from B to A the list is A, B, A
    // and its end is the page on show, although the index stays at 0.
    LoadURL(m_history.back());
    return true;
}

void wxWebBrowserBase::AddHistoryEntry(const wxString& address)
{
    // Without an address box nothing is recorded either, so entries start only after
    // CreateNavigationBar() has run.
    if (!m_addressText)
        return;
    const wxString url = NormalizeURL(address);
    // Only an address not yet in the list, compared case-sensitively, moves the index. Entries
    // after the index are kept: with A, B, C and the index at 0, a new D gives A, B, C, D and
    // index 3.
    if (m_history.Index(url, true) == wxNOT_FOUND)
    {
        m_history.push_back(url);
        m_historyIndex = int(m_history.size()) - 1;
    }
    else if (m_history.size() > 1 && m_history.back() != url)
    {
        // A page visited again goes to the end once more; Back keeps its place.
        m_history.push_back(url);
    }
    m_addressText->SetValue(url);
}

void wxWebBrowserBase::OnAddressEnter(wxCommandEvent&)
{
    if (!m_addressText)
        return;
    // The text is copied first, since LoadURL() may lead to a change of the address box. When the
    // view later reports the same address as completed, AddHistoryEntry() finds it at the end and
    // adds no second one.
    const wxString typed = m_addressText->GetValue();
    // An address the view refused is not recorded as visited.
    if (LoadURL(typed))
        AddHistoryEntry(typed);
}

void wxWebBrowserBase::OnToolButton(wxCommandEvent& event)
{
    // Each tool does what the Navigate menu's item of its name does.
    const std::pair<int, int> menuOfTool[] = {{ID_BACK_BUTTON, ID_MENU_BACK},
                                              {ID_FORWARD_BUTTON, ID_MENU_FORWARD},
                                              {ID_HOME_BUTTON, ID_MENU_HOME},
                                              {ID_RELOAD_BUTTON, ID_MENU_RELOAD}};
    for (const auto& [tool, item] : menuOfTool)
        if (event.GetId() == tool)
        {
            // The handler is called directly with a made-up menu event, so a subclass that
            // overrides OnMenuCommand() gets the buttons as well.
            wxCommandEvent command(wxEVT_MENU, item);
            OnMenuCommand(command);
            return;
        }
}

void wxWebBrowserBase::OnMenuCommand(wxCommandEvent& event)
{
    switch (event.GetId())
    {
    case ID_MENU_BACK:
        GoBack();
        break;
    case ID_MENU_FORWARD:
        GoForward();
        break;
    case ID_MENU_HOME:
        GoHome();
        break;
    case ID_MENU_RELOAD:
        Reload();
        break;
    case ID_MENU_CLOSE:
        // Not forced: a close handler may still veto it.
        Close(false);
        break;
    // The event table's range reaches one past ID_MENU_CLOSE, and that id ends here without
    // effect.
    default:
        break;
    }
}

void wxWebBrowserBase::SetPageTitle(const wxString& title)
{
    SetTitle(title);
}

void wxWebBrowserBase::SetAddressText(const wxString& address)
{
    if (m_addressText)
        m_addressText->SetValue(address);
}

void wxWebBrowserBase::OnNavigationStart(const wxString& address)
{
    // wxFrame expects a status bar to exist when a status text is set, and navigation may start
    // before InitFrame() has made one.
    if (GetStatusBar())
        SetStatusText("Loading: " + address, 0);
}

void wxWebBrowserBase::OnNavigationStop()
{
    if (GetStatusBar())
        SetStatusText("Done", 0);
}

void wxWebBrowserBase::OnNavigationComplete(const wxString&)
{
    if (GetStatusBar())
        SetStatusText("Done", 0);
}

void wxWebBrowserBase::FocusBrowserControl()
{
    if (m_browserControl)
        m_browserControl->SetFocus();
}

void wxWebBrowserBase::OnWebCtrKeyDown(wxKeyEvent& event)
{
    Logger::logMessage(0, "wxWebBrowserBase::OnWebCtrKeyDown");
    // Without Skip() the key would stop here and not get its default handling.
    event.Skip();
}

void wxWebBrowserBase::InitFrame(wxWindow* pageView)
{
    // The view may be null when the subclass could not make one; the window then gets its bars
    // above an empty page area.
    m_browserControl = pageView;
    Bind(wxEVT_CHAR, &wxWebBrowserBase::OnWebCtrKeyDown, this);

    auto* bar = new wxMenuBar;
    auto* file = new wxMenu;
    file->Append(ID_MENU_CLOSE, "Close\tAlt-F4");
    bar->Append(file, "File");
    auto* navigate = new wxMenu;
    navigate->Append(ID_MENU_BACK, "Back\tCtrl-Back");
    navigate->Append(ID_MENU_FORWARD, "Forward");
    navigate->Append(ID_MENU_HOME, "Home");
    navigate->Append(ID_MENU_RELOAD, "Reload\tF5");
    bar->Append(navigate, "Navigate");
    SetMenuBar(bar);

    wxWindow* navigation = CreateNavigationBar();
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(navigation, 0, wxEXPAND);
    auto* pageSizer = new wxBoxSizer(wxHORIZONTAL);
    if (pageView)
        pageSizer->Add(pageView, 1, wxEXPAND);
    sizer->Add(pageSizer, 1, wxEXPAND);
    SetSizer(sizer);

    CreateStatusBar(2, wxST_SIZEGRIP | wxFULL_REPAINT_ON_RESIZE, 0);
    SetStatusText("Done", 0);
}

wxWindow* wxWebBrowserBase::CreateNavigationBar()
{
    auto* bar = new bcParentPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "panel");
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);

    struct Tool
    {
        int id;
        int icon;
    };
    const Tool tools[] = {{ID_BACK_BUTTON, IconHelper::ICON_LEFT},
                          {ID_FORWARD_BUTTON, IconHelper::ICON_RIGHT},
                          {ID_HOME_BUTTON, IconHelper::ICON_HOME},
                          {ID_RELOAD_BUTTON, IconHelper::ICON_REFRESH}};
    for (const Tool& tool : tools)
    {
        auto* button = new bcButton(bar, tool.id, IconHelper::getImage(tool.icon, 16), wxDefaultPosition,
                                    wxDefaultSize, kNavigationButtonStyle);
        button->setImage(IconHelper::getImageOfSet(IconHelper::ICON_SET_RAISED_WHITE, tool.icon, 16),
                         bcButton::BCB_PRESSED);
        // Only these two are kept, because UpdateNavigationButtons() enables and disables them;
        // Home and Reload stay usable throughout.
        if (tool.id == ID_BACK_BUTTON)
            m_backButton = button;
        else if (tool.id == ID_FORWARD_BUTTON)
            m_forwardButton = button;
        sizer->Add(new bcWrapper(button), 0, wxALL, 1);
    }

    auto* addressPanel = new wxPanel(bar, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_SUNKEN);
    addressPanel->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    auto* addressSizer = new wxBoxSizer(wxHORIZONTAL);
    m_pageIcon = new wxStaticBitmap(addressPanel, wxID_ANY, DrawHelper::loadIcon("file16.png"));
    addressSizer->Add(m_pageIcon, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 2);
    // wxTE_PROCESS_ENTER is what makes the control send the event that OnAddressEnter() is bound
    // to.
    m_addressText = new wxTextCtrl(addressPanel, ID_ADDRESS, "about:blank", wxDefaultPosition, wxSize(-1, 16),
                                   wxTE_PROCESS_ENTER | wxBORDER_NONE);
    addressSizer->Add(m_addressText, 1, wxEXPAND | wxTOP | wxLEFT, 2);
    addressPanel->SetSizer(addressSizer);
    addressSizer->Fit(addressPanel);
    sizer->Add(addressPanel, 1, wxALIGN_CENTER_VERTICAL | wxALL, 1);

    bar->SetSizer(sizer);
    return bar;
}
