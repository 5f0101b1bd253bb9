// The yardstick of the start benchmark: the least a wxWidgets program shows, a frame with a
// menu bar and a status bar. It says when its window is up exactly as tunebench does (the
// first idle pass with the frame shown on screen, on standard error while
// TUNEBENCH_START_REPORT is set), so both are timed by the same rule.
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/stopwatch.h>
#include <wx/time.h>

#include <cstdio>
#include <cstdlib>

namespace
{
class BareFrameApp : public wxApp
{
public:
    BareFrameApp() { m_sinceCreated.Start(); }

    bool OnInit() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "Bare frame", wxDefaultPosition, wxSize(1024, 700));
        auto* file = new wxMenu;
        file->Append(wxID_EXIT, "E&xit\tCtrl+Q");
        auto* help = new wxMenu;
        help->Append(wxID_ABOUT, "&About");
        auto* bar = new wxMenuBar;
        bar->Append(file, "&File");
        bar->Append(help, "&Help");
        m_frame->SetMenuBar(bar);
        m_frame->CreateStatusBar(2);
        m_frame->SetStatusText("Ready");
        m_frame->Bind(wxEVT_MENU, [this](wxCommandEvent&) { m_frame->Close(true); }, wxID_EXIT);
        m_frame->Centre();
        m_frame->Show(true);
        Bind(wxEVT_IDLE, &BareFrameApp::reportWindowUp, this);
        return true;
    }

private:
    void reportWindowUp(wxIdleEvent& event)
    {
        event.Skip();
        if (!m_frame->IsShownOnScreen())
            return;
        Unbind(wxEVT_IDLE, &BareFrameApp::reportWindowUp, this);
        if (wxGetenv("TUNEBENCH_START_REPORT"))
        {
            std::fprintf(stderr, "start: main window up at %lld us, %ld ms after the program object\n",
                         static_cast<long long>(wxGetUTCTimeUSec().GetValue()), m_sinceCreated.Time());
            std::fflush(stderr);
        }
    }

    wxFrame* m_frame = nullptr;
    wxStopWatch m_sinceCreated;
};
}

wxIMPLEMENT_APP_NO_MAIN(BareFrameApp);

int main(int argc, char** argv)
{
    // tunebench spares itself the toolkit's probe of the GL visuals (some 50 MB and tens of
    // milliseconds); a yardstick that paid for it would flatter the comparison.
    if (!std::getenv("GDK_GL"))
        setenv("GDK_GL", "disable", 0);
    return wxEntry(argc, argv);
}
