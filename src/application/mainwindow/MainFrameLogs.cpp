// The log commands of the Tools menu: recording, markers, the CSV converter, the external log
// viewer and the MSQ export, and the key that makes paused live graphs follow again; one of the
// files implementing MainFrame.h.
#include "application/mainwindow/MainFrame.h"

#include "application/app/QuorTuneController.h"
#include "toolkit/bitmapcanvas/bcStatusBar.h"
#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/common/UserLog.h"
#include "foundation/config/ConfigBase.h"
#include "foundation/config/ConfigFile.h"
#include "ecu/eculink/InputEvent.h"
#include "ecu/eculink/Voru.h"
#include "foundation/events/ECULogEvent.h"
#include "ecu/eculink/VORUPacket.h"
#include "viewers/loggraph/MultiValueGraph.h"
#include "tools/logtools/Raw2HighConverterDialog.h"
#include "ecudata/realtime/LogHistoryMgr.h"
#include "foundation/sqlite/RecentQuorFiles.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/textentry.h>
#include <wx/treectrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace
{
// A marker is a page-state packet, as the data acquisition's start mark; the log graph lists
// those among its markers. Payloads 2 and 3 frame page sets and are never used here.
constexpr uint8_t kMarkerPayload = Voru::MARK_STARTED;

// Every file of the folder with the pattern, newest first; ties keep the listing's order.
wxArrayString filesNewestFirst(const wxString& folder, const wxString& pattern)
{
    wxArrayString found;
    if (folder.empty() || !wxDirExists(folder))
        return found;
    wxDir::GetAllFiles(folder, &found, pattern, wxDIR_FILES);
    std::stable_sort(found.begin(), found.end(), [](const wxString& a, const wxString& b) {
        return wxFileModificationTime(a) > wxFileModificationTime(b);
    });
    return found;
}

// The program of a setting: a path as it stands, a bare name looked up in PATH.
wxString findProgram(const wxString& program)
{
    if (program.empty())
        return wxString();
    if (program.Contains(wxFileName::GetPathSeparator()))
        return wxFileName::IsFileExecutable(program) ? program : wxString();
    wxPathList path;
    path.AddEnvList("PATH");
    const wxString found = path.FindAbsoluteValidPath(program);
    return !found.empty() && wxFileName::IsFileExecutable(found) ? found : wxString();
}
}

bool MainFrame::followPausedGraphs(const wxKeyEvent& event)
{
    // A graph with the keyboard takes its keys itself; text fields, grids, lists and trees
    // keep Ctrl+End for their own end.
    wxWindow* focus = wxWindow::FindFocus();
    if (dynamic_cast<wxTextEntry*>(focus) != nullptr)
        return false;
    for (wxWindow* window = focus; window != nullptr && !window->IsTopLevel(); window = window->GetParent())
        if (dynamic_cast<MultiValueGraph*>(window) != nullptr || dynamic_cast<wxGrid*>(window) != nullptr ||
            dynamic_cast<wxListCtrl*>(window) != nullptr || dynamic_cast<wxTreeCtrl*>(window) != nullptr)
            return false;
    std::vector<MultiValueGraph*> graphs;
    const std::function<void(wxWindow*)> collect = [&](wxWindow* window) {
        if (auto* graph = dynamic_cast<MultiValueGraph*>(window))
            graphs.push_back(graph);
        for (wxWindow* child : window->GetChildren())
            if (!child->IsTopLevel())
                collect(child);
    };
    collect(this);
    bool followed = false;
    for (MultiValueGraph* graph : graphs)
        if (graph->IsShownOnScreen() && graph->followTheEcuByKey(event))
            followed = true;
    return followed;
}

void MainFrame::OnRecordingEvent(ECULogEvent& event)
{
    // The logging tools listen to the same controller.
    event.Skip();
    if (event.getState() != ECULogEvent::kLogOff || !m_quorTuneController)
        return;
    const wxString recorded = m_quorTuneController->getRecordFileName();
    // A recording that never got a file is nothing to open again.
    if (recorded.empty() || !wxFileExists(recorded))
        return;
    RecentQuorFiles::updateFile(recorded, true);
    updateRecentMenus(1);
}

void MainFrame::OnToggleLogging(wxCommandEvent&)
{
    if (m_quorTuneController)
        m_quorTuneController->toggleLogging(!m_quorTuneController->isLogging());
}

void MainFrame::OnAddLogMarker(wxCommandEvent&)
{
    if (!m_quorTuneController)
        return;
    // The user learns where the marker went: the live history puts it on the next record the
    // link brings, so it is stored now, before another record comes; a log shown from a file
    // takes no marker.
    LogHistoryMgr* history = m_quorTuneController->getLogHistory();
    const bool live = history != nullptr && !history->isFromFile();
    const bool logging = m_quorTuneController->isLogging();
    const wxString file = logging ? " in " + wxFileName(m_quorTuneController->getRecordFileName()).GetFullName() : wxString();
    if (live)
    {
        const int records = history->getRecordCount(LogHistoryBase::LHK_REALTIME);
        const std::unique_ptr<DoubleHash> last = records > 0 ? history->getRecord(records - 1) : nullptr;
        const wxString at = last != nullptr && last->count("time") != 0
                                ? " after " + MultiValueGraph::formatTime(MultiValueGraph::recordTimeMs(last.get()), false)
                                : wxString();
        UserLog::log(UserLog::KIND_INFO, wxString::Format("Marker added at record %d", records) + at + file);
    }
    else if (logging)
        UserLog::log(UserLog::KIND_INFO, "Marker added" + file);
    else
        UserLog::log(UserLog::KIND_WARNING, "No marker added: a log file is shown, not the ECU's live data");
    InputEvent event(0);
    event.setPacket(VORUPacket(0, Voru::PAGE_TRANSFER_STATE, 1, &kMarkerPayload));
    m_quorTuneController->ProcessEvent(event);
    if (!m_quorTuneController->isLogging() || !m_statusBar)
        return;
    const wxString icon = DirHelper::getDir(DirHelper::DIR_ICONS, true) + "wFile.png";
    StatusTextDesc shown = m_statusBar->getStatusTextDesc(0);
    if (wxFileExists(icon))
        shown.m_iconFile = icon;
    m_statusBar->setStatusTextDesc(shown, false);
    m_statusTimer.StartOnce(1000);
}

void MainFrame::OnStatusTimer(wxTimerEvent&)
{
    if (!m_statusBar)
        return;
    StatusTextDesc logo = m_statusBar->getStatusTextDesc(0);
    const wxString logoPath = DirHelper::getDir(DirHelper::DIR_ICONS, true) + "quorlogo-icon-16.png";
    logo.m_iconFile = wxFileExists(logoPath) ? logoPath : wxString();
    m_statusBar->setStatusTextDesc(logo, false);
}

void MainFrame::openLogConverter(const wxArrayString& inputs)
{
    auto* converter = new Raw2HighConverterDialog(this);
    for (const wxString& input : inputs)
        converter->addInputFile(input);
    converter->CentreOnParent(wxBOTH);
    converter->Show();
}

void MainFrame::OnLogToCsvConverter(wxCommandEvent&)
{
    openLogConverter(wxArrayString());
}

void MainFrame::convertRecordedLogs(bool all)
{
    const wxString folder = DirHelper::getEcuSaveDir();
    wxArrayString logs = filesNewestFirst(folder, "*.quorlog");
    if (logs.empty())
    {
        wxMessageBox("Couldn't find \"*.quorlog\" in dir: " + folder, "Error", wxOK | wxICON_ERROR, this);
        return;
    }
    if (!all)
        logs.resize(1);
    openLogConverter(logs);
}

void MainFrame::OnConvertLastLog(wxCommandEvent&)
{
    convertRecordedLogs(false);
}

void MainFrame::OnConvertAllLog(wxCommandEvent&)
{
    convertRecordedLogs(true);
}

void MainFrame::OnOpenLastLog(wxCommandEvent&)
{
    const wxString folder = DirHelper::getEcuSaveDir();
    ConfigFile* settings = getConfigFile(SETTINGS_PROGRAM);
    const wxString viewer =
        settings ? settings->read("/environment/ExtLogViewer", "QuorLogger.exe") : wxString("QuorLogger.exe");
    const wxString program = findProgram(viewer);
    if (program.empty())
    {
        // The maker's viewer is a Windows program and a fresh tree names it: without the viewer
        // the setting names, the newest recorded log opens in our own log viewer, in a frame of
        // its own beside the live window.
        const wxArrayString recorded = filesNewestFirst(folder, "*.quorlog");
        if (recorded.empty())
        {
            wxMessageBox("Couldn't find \"*.quorlog\" in dir: " + folder, "Error", wxOK | wxICON_ERROR, this);
            return;
        }
        UserLog::log(UserLog::KIND_INFO, "The external log viewer \"" + viewer + "\" is not there (ExtLogViewer in Preferences > "
                        "Environment Config): the last log opens in the log viewer of QuorTune.");
        Logger::logMessage(0, "%s", "MainFrame::OnOpenLastLog() own viewer: " + recorded[0]);
        openLogInSeparateFrame(recorded[0]);
        return;
    }
    const wxArrayString logs = filesNewestFirst(folder, "*.csv");
    if (logs.empty())
    {
        wxMessageBox("Couldn't find \"*.csv\" in dir: " + folder, "Error", wxOK | wxICON_ERROR, this);
        return;
    }
    // No shell: the log's path is one argument whatever it holds.
    const wxScopedCharBuffer programText = program.utf8_str();
    const wxScopedCharBuffer logText = logs[0].utf8_str();
    const char* const argv[] = {programText.data(), logText.data(), nullptr};
    Logger::logMessage(0, "%s", "MainFrame::OnOpenLastLog() " + program + " " + logs[0]);
    if (wxExecute(argv, wxEXEC_ASYNC) <= 0)
        wxMessageBox("The external log viewer \"" + viewer + "\" cannot be started.", "Error", wxOK | wxICON_ERROR,
                     this);
}

void MainFrame::OnMsqExport(wxCommandEvent&)
{
    wxString path;
    if (m_quorTuneController && m_quorTuneController->exportMsq(path))
        wxMessageBox("MSQ file has been saved to: " + path, "MSQ export", wxOK | wxICON_INFORMATION, this);
    else
        wxMessageBox("Cant create MSQ file!\nPlease connect QUOR or open a quorlog file!", "MSQ export",
                     wxOK | wxICON_ERROR, this);
}
