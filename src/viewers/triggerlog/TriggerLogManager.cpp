/*
 * Runs trigger-log captures and routes their bytes. The graph's commands arrive in handleCommand;
 * a start empties the log, creates a controller for the device and opens a new file that begins
 * with a header block. Each block the controller then sends goes first to the file and then byte
 * by byte to the live log. A file error ends only the saving, so the capture and its display carry
 * on. When a path is given no device is claimed, and start does nothing.
 */
#include "viewers/triggerlog/TriggerLogManager.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/config/RawLogHelper.h"
#include "ecu/device/QuorDeviceControllerBase.h"
#include "foundation/events/RawTriggerLogEvent.h"
#include "viewers/triggerlog/TriggerLogController.h"
#include "viewers/triggerlog/TriggerLogGraph.h"
#include "viewers/triggerlog/TriggerLogImg.h"
#include "viewers/triggerlog/TriggerLogK5.h"
#include "viewers/triggerlog/TriggerLogResults.h"

#include <wx/datetime.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/window.h>


namespace
{
// Captures started within one second share a name; past this many the capture is not saved.
constexpr int kMaxNameCounter = 100;
} // namespace

TriggerLogManager::TriggerLogManager(QuorDeviceControllerBase* device, const wxString& path, TriggerLogGraph* graph,
                                     int mode)
    : m_device(device), m_path(path), m_graph(graph), m_mode(mode)
{
    // A path takes precedence over a device. Only kModeFile loads the file; with another mode
    // m_log stays null.
    if (!path.empty())
    {
        m_sourceIsFile = true;
        m_fileName = path;
        if (mode == kModeFile)
            m_log = std::make_unique<TriggerLogImg>(path);
    }
    else if (device)
    {
        // Copied before the device is stopped, so that the log keeps its own identity whatever
        // becomes of the device afterwards.
        const FirmwareInfo identity = *device->getFirmwareInfo();
        m_log = std::make_unique<TriggerLogK5>(graph);
        m_log->setFirmwareInfo(identity);
        m_sourceIsEcu = true;
        device->stopDevice(true);
    }
}

TriggerLogManager::~TriggerLogManager()
{
    // With the log gone, a block that still arrives is at most written to the file, as the cast in
    // OnRawTriggerLogEvent then yields null.
    m_log.reset();
    if (m_controller)
    {
        m_controller->stop();
        m_controller->Unbind(wxEVT_RAW_TRIGGER_LOG, &TriggerLogManager::OnRawTriggerLogEvent, this);
        m_controller.reset();
    }
    // Detection restarts only after the capture controller is destroyed, so the two do not compete
    // for the device. The weak reference is null if the device controller went first.
    if (m_sourceIsEcu && m_device)
        m_device->restartDetection();
    m_file.Close();
}

void TriggerLogManager::handleCommand(int command)
{
    switch (command)
    {
    case CMD_START:
        startCapture();
        break;
    case CMD_STOP:
        stopCapture();
        m_file.Close();
        break;
    case CMD_RESULTS:
        showResults();
        break;
    case CMD_CLOSE:
        // Found by name and not through m_resultsWindow, which is not cleared when the user closes
        // the window and could then point to a destroyed one.
        if (wxWindow* open = wxWindow::FindWindowByName(TriggerLogResults::kTitle, m_owner))
            open->Destroy();
        m_resultsWindow = nullptr;
        stopCapture();
        // Only a live log has a frame to clear; for a file log, or none, the cast gives null.
        if (auto* live = dynamic_cast<TriggerLogEvt*>(m_log.get()))
            live->clearFrame();
        break;
    default:
        break;
    }
}

void TriggerLogManager::startCapture()
{
    // Only a live source has a device to capture from.
    if (!m_sourceIsEcu || !m_log || !m_device)
        return;
    m_log->reset();
    // A stopped controller is still held here from the last capture. Its handler is already
    // unbound by then, and a second Unbind simply finds nothing.
    if (m_controller)
    {
        m_controller->stop();
        m_controller->Unbind(wxEVT_RAW_TRIGGER_LOG, &TriggerLogManager::OnRawTriggerLogEvent, this);
        m_controller.reset();
    }
    m_controller = std::make_unique<TriggerLogController>(m_device);
    m_controller->start();
    m_controller->Bind(wxEVT_RAW_TRIGGER_LOG, &TriggerLogManager::OnRawTriggerLogEvent, this);
    // Must come before openCaptureFile, which tries names only while m_file is closed; otherwise
    // the new header would be written into the previous capture's file.
    m_file.Close();
    openCaptureFile();
}

void TriggerLogManager::stopCapture()
{
    if (!m_controller)
        return;
    // The controller stays until the next start, so that the reader's end still reaches it.
    m_controller->stop();
    m_controller->Unbind(wxEVT_RAW_TRIGGER_LOG, &TriggerLogManager::OnRawTriggerLogEvent, this);
}

// Compares with plain ASCII ranges, so the result does not vary with the locale and accented
// letters are dropped. "AB 12/3" becomes "AB123", and a serial number with nothing usable becomes
// "unknown".
wxString TriggerLogManager::serialForFileName(const wxString& serial)
{
    wxString out;
    for (wxUniChar c : serial)
    {
        const wxUint32 u = c.GetValue();
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' || u == '_')
            out += c;
    }
    return out.empty() ? wxString("unknown") : out;
}

void TriggerLogManager::openCaptureFile()
{
    // Cleared for each capture, so that a new one can report its own failure.
    m_fileFailed = false;
    const wxDateTime now = wxDateTime::Now();
    // The time is written with dots because Windows does not allow colons in file names.
    const wxString stem = serialForFileName(m_device->getFirmwareInfo()->getSerialNumber()) + "-" +
                          now.Format("%Y-%m-%d") + "-" + now.Format("%H.%M.%S");
    m_log->m_creationTime = now.Format("%Y-%m-%d") + " " + now.Format("%H:%M:%S");
    wxString dir = DirHelper::getDir(DirHelper::DIR_ECU, true);
    if (!dir.empty() && !wxDirExists(dir))
        wxFileName::Mkdir(dir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    // A name already taken (two captures in one second) gets a counter rather than losing the capture.
    for (int n = 1; n <= kMaxNameCounter && !m_file.IsOpened(); ++n)
    {
        // The first try has no counter; the following ones end in "-2", "-3" and so on up to
        // "-100".
        const wxString path = dir + stem + (n == 1 ? wxString() : wxString::Format("-%d", n)) + ".triggerlog";
        if (wxFileExists(path))
            continue;
        wxLogNull quiet;
        // With overwriting off, Create also fails if the file appeared after the check above, and
        // the loop goes on to the next name.
        if (m_file.Create(path, false, wxS_IRUSR | wxS_IWUSR | wxS_IRGRP | wxS_IROTH))
            m_fileName = path;
    }
    if (!m_file.IsOpened())
    {
        reportFileFailure("The trigger log file could not be created in " + dir);
        return;
    }
    writeToFile(nullptr, 0, true);
}

void TriggerLogManager::writeToFile(const void* data, size_t size, bool header)
{
    // A closed file makes this a silent no-op, which is how a capture goes on after saving has
    // failed.
    if (!m_file.IsOpened())
        return;
    bool ok = true;
    if (header)
    {
        // If the device controller has gone, the identity stored in the log at construction fills
        // the header.
        const FirmwareInfo identity = m_device ? *m_device->getFirmwareInfo() : m_log->m_firmwareInfo;
        const std::string block = RawLogHelper::getHeaderBlock(identity, 2, true);
        ok = m_file.Write(block.data(), block.size()) == block.size();
    }
    if (ok && data && size > 0)
        ok = m_file.Write(data, size) == size;
    if (!ok)
    {
        // Closed before reporting, so that later blocks return at the top instead of failing again
        // one by one. What was written so far stays on disk.
        m_file.Close();
        reportFileFailure("The trigger log could not be written to " + m_fileName);
    }
}

void TriggerLogManager::reportFileFailure(const wxString& what)
{
    Logger::logMessage(0, "TriggerLogManager: " + what);
    // Every failure is logged, but the message box appears once a capture. The text is captured by
    // value because the box is shown after this function has returned.
    if (m_fileFailed)
        return;
    m_fileFailed = true;
    // Not from inside the byte handler: a modal box there would let the next blocks in under it.
    CallAfter([this, what] {
        wxMessageBox(what + "\nThe capture goes on but is not saved.", "Trigger log", wxOK | wxICON_ERROR, m_owner);
    });
}

void TriggerLogManager::OnRawTriggerLogEvent(RawTriggerLogEvent& event)
{
    const wxMemoryBuffer& buffer = event.getBuffer();
    const auto* bytes = static_cast<const unsigned char*>(buffer.GetData());
    const size_t size = buffer.GetDataLen();
    // Saved before the checks below, so the file gets the raw bytes even when no live log is there
    // to decode them.
    writeToFile(bytes, size, false);
    auto* live = dynamic_cast<TriggerLogEvt*>(m_log.get());
    if (!live || !bytes)
        return;
    // Alloc takes the total and not the increase: with 1000 bytes held and 64 arriving, it asks
    // for 1064.
    live->m_rawBytes.Alloc(live->m_rawBytes.size() + size);
    for (size_t i = 0; i < size; ++i)
    {
        live->m_rawBytes.Add(bytes[i]);
        live->addByte(bytes[i]);
    }
}

void TriggerLogManager::showResults()
{
    if (wxWindow* open = wxWindow::FindWindowByName(TriggerLogResults::kTitle, m_owner))
    {
        open->Show(true);
        open->SetFocus();
        return;
    }
    // The window gets a bare pointer to the log, which stays owned by the manager.
    m_resultsWindow = new TriggerLogResults(m_owner, m_log.get());
    m_resultsWindow->setFileName(m_fileName);
    m_resultsWindow->Show(true);
    m_resultsWindow->SetFocus();
}
