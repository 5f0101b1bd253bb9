#include "tuning/sparktest/SoundFrame.h"

#include "toolkit/bitmapcanvas/ScreenFit.h"
#include "foundation/common/BuildVariant.h"
#include "foundation/common/Logger.h"
#include "tuning/sparktest/AudioController.h"
#include "tuning/sparktest/AudioPanel.h"
#include "tuning/sparktest/SparkTesterWidgetFactory.h"

#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <vector>

// Taken once at program start, in the menu's order.
const int SoundFrame::kViewerIds[6] = {wxNewId(), wxNewId(), wxNewId(), wxNewId(), wxNewId(), wxNewId()};

namespace
{
struct ViewerItem
{
    const char* label;
    const char* help;
    int kind;
};
// In the menu's order; "QuorGauge" and "Write In File" both make the samples recorder.
const ViewerItem kViewerItems[6] = {
    {"Grid Widget", "Add Grid Widget", 1},      {"2D Hist Widget", "Add 2D Hist Widget", 0},
    {"Spark RPM Ploter", "Add Spark Widget", 2}, {"Grid By Time", "Add Grid By Time", 3},
    {"QuorGauge", "Add QuorGauge", 4},          {"Write In File", "Start Write In File", 5},
};
}

SoundFrame::SoundFrame(wxWindow* parent, const wxString& title, int x, int y, AudioBackend* backend)
    : wxFrame(parent, wxID_ANY, title, wxPoint(x, y), wxSize(650, 590), wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT)
{
    auto* fileMenu = new wxMenu;
    fileMenu->Append(ID_GET_PULSE_TRAIN, "Get Pulse Train", "Get Pulse Train");
    fileMenu->Append(wxID_EXIT, _("&Quit\tAlt-F4"), _("Quit the application"));
    auto* menuBar = new wxMenuBar;
    menuBar->Append(fileMenu, _("&File"));
    if (BuildVariant::isConsole())
    {
        auto* viewers = new wxMenu;
        for (size_t i = 0; i < 6; ++i)
            viewers->Append(kViewerIds[i], kViewerItems[i].label, kViewerItems[i].help);
        menuBar->Append(viewers, "&Output Tester Gauges");
    }
    SetMenuBar(menuBar);

    SetStatusBar(new wxStatusBar(this, wxID_ANY, wxST_SIZEGRIP));

    m_audioPanel = new AudioPanel(this, backend);
    m_widgetFactory.reset(new SparkTesterWidgetFactory(this, m_audioPanel->getAudioController()->getDataMgr()));

    Bind(wxEVT_MENU, &SoundFrame::OnGetPulseTrain, this, ID_GET_PULSE_TRAIN);
    Bind(wxEVT_MENU, &SoundFrame::OnQuit, this, wxID_EXIT);
    Bind(wxEVT_MENU, &SoundFrame::OnAbout, this, wxID_ABOUT);
    for (int id : kViewerIds)
        Bind(wxEVT_MENU, &SoundFrame::OnAddSignalViewer, this, id);
    // The panel's pages need more than the default size; cut, they hide the buttons.
    ScreenFit::fitContent(this);
    Logger::logMessage(0, "SoundFrame::SoundFrame end");
}

SoundFrame::~SoundFrame()
{
    // The viewers leave the panel's manager as they go, so they go while it is still there:
    // the panel and its manager would otherwise be destroyed first, as the older child.
    std::vector<wxWindow*> viewers;
    for (wxWindow* child : GetChildren())
        if (child->IsTopLevel())
            viewers.push_back(child);
    for (wxWindow* viewer : viewers)
        delete viewer;
    m_widgetFactory.reset();
}

int SoundFrame::viewerKind(int id)
{
    for (size_t i = 0; i < 6; ++i)
        if (kViewerIds[i] == id)
            return kViewerItems[i].kind;
    return -1;
}

void SoundFrame::OnAddSignalViewer(wxCommandEvent& event)
{
    const int kind = viewerKind(event.GetId());
    if (kind >= 0)
        m_widgetFactory->createSignalViewer(unsigned(kind));
}

void SoundFrame::OnGetPulseTrain(wxCommandEvent&)
{
}

void SoundFrame::OnQuit(wxCommandEvent&)
{
    Close(true);
}

wxString SoundFrame::aboutText()
{
    // The toolkit that runs, not the one the program was first written for.
    return wxString::Format("This is the About dialog of the sound sample.\nWelcome to %s on %s",
                            wxGetLibraryVersionInfo().GetVersionString(), wxGetOsDescription());
}

void SoundFrame::OnAbout(wxCommandEvent&)
{
    wxMessageBox(aboutText(), "About", wxOK | wxICON_INFORMATION, this);
}
