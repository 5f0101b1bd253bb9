// Windows of their own that the menus open: the GPS receiver search, the session chooser and
// the web browser; one of the files implementing MainFrame.h.
#include "application/mainwindow/MainFrame.h"

#include "application/app/QuorTuneController.h"
#include "toolkit/bitmapcanvas/ScreenFit.h"
#include "tools/browser/wxWebBrowserActiveX.h"
#include "foundation/common/DirHelper.h"
#include "tools/settings/GPSConfigDialog.h"
#include "tools/settings/SessionSelectFrame.h"

#include <wx/filefn.h>
#include <wx/filename.h>

void MainFrame::OnGpsDetection(wxCommandEvent&)
{
    // Frees both serial ports while it lives and starts the links again when it goes.
    GPSConfigDialog dialog(this, m_quorTuneController);
    dialog.ShowModal();
}

void MainFrame::OnSessionChooser(wxCommandEvent&)
{
    auto* frame = new SessionSelectFrame(this, wxID_ANY, "Session chooser");
    frame->CentreOnParent();
    // The toolkit measures the session list only once it is realised.
    ScreenFit::fitContent(frame);
    frame->Show();
}

void MainFrame::OnWebBrowser(wxCommandEvent&)
{
    auto* browser = new wxWebBrowserActiveX(this);
    // The help's start page is the one page every tree holds.
    const wxString start = DirHelper::getDir(DirHelper::DIR_HELP_HTML, true) + "index.html";
    if (wxFileExists(start))
        browser->SetHomePage(wxFileName::FileNameToURL(wxFileName(start)));
    browser->Maximize();
    browser->Show();
    browser->GoHome();
}
