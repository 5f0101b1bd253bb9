#include "sparktest/AudioPanel.h"

#include "common/Logger.h"
#include "common/FileDialogPath.h"
#include "realtime/RTDataMgrFacade.h"
#include "sparktest/AudioController.h"
#include "sparktest/RpmFromFile.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/intl.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbox.h>

namespace
{
enum
{
    ID_RPM_SLIDER = 1001,
    ID_FILE_PLAY_BUTTON = 1006
};
}

wxBEGIN_EVENT_TABLE(AudioPanel, wxPanel)
    EVT_BUTTON(ID_FILE_PLAY_BUTTON, AudioPanel::OnFilePlayButton)
wxEND_EVENT_TABLE()

AudioPanel::AudioPanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER),
      m_rpmFromFile(nullptr),
      m_audioController(new AudioController()),
      m_notebook(nullptr),
      m_rpmSlider(nullptr)
{
    m_notebook = new wxNotebook(this, wxID_ANY);
    createSignalgenPanel();

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_notebook, 1, wxEXPAND, 0);
    SetSizer(sizer);

    m_rpmSlider->SetValue(1000);
    // The file playback is refreshed by this manager's pushes.
    m_audioController->initDataInput();
}

AudioPanel::~AudioPanel()
{
    Logger::logMessage(0, "DTOR AudioPanel: START ");
    // The player leaves the controller's manager before the manager goes.
    delete m_rpmFromFile;
    delete m_audioController;
}

void AudioPanel::createSignalgenPanel()
{
    auto* page = new wxPanel(m_notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                             wxTAB_TRAVERSAL | wxNO_BORDER);
    auto* pageSizer = new wxBoxSizer(wxVERTICAL);

    auto* rpmBox = new wxStaticBoxSizer(wxVERTICAL, page, _("&RPM"));
    m_rpmSlider = new wxSlider(rpmBox->GetStaticBox(), ID_RPM_SLIDER, 0, 0, 12000,
                               wxDefaultPosition, wxDefaultSize, wxSL_HORIZONTAL | wxSL_LABELS);
    m_rpmSlider->SetTickFreq(40);
    rpmBox->Add(m_rpmSlider, 1, wxEXPAND, 0);
    pageSizer->Add(rpmBox, 0, wxEXPAND | wxALL, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(page, ID_FILE_PLAY_BUTTON, _("Play from .csv &file")), 0, wxALL, 5);
    pageSizer->Add(buttons, 0, wxEXPAND, 0);

    page->SetSizer(pageSizer);
    m_notebook->AddPage(page, _("Live Playback"));
}

void AudioPanel::OnFilePlayButton(wxCommandEvent&)
{
    Logger::logMessage(0, "void AudioPanel::OnFilePlayButton");
    if (m_rpmFromFile != nullptr)
    {
        m_rpmFromFile->rewind();
        return;
    }
    if (m_playbackFile.empty())
    {
        wxFileDialog dialog(this, _("Open data log"), wxEmptyString, wxEmptyString,
                            _("Data logs (*.csv;*.txt)|*.csv;*.txt|All files (*.*)|*.*"),
                            wxFD_OPEN | wxFD_FILE_MUST_EXIST);
        const wxString path = FileDialogPath::ask(dialog);
        if (path.empty())
            return;
        setPlaybackFile(path);
    }

    m_rpmFromFile = new RpmFromFile(this, m_playbackFile);
    RTDataMgrFacade* manager = m_audioController->getDataMgr();
    m_rpmFromFile->m_manager = manager;
    if (manager != nullptr)
    {
        manager->setViewersChanged();
        manager->registerViewer(m_rpmFromFile);
    }
}
