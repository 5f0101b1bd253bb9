/*
 * Shows help in a main help frame, in a context-help frame beside a dialog and in browser views.
 * The first two use one wxHtmlHelpController each, reached through mainController and
 * embeddedController, which also put in the books still queued. Browser views come from
 * createView, which hooks onNavigating; the addresses they load pass viewableUrl when opened and
 * again on navigation. The controllers, the queues and the shown flag are shared without a lock,
 * so calls belong on the GUI thread.
 */
#include "shell/gui/HelpHelper.h"

#include "toolkit/bitmapcanvas/ScreenFit.h"
#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "toolkit/helpview/WebViewLoader.h"
#include "foundation/platform/AddressText.h"
#include "foundation/platform/UnicodeText.h"

#include <wx/artprov.h>
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/frame.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>
#include <wx/notebook.h>
#include <wx/uri.h>
#include <wx/webview.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace
{
bool g_contextHelpShown = false;

// Created on first use and never deleted: at exit the windows they track go first, and
// deleting a controller afterwards would reach into them.
std::vector<wxString>& pendingMainBooks()
{
    static std::vector<wxString> paths;
    return paths;
}

std::vector<wxString>& pendingEmbeddedBooks()
{
    static std::vector<wxString> paths;
    return paths;
}

// Each book waiting for the controller goes in before its first use.
wxHtmlHelpController& withPendingBooks(wxHtmlHelpController& controller, std::vector<wxString>& pending)
{
    if (!pending.empty())
    {
        // The queue is emptied before the reading starts, so each book is tried once: one that
        // cannot be read is logged and not tried again at the next use.
        const std::vector<wxString> paths = std::move(pending);
        pending.clear();
        for (const wxString& path : paths)
            if (!controller.AddBook(wxFileName(path), false))
                Logger::logMessage(0, "HelpHelper: the help book %s cannot be read", path);
    }
    return controller;
}

wxNotebook* navigationPanes(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren())
    {
        if (auto* panes = wxDynamicCast(child, wxNotebook))
            return panes;
        if (wxNotebook* panes = navigationPanes(child))
            return panes;
    }
    return nullptr;
}

// The toolkit would show its frame at a size fit for a page alone, with the panes behind the
// front one never laid out: GTK then fits their lists' scroll bars into the controls' default
// sizes and complains of a negative size. So a new frame gets room for the navigation panes,
// and every pane its layout, before it is first shown.
// Escape closes a help window as its close box does.
void closeOnEscape(wxTopLevelWindow* window)
{
    window->Bind(wxEVT_CHAR_HOOK, [window](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE && event.GetModifiers() == wxMOD_NONE)
        {
            // Close, not Destroy, so that close handlers such as onContextHelpClose still run.
            window->Close();
            return;
        }
        event.Skip();
    });
}

// Differs from the toolkit's controller only in preparing the frame between its creation and its
// first show.
class MainHelpController : public wxHtmlHelpController
{
public:
    using wxHtmlHelpController::wxHtmlHelpController;

protected:
    wxHtmlHelpFrame* CreateHelpFrame(wxHtmlHelpData* data) override
    {
        wxHtmlHelpFrame* frame = wxHtmlHelpController::CreateHelpFrame(data);
        frame->SetSize(HelpHelper::mainHelpRect(wxGetDisplaySize()));
        closeOnEscape(frame);
        if (wxNotebook* panes = navigationPanes(frame))
            for (size_t i = 0; i < panes->GetPageCount(); ++i)
            {
                // The tabs are not measured before the first show: the pane's final size
                // comes with it.
                panes->GetPage(i)->SetSize(panes->GetClientSize());
                panes->GetPage(i)->Layout();
            }
        return frame;
    }
};

wxHtmlHelpController& mainController()
{
    static wxHtmlHelpController* controller = new MainHelpController(wxHF_DEFAULT_STYLE | wxHF_OPEN_FILES);
    // The queue is looked at on each call, so a book queued after the controller exists still goes
    // in at the next use.
    return withPendingBooks(*controller, pendingMainBooks());
}

wxHtmlHelpController& embeddedController()
{
    // With wxHF_EMBEDDED the controller makes no frame of its own and shows pages in the window
    // given to SetHelpWindow.
    static wxHtmlHelpController* controller = new wxHtmlHelpController(wxHF_DEFAULT_STYLE | wxHF_EMBEDDED);
    return withPendingBooks(*controller, pendingEmbeddedBooks());
}

wxHtmlHelpWindow* helpWindowOf(wxWindow* frame)
{
    for (wxWindow* child : frame->GetChildren())
        if (auto* help = wxDynamicCast(child, wxHtmlHelpWindow))
            return help;
    return nullptr;
}

// The embedded controller must not keep pointing at a help window that is going away.
void releaseHelpWindow(wxWindow* frame)
{
    wxHtmlHelpWindow* help = helpWindowOf(frame);
    // A later context-help frame may have given the controller its own window by now; that one
    // must stay.
    if (help && embeddedController().GetHelpWindow() == help)
        embeddedController().SetHelpWindow(nullptr);
}

void onContextHelpClose(wxCloseEvent& event)
{
    g_contextHelpShown = false;
    if (auto* frame = wxDynamicCast(event.GetEventObject(), wxWindow))
        releaseHelpWindow(frame);
    // Skipping lets the default handler go on and destroy the frame.
    event.Skip();
}

wxWindow* findOpenContextHelp(wxWindow* owner, const wxString& title)
{
    // The frame is recognised by owner and title, as no pointer to it is kept. A destroyed
    // top-level window can stay among the children until idle time, so one on its way out must not
    // count as open.
    for (wxWindow* child : owner->GetChildren())
        if (child->GetLabel() == title && !child->IsBeingDeleted()
            && !(wxTheApp && wxTheApp->IsScheduledForDestruction(child)))
            return child;
    return nullptr;
}

bool isInside(const std::filesystem::path& path, const std::filesystem::path& dir)
{
    // Compares whole path parts, so "/help2/a.html" is not inside "/help" although the text begins
    // alike. Both paths must be canonical, because a ".." part would be compared as a plain name.
    auto p = path.begin();
    for (auto d = dir.begin(); d != dir.end(); ++d, ++p)
        if (p == path.end() || *p != *d)
            return false;
    return true;
}

// The canonical form of a local file inside one of the help directories, or "".
wxString helpFile(const wxString& path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    // canonical follows links and ".." parts and fails for a file that does not exist, so a link
    // in a help directory is judged by where it leads. Given an error code, it reports such a
    // failure there instead of throwing.
    const fs::path file = fs::canonical(fs::path(path.utf8_string()), error);
    if (error || !fs::is_regular_file(file, error))
        return wxString();
    for (unsigned id : {DirHelper::DIR_HELP, DirHelper::DIR_HELP_HTML})
    {
        const wxString dirText = DirHelper::getDir(id);
        if (dirText.empty())
            continue;
        const fs::path dir = fs::canonical(fs::path(dirText.utf8_string()), error);
        if (!error && isInside(file, dir))
            return UnicodeText::fromUtf8(file.string());
    }
    return wxString();
}

// Without user info, and at most 100 characters of it.
wxString shortened(const wxString& address)
{
    const wxString text = AddressText::withoutUserInfo(address);
    return text.length() > 100 ? text.Left(100) + "..." : text;
}

// Keeps every later navigation (a link in a page) to what the view may open in the first place.
void onNavigating(wxWebViewEvent& event)
{
    // about:blank is let through by name, since viewableUrl refuses its scheme.
    const wxString url = event.GetURL();
    if (url != "about:blank" && HelpHelper::viewableUrl(url).empty())
    {
        Logger::logMessage(0, "HelpHelper: refused to follow \"%s\"", shortened(url));
        event.Veto();
    }
}

wxWebView* createView(wxWindow* parent)
{
    wxWebView* view = WebViewLoader::create(parent, wxID_ANY);
    if (!view)
    {
        Logger::logMessage(0, "HelpHelper: no browser view available");
        return nullptr;
    }
    // Bound before a page is loaded, so the first navigation is checked too.
    view->Bind(WebViewLoader::navigatingEvent(), &onNavigating);
    return view;
}

wxFrame* createHelpFrame(wxWindow* parent)
{
    auto* frame = new wxFrame(parent, wxID_ANY, "Help", wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE);
    closeOnEscape(frame);
    return frame;
}
}

bool HelpHelper::addBook(const wxString& path)
{
    // Both calls are made before their results are combined, so a failure in the main controller
    // does not keep the book from the embedded one.
    const bool main = addMainBook(path);
    const bool embedded = addEmbeddedBook(path);
    return main && embedded;
}

void HelpHelper::addBookWhenUsed(const wxString& path)
{
    pendingMainBooks().push_back(path);
    pendingEmbeddedBooks().push_back(path);
}

void HelpHelper::addEmbeddedBookWhenUsed(const wxString& path)
{
    pendingEmbeddedBooks().push_back(path);
}

void HelpHelper::readWaitingBooks()
{
    // Fetching each controller is enough to read its queue.
    mainController();
    embeddedController();
}

bool HelpHelper::addEmbeddedBook(const wxString& path)
{
    return embeddedController().AddBook(wxFileName(path), false);
}

bool HelpHelper::addMainBook(const wxString& path)
{
    return mainController().AddBook(wxFileName(path), false);
}

bool HelpHelper::displayHelp(const wxString& topic)
{
    const bool shown = mainController().Display(topic);
    // Asked for after Display, which makes the frame on first use.
    if (wxHtmlHelpFrame* frame = mainController().GetFrame())
        ScreenFit::fitContent(frame);
    return shown;
}

wxRect HelpHelper::mainHelpRect(const wxSize& display)
{
    // At least a tenth of the display stays free each way. 1920 x 1080 gives the full 1024 x 720
    // at (448, 180); 800 x 600 gives 720 x 540 at (40, 30).
    const int width = std::min(1024, display.GetWidth() - display.GetWidth() / 10);
    const int height = std::min(720, display.GetHeight() - display.GetHeight() / 10);
    return wxRect((display.GetWidth() - width) / 2, (display.GetHeight() - height) / 2, width, height);
}

wxString HelpHelper::topicPage(const wxString& topic)
{
    wxHtmlHelpData* data = mainController().GetHelpData();
    if (!data || topic.empty())
        return wxString();
    // Contents titles are searched before index keywords, ignoring case, and the first match wins.
    for (const wxHtmlHelpDataItems* items : {&data->GetContentsArray(), &data->GetIndexArray()})
        for (size_t i = 0; i < items->GetCount(); ++i)
            if ((*items)[i].name.IsSameAs(topic, false))
                return (*items)[i].GetFullPath();
    return wxString();
}

bool HelpHelper::toggleContextHelp(wxWindow* owner, const wxString& topic)
{
    const wxString title = owner->GetLabel() + " Help";
    if (wxWindow* open = findOpenContextHelp(owner, title))
    {
        // Destroy sends no close event, so the work of onContextHelpClose is done here: the
        // controller lets go of the window before it is destroyed, and the flag is cleared.
        open->Unbind(wxEVT_CLOSE_WINDOW, &onContextHelpClose);
        releaseHelpWindow(open);
        open->Destroy();
        g_contextHelpShown = false;
        return false;
    }

    const wxRect rect = contextHelpRect(owner->GetRect(), wxGetDisplaySize());
    auto* frame = new wxFrame(owner, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
                              wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT);
    frame->SetIcon(wxArtProvider::GetIcon(wxART_QUESTION, wxART_OTHER));
    frame->SetSize(rect);

    // Fetched before the window is made, so the queued books are already in the help data handed
    // to it.
    wxHtmlHelpController& controller = embeddedController();
    // No tool bar and no navigation panel: the frame shows the page alone.
    auto* help = new wxHtmlHelpWindow(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxTAB_TRAVERSAL | wxNO_BORDER, wxHF_OPEN_FILES,
                                      controller.GetHelpData());
    // An embedded controller displays into its current window, so the window is set before
    // Display.
    controller.SetHelpWindow(help);
    controller.Display(topic);

    closeOnEscape(frame);
    frame->Show();
    frame->Bind(wxEVT_CLOSE_WINDOW, &onContextHelpClose);
    // Showing the frame can take the focus; this gives it back, so typing goes on in the owner.
    owner->SetFocus();
    g_contextHelpShown = true;
    return true;
}

bool HelpHelper::isContextHelpShown()
{
    return g_contextHelpShown;
}

wxRect HelpHelper::contextHelpRect(const wxRect& owner, const wxSize& display)
{
    const int W = display.GetWidth();
    const int H = display.GetHeight();
    // On a 1920 x 1080 display an owner of 600 x 400 at (100, 100) gets a frame of 640 x 540. It
    // fits to the right, at x = 700. With the owner at x = 1200 the right side would end past
    // 1919, so the frame goes left, to x = 560.
    const int width = std::max(owner.width, W / 3);
    const int height = std::max(owner.height, H / 2);

    int candidate = owner.x + owner.width;
    if (candidate + width - 1 > W - 1)
        candidate = owner.x - width;
    // With no room on either side the frame overlaps the owner, 10 pixels in from its left edge.
    // If it would still run off the display, it is centred across it.
    if (candidate < 0)
        candidate = owner.x + 10;
    const int x = (candidate + width - 1 > W - 1 || candidate < 0) ? (W - width) / 2 : candidate;

    int y = owner.y;
    // A frame that does not fit at the owner's height is centred, not shifted: owner y = 700 with
    // height 540 on a display 1080 high gives y = 270.
    if (y < 0 || y + height - 1 > H - 1)
        y = (H - height) / 2;
    return wxRect(x, y, width, height);
}

wxWebView* HelpHelper::createHtmlView(const wxString& html, wxWindow* parent)
{
    wxWebView* view = createView(parent);
    if (view)
        view->SetPage(html, wxString());
    return view;
}

wxFrame* HelpHelper::createHtmlHelpFrame(const wxString& html, wxWindow* parent)
{
    wxFrame* frame = createHelpFrame(parent);
    // The view may be null when no browser view is available; the frame is returned even so, empty
    // and not yet shown.
    createHtmlView(html, frame);
    return frame;
}

wxWebView* HelpHelper::createUrlView(const wxString& url, wxWindow* parent)
{
    wxWebView* view = createView(parent);
    if (!view)
        return nullptr;
    const wxString target = viewableUrl(url);
    if (target.empty())
        Logger::logMessage(0, "HelpHelper: refused to open \"%s\": neither a help page nor a web address",
                           shortened(url));
    else
        view->LoadURL(target);
    return view;
}

wxFrame* HelpHelper::createUrlHelpFrame(const wxString& url, wxWindow* parent)
{
    wxFrame* frame = createHelpFrame(parent);
    createUrlView(url, frame);
    return frame;
}

// Web addresses pass unchanged, while files are reduced to their canonical place in a help
// directory. It must also accept its own results, because onNavigating checks the URL that
// createUrlView loads.
wxString HelpHelper::viewableUrl(const wxString& target)
{
    const wxURI uri(target);
    const wxString scheme = uri.GetScheme().Lower();
    if (scheme == "http" || scheme == "https")
        return uri.HasServer() ? target : wxString();

    wxString path = target;
    wxString fragment;
    if (scheme == "file")
    {
        // The anchor of a help page is not part of its file name.
        path = target.BeforeFirst('#', &fragment);
        // The anchor is cut off before the escapes are decoded, so "a%23b.html#top" names the file
        // "a#b.html" with anchor "top". In a plain path a '#' stays part of the file name.
        path = wxFileSystem::URLToFileName(path).GetFullPath();
    }
    else if (!scheme.empty())
        return wxString();

    // A relative path is taken from the current working directory, then has to lie in a help
    // directory like an absolute one.
    wxFileName name(path);
    if (path.empty() || !name.MakeAbsolute())
        return wxString();
    const wxString file = helpFile(name.GetFullPath());
    if (file.empty())
        return wxString();
    // The URL is built from the canonical file, not from the caller's text, and the anchor is put
    // back afterwards.
    const wxString url = wxFileSystem::FileNameToURL(wxFileName(file));
    return fragment.empty() ? url : url + "#" + fragment;
}
