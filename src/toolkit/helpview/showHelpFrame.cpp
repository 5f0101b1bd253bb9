#include "toolkit/helpview/showHelpFrame.h"

#include "foundation/common/Logger.h"
#include "toolkit/helpview/WebViewLoader.h"

#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/frame.h>

wxFrame* showHelpFrame(const wxString& pagePath)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxS("Help"), wxDefaultPosition, wxDefaultSize,
                              wxDEFAULT_FRAME_STYLE);
    // A path becomes a file address; an address (a page with its anchor) is taken as it is.
    const bool isUrl = pagePath.StartsWith("file:") || pagePath.StartsWith("http:") || pagePath.StartsWith("https:");
    const wxString url = isUrl ? pagePath : wxFileSystem::FileNameToURL(wxFileName(pagePath));
    if (!WebViewLoader::create(frame, wxID_ANY, url))
        Logger::logMessage(0, "showHelpFrame(): no browser view available");
    return frame;
}
