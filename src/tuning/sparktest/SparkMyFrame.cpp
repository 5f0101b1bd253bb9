#include "tuning/sparktest/SparkMyFrame.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "ecudata/realtime/RTDataInputSignalgen.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "ecudata/realtime/RingBuffer.h"
#include "ecudata/realtime/SyncObj.h"
#include "tuning/sparktest/AudioController.h"
#include "tuning/sparktest/AudioThread.h"
#include "tuning/sparktest/FullDuplexTest.h"
#include "tuning/sparktest/SparkTesterWidgetFactory.h"
#include "tuning/sparktest/TesterConsumerThread.h"
#include "tuning/sparktest/WriteInFileByTime.h"
#include "tuning/sparktest/QuorGridWidget.h"

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/platinfo.h>
#include <wx/statusbr.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <chrono>
#include <cstdio>
#include <vector>

namespace
{
const int kNotebookId = wxNewId();
const int kTimerId = wxNewId();
const int kShowAudioDevicesId = wxNewId();
const int kFullDuplex0Id = wxNewId();
const int kFullDuplex1Id = wxNewId();
const int kTestGaugeId = wxNewId();
const int kWriteInFileId = wxNewId();
const int kQuitId = wxNewId();
const int kAboutId = wxNewId();
const int kGridWidgetId = wxNewId();
const int kHistWidgetId = wxNewId();
const int kSparkPlotterId = wxNewId();
const int kGridByTimeId = wxNewId();
const int kQuorGaugeId = wxNewId();

// The Test Gauges entries in their menu order, with the viewer kind each makes.
struct GaugeEntry
{
    const int* id;
    const char* label;
    const char* help;
    unsigned kind;
};
const GaugeEntry kGaugeEntries[] = {
    {&kGridWidgetId, "Grid Widget", "Add Grid Widget", 1},
    {&kHistWidgetId, "2D Hist Widget", "Add 2D Hist Widget", 0},
    {&kSparkPlotterId, "Spark RPM Ploter", "Add Spark Widget", 2},
    {&kGridByTimeId, "Grid By Time", "Add Grid By Time", 3},
    {&kQuorGaugeId, "QuorGauge", "Add QuorGauge", 4},
};

wxThreadError createThread(wxThread& thread)
{
    return thread.Create();
}

SparkMyFrame::ThreadCreator s_threadCreator = &createThread;

wxString programName()
{
    return wxTheApp != nullptr ? wxTheApp->GetAppDisplayName() : wxString("TuneBench");
}
}

SparkMyFrame::SparkMyFrame(wxWindow* parent, const wxString& title, AudioBackend* backend)
    : wxFrame(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE),
      m_timer(this, kTimerId),
      m_backend(backend)
{
    // The program log stays as it is: the tester writes into it like every other window.
    Logger::log(0, "SPARK tester START!");
    std::fputs("-----------------------------", stderr);

    buildMenus();

    m_notebook = new wxNotebook(this, kNotebookId, wxDefaultPosition, wxDefaultSize, 0);
    m_logPanel = new wxPanel(m_notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    m_settingsPanel =
        new wxPanel(m_notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    m_notebook->AddPage(m_logPanel, "Log", true);
    m_notebook->AddPage(m_settingsPanel, "Settings", false);

    auto* text = new wxTextCtrl(m_logPanel, wxID_ANY, wxEmptyString, wxPoint(0, 0), wxSize(100, 150), wxTE_MULTILINE);
    m_logText = text;
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(text, 1, wxALL | wxEXPAND, 5);
    m_logPanel->SetSizer(sizer);

    CreateStatusBar(2);
    SetStatusText(_("Spark tester"), 0);
    SetStatusText(buildInfo(0), 1);

    Bind(wxEVT_MENU, &SparkMyFrame::OnShowAudioDevices, this, kShowAudioDevicesId);
    Bind(wxEVT_MENU, &SparkMyFrame::OnFullDuplex0, this, kFullDuplex0Id);
    Bind(wxEVT_MENU, &SparkMyFrame::OnFullDuplex1, this, kFullDuplex1Id);
    Bind(wxEVT_MENU, &SparkMyFrame::OnTestGauge, this, kTestGaugeId);
    Bind(wxEVT_MENU, &SparkMyFrame::OnWriteInFile, this, kWriteInFileId);
    for (const GaugeEntry& entry : kGaugeEntries)
        Bind(wxEVT_MENU, &SparkMyFrame::OnAddSignalViewer, this, *entry.id);
    Bind(wxEVT_MENU, &SparkMyFrame::OnQuit, this, kQuitId);
    Bind(wxEVT_MENU, &SparkMyFrame::OnAbout, this, kAboutId);
    Bind(wxEVT_TIMER, &SparkMyFrame::OnTimer, this, kTimerId);

    init();
    // Without a sound card nothing is ever recorded: the window says so at once.
    // The status field has room for a few words only: the whole sentence goes to the log.
    if (!FullDuplexTest(m_ringBuffer.get(), 0, nullptr, m_backend).hasAnyDevice())
    {
        SetStatusText(_("No sound card found."), 0);
        text->AppendText(AudioController::noSoundCardText() + "\n");
    }
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(m_notebook, 1, wxEXPAND);
    // The build field as wide as its text, the first taking the rest; the window wide
    // enough for both.
    if (wxStatusBar* bar = GetStatusBar())
    {
        const int margins = 40;
        const int build = bar->GetTextExtent(GetStatusBar()->GetStatusText(1)).x + margins;
        const int widths[] = {-1, build};
        bar->SetStatusWidths(2, widths);
        const int first = bar->GetTextExtent(bar->GetStatusText(0)).x + margins;
        top->SetMinSize(wxSize(first + build, -1));
    }
    // Sized by its inside, which its pages and the status fields decide: an outer size would
    // leave the inside to the frame the toolkit guesses before the window manager tells it, and
    // the window would open larger the first time than after.
    SetSizerAndFit(top);
}

SparkMyFrame::~SparkMyFrame()
{
    stopChain();
}

void SparkMyFrame::buildMenus()
{
    auto* file = new wxMenu;
    file->Append(kShowAudioDevicesId, _("&Show audio devices"), _("Show audio devices"));
    file->Append(kFullDuplex0Id, _("&Test Fullduplex 0"), _("Test Fullduplex 0"));
    file->Append(kFullDuplex1Id, _("&Test Fullduplex 1"), _("Test Fullduplex 1"));
    file->Append(kTestGaugeId, _("&Test Gauge"), _("Test Gauge"));
    file->Append(kWriteInFileId, _("Write In File"), _("Write In File"));
    file->Append(kQuitId, _("&Quit\tAlt-F4"), _("Quit the application"));
    auto* help = new wxMenu;
    help->Append(kAboutId, _("&About\tF1"), _("Show info about this application"));

    auto* bar = new wxMenuBar;
    bar->Append(file, _("&File"));
    bar->Append(help, _("&Help"));
    auto* gauges = new wxMenu;
    for (const GaugeEntry& entry : kGaugeEntries)
        gauges->Append(*entry.id, entry.label, entry.help);
    bar->Append(gauges, "&Test Gauges");
    SetMenuBar(bar);
}

void SparkMyFrame::init()
{
    m_ringBuffer = std::make_unique<RingBuffer>(kSlots, kSlotBytes);
    m_syncObj = std::make_unique<SyncObj>();
    m_dataMgr = std::make_unique<RTDataMgrFacade>(nullptr);
    m_widgetFactory = std::make_unique<SparkTesterWidgetFactory>(this, m_dataMgr.get());

    m_input = std::make_unique<RTDataInputSignalgen>(m_ringBuffer.get(), nullptr, m_syncObj.get());
    m_dataMgr->setInput(m_input.get());
    m_input->createSignalThread();

    auto* consumer = new TesterConsumerThread(m_dataMgr.get());
    std::future<void> gone = consumer->whenGone();
    if (s_threadCreator(*consumer) != wxTHREAD_NO_ERROR || consumer->Run() != wxTHREAD_NO_ERROR)
    {
        Logger::logMessage(0, L"Can't create GUI Thread!");
        // Never ran, so it cannot delete itself.
        delete consumer;
    }
    else
    {
        m_guiConsumerThread = consumer;
        m_consumerGone = std::move(gone);
    }

    auto* audio = new AudioThread(m_ringBuffer.get(), m_syncObj.get(), m_backend);
    if (s_threadCreator(*audio) != wxTHREAD_NO_ERROR || audio->Run() != wxTHREAD_NO_ERROR)
    {
        Logger::logMessage(0, L"Can't create audioThread thread!");
        delete audio;
    }
    else
    {
        m_audioThread = audio;
    }
}

void SparkMyFrame::stopChain()
{
    bool consumerGone = true;
    if (m_guiConsumerThread != nullptr)
    {
        m_guiConsumerThread->stop();
        m_guiConsumerThread->Delete();
        m_guiConsumerThread = nullptr;
        // A consumer waiting in the input for a slot is let go here.
        m_input->setActive(false);
        consumerGone = m_consumerGone.wait_for(std::chrono::milliseconds(kJoinMs)) == std::future_status::ready;
    }
    if (m_audioThread != nullptr)
    {
        m_audioThread->requestEnd();
        m_audioThread->Wait();
        delete m_audioThread;
        m_audioThread = nullptr;
    }
    if (!consumerGone)
    {
        // A consumer stuck in a viewer still walks the chain: better kept than freed under it.
        Logger::log(Logger::LEVEL_ERROR, "SparkMyFrame: the consumer thread did not end; its chain is kept");
        (void)m_widgetFactory.release();
        for (std::unique_ptr<WriteInFileByTime>& recorder : m_recorders)
            (void)recorder.release();
        (void)m_dataMgr.release();
        (void)m_input.release();
        (void)m_syncObj.release();
        (void)m_ringBuffer.release();
        return;
    }
    // The viewer windows leave the manager as they go, so they go before it, also those
    // already closed and waiting for their deletion.
    std::vector<wxWindow*> viewers;
    for (wxWindow* child : GetChildren())
        if (child->IsTopLevel())
            viewers.push_back(child);
    for (wxWindow* viewer : viewers)
    {
        wxPendingDelete.DeleteObject(viewer);
        delete viewer;
    }
    m_widgetFactory.reset();
    m_recorders.clear();
    m_dataMgr->setInput(nullptr);
    m_input.reset();
    m_dataMgr.reset();
    m_syncObj.reset();
    m_ringBuffer.reset();
}

wxString SparkMyFrame::buildInfo(int format)
{
    wxString info = programName() + " - " + wxGetLibraryVersionInfo().GetVersionString();
    if (format == 1)
    {
        const wxPlatformInfo& platform = wxPlatformInfo::Get();
        info += "-" + platform.GetOperatingSystemIdName() + "-" + platform.GetPortIdName() + " build";
    }
    return info;
}

void SparkMyFrame::setThreadCreator(ThreadCreator creator)
{
    s_threadCreator = creator != nullptr ? creator : &createThread;
}

int SparkMyFrame::idShowAudioDevices()
{
    return kShowAudioDevicesId;
}

int SparkMyFrame::idFullDuplex0()
{
    return kFullDuplex0Id;
}

int SparkMyFrame::idFullDuplex1()
{
    return kFullDuplex1Id;
}

int SparkMyFrame::idTestGauge()
{
    return kTestGaugeId;
}

int SparkMyFrame::idWriteInFile()
{
    return kWriteInFileId;
}

int SparkMyFrame::idAddSignalViewer(unsigned kind)
{
    for (const GaugeEntry& entry : kGaugeEntries)
        if (entry.kind == kind)
            return *entry.id;
    return wxID_NONE;
}

int SparkMyFrame::idQuit()
{
    return kQuitId;
}

int SparkMyFrame::idAbout()
{
    return kAboutId;
}

void SparkMyFrame::OnShowAudioDevices(wxCommandEvent&)
{
    FullDuplexTest test(m_ringBuffer.get(), 0, nullptr, m_backend);
    test.prepare();
    // The list went only to the program log; the window says what was found.
    const std::vector<wxString> devices = test.listDevices();
    wxString text = devices.empty() ? wxString(_("No audio device found")) : wxString(_("Audio devices: "));
    for (size_t i = 0; i < devices.size(); ++i)
        text += (i == 0 ? "" : ", ") + devices[i];
    SetStatusText(text, 0);
}

void SparkMyFrame::startFullDuplex(int mode)
{
    FullDuplexTest probe(m_ringBuffer.get(), 0, nullptr, m_backend);
    if (!probe.hasCaptureDevice())
    {
        SetStatusText(_("No recording device: the full-duplex test cannot run"), 0);
        return;
    }
    if (m_audioThread == nullptr)
    {
        SetStatusText(_("The audio thread is not running: the full-duplex test cannot run"), 0);
        return;
    }
    SetStatusText(wxString::Format(_("Full-duplex test %d: recording from the default input device"), mode), 0);
    m_audioThread->setMode(mode);
    m_audioThread->setRunFlag(true);
}

void SparkMyFrame::OnFullDuplex0(wxCommandEvent&)
{
    startFullDuplex(0);
}

void SparkMyFrame::OnFullDuplex1(wxCommandEvent&)
{
    startFullDuplex(1);
}

void SparkMyFrame::OnTestGauge(wxCommandEvent&)
{
    std::fputs("MainFrame::SetGaugeDialog\n", stderr);
    auto* gauge = new QuorGridWidget(this, wxID_ANY);
    gauge->Show();
    gauge->m_manager = m_dataMgr.get();
    m_dataMgr->registerViewer(gauge);
    m_dataMgr->setViewersChanged();
}

void SparkMyFrame::OnWriteInFile(wxCommandEvent&)
{
    m_recorders.push_back(std::make_unique<WriteInFileByTime>());
    WriteInFileByTime* recorder = m_recorders.back().get();
    recorder->m_manager = m_dataMgr.get();
    if (recorder->m_manager != nullptr)
    {
        m_dataMgr->setViewersChanged();
        m_dataMgr->registerViewer(recorder);
    }
    // Samples come only while a full-duplex test records; a file left with its header alone
    // and not a word would look like a tester that measured nothing.
    wxString status;
    wxString sentence;
    if (!recorder->isFileOpen())
    {
        status = _("Write In File: no file could be made");
        sentence = _("Write In File: no samples file could be made in the logs folder ") +
                   DirHelper::getDir(DirHelper::DIR_LOGS, true) + _("; nothing is written.");
    }
    else if (m_audioThread == nullptr || !m_audioThread->getRunFlag())
    {
        status = _("Write In File: start a full-duplex test to record");
        sentence = _("Write In File: the samples go to ") + recorder->getFilePath() +
                   _(" once a full-duplex test (File > Test Fullduplex 0 or 1) records from the input device; "
                     "until then the file holds its header only.");
    }
    else
    {
        status = _("Write In File: recording to ") + wxFileNameFromPath(recorder->getFilePath());
        sentence = _("Write In File: the samples go to ") + recorder->getFilePath() + ".";
    }
    SetStatusText(status, 0);
    if (m_logText != nullptr)
        m_logText->AppendText(sentence + "\n");
}

void SparkMyFrame::OnAddSignalViewer(wxCommandEvent& event)
{
    for (const GaugeEntry& entry : kGaugeEntries)
        if (*entry.id == event.GetId())
        {
            m_widgetFactory->createSignalViewer(entry.kind);
            return;
        }
}

void SparkMyFrame::OnQuit(wxCommandEvent&)
{
    Close(false);
}

void SparkMyFrame::OnAbout(wxCommandEvent&)
{
    wxMessageBox(buildInfo(1), _("Welcome to..."), wxOK | wxCENTRE, this);
}

void SparkMyFrame::OnTimer(wxTimerEvent&)
{
    Logger::logMessage(0, L"SparkMyFrame::OnTimer() ");
}
