#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxFrame;
class wxWebView;
class wxWindow;

// The program's help: two HTML help controllers (the main one with its own frame, and an
// embedded one whose pages go into windows the program supplies), the context-help frame
// beside a dialog, and small "Help" frames with a browser view.
class HelpHelper
{
public:
    // Each adds a help book (".hhp" project file); true when every controller took it.
    static bool addBook(const wxString& path);
    static bool addEmbeddedBook(const wxString& path);
    static bool addMainBook(const wxString& path);
    // As addBook and addEmbeddedBook, but the book is read when its controller is first used:
    // reading the books is no work for the start.
    static void addBookWhenUsed(const wxString& path);
    static void addEmbeddedBookWhenUsed(const wxString& path);
    // Reads the books still waiting now (the program does once its window is up, so that the
    // first help shown does not wait for them).
    static void readWaitingBooks();

    // Shows the page with the title or index keyword in the main help frame; false when no
    // book knows it.
    static bool displayHelp(const wxString& topic);
    // The address of the page with the title or index keyword in the main help books, or ""
    // when no book knows it.
    static wxString topicPage(const wxString& topic);

    // Opens the context-help frame beside the owner at the topic (true), or closes the open one
    // (false).
    static bool toggleContextHelp(wxWindow* owner, const wxString& topic);
    static bool isContextHelpShown();
    // Where the context-help frame of an owner goes on a display of that size.
    static wxRect contextHelpRect(const wxRect& owner, const wxSize& display);
    // Where the main help frame opens on a display of that size: big enough for its contents,
    // index and search panes beside a page, never beyond the display, centred.
    static wxRect mainHelpRect(const wxSize& display);

    // Browser views. The HTML is shown as given: callers escape any outside text in it.
    static wxWebView* createHtmlView(const wxString& html, wxWindow* parent);
    static wxFrame* createHtmlHelpFrame(const wxString& html, wxWindow* parent);
    // Opens a page of the help directories or a web address; anything else is refused with a
    // log line and the view stays empty.
    static wxWebView* createUrlView(const wxString& url, wxWindow* parent);
    static wxFrame* createUrlHelpFrame(const wxString& url, wxWindow* parent);
    // The URL a browser view may open for a file path or URL, or "" when it is refused.
    static wxString viewableUrl(const wxString& target);

private:
    HelpHelper() = delete;
};
