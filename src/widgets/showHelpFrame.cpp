#include "widgets/showHelpFrame.h"

#include <wx/frame.h>
#include <wx/filename.h>
#include <wx/html/htmlwin.h>

wxFrame* showHelpFrame(const wxString& pagePath)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxS("Help"), wxDefaultPosition, wxDefaultSize,
                              wxDEFAULT_FRAME_STYLE);
    // A plain HTML view: the flag help pages are simple local pages.
    auto* page = new wxHtmlWindow(frame, wxID_ANY);
    page->LoadFile(wxFileName(pagePath));
    return frame;
}
