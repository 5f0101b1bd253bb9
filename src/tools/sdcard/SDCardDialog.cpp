/*
 * Searches an SD card, through the ECU or in an image file, lists its logs, and saves or
 * summarises the chosen ones. The clients report by events, and onSDCardEvent moves the dialog
 * from stage to stage. A saving run is a chain: saveNext starts one file, fileDownloaded writes it
 * and posts the request for the next. With a device, m_linkHeld tells whether the dialog still has
 * the link; once it is false, card events are dropped. Closing may happen inside a yield or a
 * running image call, so handler and dialog are deleted only after those have returned.
 */
#include "tools/sdcard/SDCardDialog.h"

#include "toolkit/bitmapcanvas/InfoWindow.h"
#include "ecu/cardclients/SDCardEvent.h"
#include "ecu/cardclients/SDCardFileDownloader.h"
#include "ecu/cardclients/SDImageHandler.h"
#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/common/QuorContextHelper.h"
#include "foundation/config/FirmwareInfo.h"
#include "ecu/device/QuorDeviceControllerBase.h"
#include "ecu/device/QuorTuneEventDispatcher.h"
#include "ecu/device/SDCardController.h"
#include "ecu/eculink/CommunicationEvent.h"
#include "shell/gui/ProgressBar.h"
#include "tools/sdcard/SDCardDownloadPanel.h"
#include "tools/sdcard/SDCardResultDialog.h"
#include "tools/sdcard/SDCardSearchPanel.h"
#include "ecudata/staticdata/SDCardLogFileWriter.h"
#include "ecudata/staticdata/STDataModelSerial.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/filefn.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

wxBEGIN_EVENT_TABLE(SDCardDialog, wxDialog)
    EVT_CLOSE(SDCardDialog::OnClose)
wxEND_EVENT_TABLE()

SDCardDialog::SDCardDialog(wxWindow* parent, FirmwareInfo* info, STDataModelBase* image, MTConfigData* description,
                           QuorDeviceControllerBase* device)
    : wxDialog(parent, wxID_ANY, "SD Card overview"), m_device(device), m_image(image), m_description(description)
{
    init(info);
    const int serial = m_info ? m_info->getSerialNumberValue() : -1;
    // The list is static and outlives the dialog. It is kept only when it was marked with state 1
    // for the same serial number; an image dialog leaves state 2, so the next device dialog drops
    // the list.
    if (SDCardFileDownloader::getListCacheState() != 1 || SDCardFileDownloader::getListOwnerSerial() != serial)
        SDCardFileDownloader::invalidateList();
    SDCardFileDownloader::setListOwnerSerial(serial);
    SDCardFileDownloader::setListCacheState(1);
    createControls();
    // Bound before startSearch, whose client reports to this dialog.
    Bind(wxEVT_SD_CARD, &SDCardDialog::onSDCardEvent, this);
    Bind(wxEVT_COMMUNICATION, &SDCardDialog::onCommunicationEvent, this);
    if (!m_device)
    {
        Logger::logMessage(0, "SDCardDialog::SDCardDialog(wxWindow*, FirmwareInfo*, STDataModelBase*, MTConfigData*, "
                              "QuorDeviceControllerBase*) in line:%d QuorDeviceControllerBase is NULL!!",
                           __LINE__);
        return;
    }
    // Read before the search takes the link, so that giveLinkBack can set the same rate again.
    m_restoreBaudRate = m_device->getDeviceInfo().getSerialConfig().getBaudRate();
    startSearch();
}

SDCardDialog::SDCardDialog(wxWindow* parent, FirmwareInfo* info, STDataModelBase* image, MTConfigData* description,
                           SDImageHandler* imageHandler)
    : wxDialog(parent, wxID_ANY, "SD Card overview"), m_imageHandler(imageHandler), m_image(image),
      m_description(description)
{
    init(info);
    // A list read from a card or from another image says nothing about this one, so it is dropped
    // unconditionally.
    SDCardFileDownloader::invalidateList();
    SDCardFileDownloader::setListCacheState(2);
    createControls();
    Bind(wxEVT_SD_CARD, &SDCardDialog::onSDCardEvent, this);
    m_downloadPanel->disableRescan();
    if (!m_imageHandler)
    {
        Logger::logMessage(0, "SDCardDialog::SDCardDialog(wxWindow*, FirmwareInfo*, STDataModelBase*, MTConfigData*, "
                              "SDImageHandler*) in line:%d SDImageHandler is NULL!!",
                           __LINE__);
        return;
    }
    startSearch();
}

SDCardDialog::~SDCardDialog()
{
    // Does nothing after closeDialog, which has already left the dispatcher; it matters when the
    // dialog is deleted another way.
    listenToLink(false);
    // The dialog owns the image handler but not the device. The pointer is null when
    // releaseImageHandler has deleted it already.
    delete m_imageHandler;
}

void SDCardDialog::listenToLink(bool on)
{
    if (on)
    {
        // The device controller reports a failed link to its windows through the dispatcher.
        if (!m_dispatcher && m_device)
            m_dispatcher = dynamic_cast<QuorTuneEventDispatcher*>(m_device->getEventHandler());
        if (m_dispatcher)
        {
            // Removed first, so that a rescan, which comes through here again, does not register
            // the dialog twice.
            m_dispatcher->removeHandler(this);
            m_dispatcher->addHandler(this);
        }
        return;
    }
    // A window that closes takes the dispatcher from the device first; it is not ours to touch then.
    if (m_dispatcher && m_device && m_device->getEventHandler() == m_dispatcher)
        m_dispatcher->removeHandler(this);
    m_dispatcher = nullptr;
}

int SDCardDialog::ShowModal()
{
    // While this is set, closeDialog only hides the dialog, because the modal loop below still
    // uses it.
    m_inShowModal = true;
    const int result = wxDialog::ShowModal();
    m_inShowModal = false;
    // A modal loop that ended without OnClose or the close button still needs the link or the
    // image handler released. Either branch may call Destroy, so the dialog must live on the heap
    // and the caller must not delete it.
    if (!m_closing)
    {
        wxCloseEvent close(wxEVT_CLOSE_WINDOW, GetId());
        OnClose(close);
    }
    else
        destroyIfPending();
    return result;
}

void SDCardDialog::init(FirmwareInfo* info)
{
    m_stopWatch.Start();
    // A registered object wins over the argument. With neither, m_info stays null, which the
    // constructor and the save methods check for.
    auto* registered = wxDynamicCast(QuorContextHelper::getObject("FirmwareInfo"), FirmwareInfo);
    m_info = registered ? registered : info;
}

void SDCardDialog::createControls()
{
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    auto* main = new wxBoxSizer(wxVERTICAL);
    auto* searchSizer = new wxBoxSizer(wxVERTICAL);
    m_searchPanel = new SDCardSearchPanel(this);
    searchSizer->Add(m_searchPanel, 0, wxEXPAND | wxALL, 5);
    main->Add(searchSizer, 1, wxEXPAND | wxALL, 5);
    auto* downloadSizer = new wxBoxSizer(wxVERTICAL);
    m_downloadPanel = new SDCardDownloadPanel(this);
    downloadSizer->Add(m_downloadPanel, 0, wxEXPAND | wxALL, 2);
    main->Add(downloadSizer, 0, wxEXPAND | wxALL, 5);
    m_downloadPanel->Hide();
    SetSizer(main);
    main->Fit(this);
    main->SetSizeHints(this);
}

// Starts a search on whichever source the dialog was built with; without one it does nothing.
// onRescan uses it again, also after a lost link, and thereby takes the link back.
void SDCardDialog::startSearch()
{
    if (m_imageHandler)
    {
        m_imageHandler->setEventTarget(this);
        m_imageHandler->scanDirectory();
        return;
    }
    if (!m_device)
        return;
    m_device->stopDevice(true);
    // Set before the controller starts, since onSDCardEvent drops the events of a device dialog
    // that does not hold the link.
    m_linkHeld = true;
    listenToLink(true);
    // A rescan adds a controller and leaves the earlier ones alive in the vector.
    m_controllers.push_back(std::make_unique<SDCardController>(m_device, this));
    m_controllers.back()->search();
}

// Queues the event instead of calling the handler, so the current handler returns first. A long
// run of files therefore does not nest one save inside another.
void SDCardDialog::post(int code, int value)
{
    SDCardEvent event(0);
    event.setResult(code);
    event.setIntValue(value);
    AddPendingEvent(event);
}

void SDCardDialog::relayout()
{
    Layout();
    GetSizer()->Fit(this);
    GetSizer()->SetSizeHints(this);
}

void SDCardDialog::resetPanel()
{
    // An estimate of -1 means that the total time is unknown.
    m_downloadPanel->setTimes(0, -1);
    m_downloadPanel->getSummaryProgress()->SetValue(0, false);
    m_downloadPanel->getCurrentLogProgress()->SetValue(0, false);
    m_downloadPanel->getOverallProgress()->SetValue(0, false);
    m_downloadPanel->enableControls(true);
}

void SDCardDialog::onSDCardEvent(SDCardEvent& event)
{
    // Events queued before the dialog began to close find it going; what the clients of a link
    // since lost still report, and the next file of a run it ended, belong to nothing that runs.
    if (m_closing || (m_device && !m_linkHeld))
        return;
    switch (event.getResult())
    {
    case kSdCardVersion:
        InfoWindow::showInfo(nullptr, "Different firmwares",
                             "K5 firmware version and SD Card\nfirmware version are different. Data may be invalid",
                             INFO_WINDOW_WARNING_NOTICE, 5000, 1);
        break;
    case kSdTimeout:
    case kSdUnknownStatus:
    {
        // The overview closes after the box: the ECU is live again while the box waits.
        const bool closing = m_stage == STAGE_SEARCHING || m_stage == STAGE_IDLE;
        // giveLinkBack clears m_linkHeld, so card events that arrive while the box waits are
        // dropped, and the Close below does not give the link back a second time.
        if (closing)
            giveLinkBack();
        wxMessageBox(event.getResult() == kSdTimeout ? "Timeout. Check cables and connection then try again!"
                                            : "Unknown SD Card status!",
                     "Error", wxOK | wxICON_ERROR, nullptr);
        if (closing)
            Close();
        else
        {
            m_saving = false;
            resetPanel();
        }
        break;
    }
    case kSdAborted:
        wxMessageBox("Process aborted", "Information", wxOK | wxICON_NONE, nullptr);
        m_downloadPanel->getSummaryProgress()->SetValue(0, false);
        m_downloadPanel->getCurrentLogProgress()->SetValue(0, false);
        m_downloadPanel->getOverallProgress()->SetValue(0, false);
        m_downloadPanel->enableControls(true);
        m_stage = STAGE_IDLE;
        m_saving = false;
        break;
    case kSdSearching:
        if (m_searchPanel->getState() != 1)
            m_searchPanel->setState(1, -1);
        m_stage = STAGE_SEARCHING;
        break;
    case kSdListReady:
        m_searchPanel->setState(2, event.getIntValue());
        if (event.getIntValue() == kSdListFound)
        {
            m_downloadPanel->Show();
            // Row i of the check list is entry i of m_files. Selection, saving and summary all
            // rely on this, so both must be set together.
            m_files = event.getEntries();
            m_downloadPanel->setFiles(m_files);
            m_downloadPanel->Layout();
            // The panel is fitted before relayout, because the dialog takes its own size from it.
            m_downloadPanel->GetSizer()->Fit(m_downloadPanel);
            m_downloadPanel->GetSizer()->SetSizeHints(m_downloadPanel);
        }
        relayout();
        m_stage = STAGE_IDLE;
        // An image reader that had to cut the directory says so; the list shows what it read.
        if (!event.getText().empty())
            wxMessageBox(event.getText(), "SD Card image", wxOK | wxICON_WARNING, nullptr);
        break;
    case kSdSaveNext:
        saveNext();
        break;
    case kSdDownloadProgress:
        showProgress(event);
        break;
    case kSdDownloaded:
        fileDownloaded(event);
        break;
    case kSdSummarise:
        summarise(event.getIntValue());
        break;
    case kSdSummaryProgress:
    {
        // An event without a value counts as 0 percent.
        const double percent = event.getVariant().IsNull() ? 0.0 : event.getVariant().GetDouble();
        m_downloadPanel->getSummaryProgress()->SetValue(percent, true);
        // Only after the bar is set: the events handled while yielding are newer than this one.
        yieldToDialog();
        break;
    }
    case kSdSummaryDone:
        m_downloadPanel->getSummaryProgress()->SetValue(100, false);
        m_downloadPanel->enableControls(true);
        m_downloadPanel->showSummary(event.getSummary());
        // The grid grows with what it shows; the dialog grows with it rather than cut it off.
        relayout();
        m_stage = STAGE_IDLE;
        break;
    default:
        break;
    }
}

// Starts a run over the checked rows. All counts and lists of the previous run are cleared first,
// as the final message is built from them.
void SDCardDialog::onSaveChecked(wxCommandEvent&)
{
    m_downloadPanel->getSummaryProgress()->SetValue(0, false);
    m_selection.Clear();
    m_selectedCount = 0;
    m_selectedDuration = 0;
    m_savedCount = 0;
    m_savedDuration = 0;
    m_doneCount = 0;
    m_logFilesWritten = 0;
    m_triggerLogsWritten = 0;
    m_failures.Clear();
    m_savedLogs.Clear();
    m_runCut = false;
    wxCheckListBox* list = m_downloadPanel->getFileList();
    // Bounded by both lists, so a row without an entry is never looked up.
    for (unsigned i = 0; i < list->GetCount() && i < m_files.GetCount(); ++i)
    {
        if (!list->IsChecked(i))
            continue;
        m_selection.Add(static_cast<int>(i));
        ++m_selectedCount;
        m_selectedDuration += m_files[i].m_duration;
    }
    if (m_selection.IsEmpty())
    {
        wxMessageBox("No files were selected", "Error", wxOK | wxICON_NONE, nullptr);
        return;
    }
    // m_selection holds rows in ascending order, and the saving order is only the direction of
    // travel. With rows 0, 2 and 5 checked, a reverse run starts at position 2, which is row 5,
    // and counts down.
    m_savePosition = m_downloadPanel->getReverseOrder()->GetValue() ? static_cast<int>(m_selection.GetCount()) - 1 : 0;
    startSaving();
}

void SDCardDialog::startSaving()
{
    m_saving = true;
    m_downloadPanel->enableControls(false);
    m_downloadPanel->setTimes(0, -1);
    // Two clocks run: the stopwatch spaces out the updates of the times shown, while m_runStart
    // stays fixed and measures the whole run.
    m_stopWatch.Start();
    m_runStart = wxDateTime::Now();
    post(kSdSaveNext);
}

void SDCardDialog::saveNext()
{
    if (m_savePosition < 0 || m_savePosition >= static_cast<int>(m_selection.GetCount()))
        return;
    const int index = m_selection[static_cast<size_t>(m_savePosition)];
    if (index < 0 || index >= static_cast<int>(m_files.GetCount()))
        return;
    const MMCFilesDesc file = m_files[static_cast<size_t>(index)];
    m_stage = STAGE_DOWNLOADING;
    // Taken before the transfer begins; the writer gets it later as the start time of this file.
    m_fileStart = wxDateTime::Now();
    if (m_imageHandler)
    {
        m_imageHandler->resetInterrupt();
        // Marks the handler as on the stack. Its progress events yield to the dialog, so a close
        // can arrive before extractLog returns, and releaseImageHandler must then not delete it.
        m_imageRunning = true;
        m_imageHandler->extractLog(file);
        // Comes last: it may delete the handler and send the dialog to its destruction.
        imageCallDone();
    }
    else if (getController())
        getController()->download(file);
}

void SDCardDialog::showProgress(const SDCardEvent& event)
{
    const double percent = event.getVariant().IsNull() ? 0.0 : event.getVariant().GetDouble();
    m_downloadPanel->getCurrentLogProgress()->SetValue(percent, true);
    showOverallProgress(percent);
    // Only now: the events handled while yielding are newer than this one.
    yieldToDialog();
}

void SDCardDialog::showOverallProgress(double percent)
{
    // Progress that arrives outside a download, or with no valid position, has no file to be
    // weighed by.
    if (m_stage != STAGE_DOWNLOADING || m_savePosition < 0 || m_savePosition >= static_cast<int>(m_selection.GetCount()))
        return;

    // With no recorded length among the chosen files there is nothing to weigh by: the
    // overall bar stays and the estimate stays unknown.
    double overall = -1;
    if (m_selectedDuration > 0)
    {
        const double duration = m_files[static_cast<size_t>(m_selection[static_cast<size_t>(m_savePosition)])].m_duration;
        // Weighs files by recorded length. With lengths 60 and 40, the first saved and the second
        // at 50 percent, this is (40 * 50 / 100 + 60) * 100 / 100 = 80.
        overall = (duration * percent / 100.0 + static_cast<double>(m_savedDuration)) * 100.0 /
                  static_cast<double>(m_selectedDuration);
        m_downloadPanel->getOverallProgress()->SetValue(overall, true);
    }
    // The times change at most about once a second, as the stopwatch is restarted after each
    // update. At 80 percent after 40 seconds the estimated total is 40 / 80 * 100 = 50 seconds.
    if (m_stopWatch.Time() > 1000)
    {
        const long elapsed = static_cast<long>((wxDateTime::Now() - m_runStart).GetSeconds().GetValue());
        // A total beyond any real run (a first sliver of progress) stays unknown rather than
        // overflowing the count.
        const double total = overall > 0 ? static_cast<double>(elapsed) / overall * 100.0 : -1.0;
        const long estimated = total >= 0 && total < 2e9 ? static_cast<long>(total) : -1;
        m_downloadPanel->setTimes(elapsed, estimated);
        m_stopWatch.Start();
    }
}

// Writes the file just received, records the outcome and either asks for the next file or ends the
// run. A result that comes outside a download is ignored, so one file is not counted twice.
void SDCardDialog::fileDownloaded(const SDCardEvent& event)
{
    if (m_stage != STAGE_DOWNLOADING || m_savePosition < 0 ||
        m_savePosition >= static_cast<int>(m_selection.GetCount()))
        return;
    const int index = m_selection[static_cast<size_t>(m_savePosition)];
    const std::vector<uint8_t>& data = event.getFileData();
    // Each file keeps its place in the card's list in its names, whatever the saving order.
    m_position = index;
    m_lastError.clear();
    const bool saved = event.getIntValue2() == SDCardLogFileWriter::kFramedFormat ? saveFramedLog(data.data(), data.size())
                                                                                   : saveBlockLog(data.data(), data.size());
    m_stage = STAGE_IDLE;
    // Counts attempts, whereas m_savedCount counts successes. The run ends on attempts, so one
    // failed file does not stop those after it.
    ++m_doneCount;
    if (saved)
    {
        // A file that was not written stays checked for another try.
        m_downloadPanel->getFileList()->Check(static_cast<unsigned>(index), false);
        m_savedDuration += m_files[static_cast<size_t>(index)].m_duration;
        ++m_savedCount;
        m_savedLogs.Add(wxString::Format("log %d: ", index + 1) + wxFileNameFromPath(m_lastLogPath));
    }
    else
        m_failures.Add(wxString::Format("log %d: ", index + 1) +
                       (m_lastError.empty() ? wxString("it could not be written") : m_lastError));
    showFileDone(saved);
    // The direction is read from the check box again, so it must stay as it was when the run
    // began; otherwise the position would turn back to files already done.
    m_savePosition += m_downloadPanel->getReverseOrder()->GetValue() ? -1 : 1;
    if (m_doneCount < m_selectedCount)
    {
        post(kSdSaveNext);
        return;
    }
    // Cleared before the outcome is shown. Its boxes wait for the user, and a link lost meanwhile
    // must not be handled as a cut run.
    m_saving = false;
    m_downloadPanel->enableControls(true);
    tellRunOutcome();
}

void SDCardDialog::showFileDone(bool saved)
{
    if (saved)
        m_downloadPanel->getCurrentLogProgress()->SetValue(100, false);
    // Files without a recorded length are weighed by their number instead.
    const double overall = m_selectedDuration > 0
                               ? static_cast<double>(m_savedDuration) * 100.0 / static_cast<double>(m_selectedDuration)
                               : static_cast<double>(m_savedCount) * 100.0 / static_cast<double>(m_selectedCount);
    m_downloadPanel->getOverallProgress()->SetValue(overall, false);
}

namespace
{
// "2 files written: 1 log (.quorlog) and 1 trigger log (.triggerlog)".
wxString writtenFilesText(int logs, int triggerLogs)
{
    const int files = logs + triggerLogs;
    wxString text = wxString::Format("%d %s written: %d %s (.quorlog)", files, files == 1 ? "file" : "files", logs,
                                     logs == 1 ? "log" : "logs");
    if (triggerLogs > 0)
        text += wxString::Format(" and %d %s (.triggerlog)", triggerLogs,
                                 triggerLogs == 1 ? "trigger log" : "trigger logs");
    return text;
}
}

// Reports a finished or cut run from the counts and lists gathered on the way. With no log saved
// it shows an error box; otherwise the result dialog opens, with any failures appended.
void SDCardDialog::tellRunOutcome()
{
    wxString notSaved;
    if (!m_failures.IsEmpty())
    {
        notSaved = "Not saved:";
        for (const wxString& failure : m_failures)
            notSaved += "\n  " + failure;
        if (m_runCut)
            notSaved += "\nThe connection to the ECU was lost: check its cable and power. Once the ECU is online "
                        "again, rescan the SD card (or open \"Search SD files\" again), check these logs and "
                        "press \"Save checked files\".";
        else
            notSaved += "\nThe rows of these logs stay checked: see the userlog, fix the cause (a folder that can "
                        "be written, free disk space) and press \"Save checked files\" again.";
        // Cut off, the run names what it did save as well.
        if (m_runCut && !m_savedLogs.IsEmpty())
        {
            wxString saved = "Saved:";
            for (const wxString& log : m_savedLogs)
                saved += "\n  " + log;
            notSaved = saved + "\n" + notSaved;
        }
    }
    const wxString written = writtenFilesText(m_logFilesWritten, m_triggerLogsWritten);
    if (m_savedCount == 0)
    {
        // No log was saved whole, so nothing may read as saved.
        wxString text = "No log of the SD card could be saved.\n" + notSaved;
        // Files can exist although no log counts as saved, for instance a complete packet log
        // whose trigger log failed. They are named with their folder so that the user can find
        // them.
        if (m_logFilesWritten + m_triggerLogsWritten > 0)
            text += "\n" + written + ", to: " + DirHelper::getEcuSaveDir();
        wxMessageBox(text, "Error", wxOK | wxICON_ERROR, nullptr);
        return;
    }
    wxString message =
        m_savedCount == 1 ? wxString("1 log has been created") : wxString::Format("%d logs have been created", m_savedCount);
    message += "\n" + written;
    if (!notSaved.empty())
        message += "\n" + notSaved;
    SDCardResultDialog result(this, message, DirHelper::getEcuSaveDir());
    result.ShowModal();
}

// Gathers what a writer left on disk and passes its result through. When the packet log is written
// and the trigger log fails, saved is false and the error does not name the packet log:
// m_logFilesWritten still rises, while fileDownloaded counts the log as failed.
bool SDCardDialog::keepSaveOutcome(bool saved, const SDCardLogFileWriter& writer)
{
    // A packet log that failed to write keeps its path and is named in the error; one that
    // was written whole before its trigger log failed is not.
    const wxString& log = writer.getLogPath();
    if (!log.empty() && wxFileExists(log) && (saved || !writer.getError().Contains(log)))
        ++m_logFilesWritten;
    if (!writer.getTriggerLogPath().empty() && wxFileExists(writer.getTriggerLogPath()))
        ++m_triggerLogsWritten;
    // Copied because the writer is local to the save method and gone when fileDownloaded builds
    // its messages.
    m_lastError = writer.getError();
    m_lastLogPath = log;
    return saved;
}

bool SDCardDialog::saveBlockLog(const uint8_t* data, size_t length)
{
    // Without firmware information a default object is used, and an image that is not an
    // STDataModelSerial is passed as null.
    SDCardLogFileWriter writer(m_info ? *m_info : FirmwareInfo(), dynamic_cast<STDataModelSerial*>(m_image),
                               m_description);
    writer.setFilePosition(m_position);
    writer.setFileStartTime(m_fileStart);
    // The writer goes by reference and is read only inside keepSaveOutcome, after the save has
    // finished, so its paths and error belong to this file.
    return keepSaveOutcome(writer.saveBlockLog(data, length), writer);
}

bool SDCardDialog::saveFramedLog(const uint8_t* data, size_t length)
{
    SDCardLogFileWriter writer(m_info ? *m_info : FirmwareInfo(), dynamic_cast<STDataModelSerial*>(m_image),
                               m_description);
    writer.setFilePosition(m_position);
    writer.setFileStartTime(m_fileStart);
    return keepSaveOutcome(writer.saveFramedLog(data, length), writer);
}

void SDCardDialog::onCreateSummary(wxCommandEvent&)
{
    // The summary is for the highlighted row; the check marks only matter for saving.
    const int row = m_downloadPanel->getFileList()->GetSelection();
    if (row == wxNOT_FOUND || row >= static_cast<int>(m_files.GetCount()))
        return;
    long count = 0;
    // Text that is not a number is treated as 0 and, like a negative count, starts nothing.
    if (!m_downloadPanel->getBlockCount()->GetValue().ToLong(&count))
        count = 0;
    if (count <= 0)
        return;
    // Stored in the entry because the posted event carries only the row; summarise hands the entry
    // with this count to the client.
    m_files[static_cast<size_t>(row)].m_summarySamples = static_cast<int>(count);
    m_downloadPanel->enableControls(false);
    post(kSdSummarise, row);
}

void SDCardDialog::summarise(int index)
{
    m_downloadPanel->getSummaryProgress()->SetValue(0, false);
    if (index < 0 || index >= static_cast<int>(m_files.GetCount()))
        return;
    m_stage = STAGE_SUMMARISING;
    const MMCFilesDesc file = m_files[static_cast<size_t>(index)];
    if (m_imageHandler)
    {
        m_imageHandler->resetInterrupt();
        m_imageRunning = true;
        m_imageHandler->summarizeLog(file);
        imageCallDone();
    }
    else if (getController())
        getController()->createSummary(file);
}

// Only asks the client to stop. The panel and the stage are reset when onSDCardEvent handles
// kSdAborted.
void SDCardDialog::onCancel(wxCommandEvent&)
{
    if (m_imageHandler)
        m_imageHandler->interrupt();
    // Once the link is given back, the device controller's own client runs: it is not ours to stop.
    else if (getController() && m_linkHeld)
        getController()->abort();
}

void SDCardDialog::onRescan(wxCommandEvent&)
{
    SDCardFileDownloader::setListCacheState(0);
    SDCardFileDownloader::invalidateList();
    m_downloadPanel->reset();
    // The search panel comes back and the list stays hidden until kSdListReady brings entries.
    // This is done before startSearch, whose events then drive the panels.
    m_searchPanel->Show();
    m_downloadPanel->Hide();
    m_searchPanel->startSearching();
    m_stage = STAGE_IDLE;
    relayout();
    startSearch();
}

void SDCardDialog::releaseImageHandler()
{
    if (!m_imageHandler)
        return;
    // A close while the handler's progress yields to the dialog: the handler is still on
    // the stack, so it is stopped now and goes when its call returns.
    if (m_imageRunning)
    {
        m_imageHandler->interrupt();
        m_releaseImage = true;
        return;
    }
    delete m_imageHandler;
    // Set to null so that the destructor does not delete the handler again.
    m_imageHandler = nullptr;
}

void SDCardDialog::imageCallDone()
{
    // Cleared first: releaseImageHandler and destroyIfPending both hold back while it is set. The
    // handler goes before the dialog, and nothing after this call may count on either.
    m_imageRunning = false;
    if (m_releaseImage)
    {
        m_releaseImage = false;
        releaseImageHandler();
    }
    destroyIfPending();
}

void SDCardDialog::closeDialog()
{
    // Set before anything else, so that events handled from here on, and a second request to
    // close, return at once.
    m_closing = true;
    listenToLink(false);
    if (IsModal())
        EndModal(wxID_CANCEL);
    // A yield or the modal loop's idle time may delete what Destroy leaves for idle time: while
    // one of ours or ShowModal runs below on the stack, the dialog only hides and goes once that
    // has returned.
    Hide();
    if (m_yielding > 0 || m_imageRunning || m_inShowModal)
    {
        m_destroyPending = true;
        return;
    }
    Destroy();
}

void SDCardDialog::yieldToDialog()
{
    // A counter and not a flag, because an event handled during the yield may yield again. An
    // inner return brings it from 2 to 1 and keeps the dialog; the outermost one brings it to 0
    // and lets a pending destruction happen.
    ++m_yielding;
    wxSafeYield(this);
    --m_yielding;
    destroyIfPending();
}

// Called wherever one of the three holds ends. It acts only when a close is pending and the last
// hold is gone, and clears the mark so that Destroy is called once.
void SDCardDialog::destroyIfPending()
{
    if (!m_destroyPending || m_yielding > 0 || m_imageRunning || m_inShowModal)
        return;
    m_destroyPending = false;
    Destroy();
}

void SDCardDialog::onCloseButton(wxCommandEvent&)
{
    if (m_closing)
        return;
    if (m_device)
    {
        const bool held = m_linkHeld;
        // The old value is kept in held, as m_linkHeld has to be false while the dialog closes.
        // Detection restarts after the dialog has left the dispatcher. Destroy leaves the deletion
        // to idle time, so m_device can still be read then.
        m_linkHeld = false;
        closeDialog();
        // A link lost meanwhile was given back then.
        if (held)
            m_device->restartDetection();
    }
    else if (m_imageHandler)
    {
        releaseImageHandler();
        closeDialog();
    }
    else
        closeDialog();
}

// Hands the link back at most once per search, since the first call clears m_linkHeld. The baud
// rate is set before detection restarts, so that the ECU is looked for at the earlier rate; a rate
// of 0 or less is not applied.
void SDCardDialog::giveLinkBack()
{
    if (!m_device || !m_linkHeld)
        return;
    m_linkHeld = false;
    if (m_restoreBaudRate > 0)
        m_device->changeBaudRate(static_cast<size_t>(m_restoreBaudRate));
    m_device->restartDetection();
}

void SDCardDialog::OnClose(wxCloseEvent&)
{
    if (m_closing)
        return;
    if (m_device)
    {
        Hide();
        giveLinkBack();
    }
    else
        releaseImageHandler();
    closeDialog();
}

void SDCardDialog::onCommunicationEvent(CommunicationEvent& event)
{
    // Lets the event travel on to other handlers, as the dialog only listens in.
    event.Skip();
    if (m_closing || !m_linkHeld)
        return;
    const int code = event.GetId();
    if (code != CommunicationEvent::PORT_CLOSED && code != CommunicationEvent::REMOVE_USB &&
        code != CommunicationEvent::CANNOT_OPEN_PORT)
        return;
    // Not inside the dispatcher's round: the boxes below wait for the user.
    CallAfter(&SDCardDialog::linkLost);
}

void SDCardDialog::linkLost()
{
    // Checked again because this runs later than the event: the dialog may have closed since, or
    // an earlier queued call may have dealt with the same loss.
    if (m_closing || !m_linkHeld || !m_device)
        return;
    Logger::logMessage(0, "%s in line:%d the ECU link was lost, stage %d", __PRETTY_FUNCTION__, __LINE__, m_stage);
    m_linkHeld = false;
    // The client that read the card is gone with the link; the device controller looks for the
    // ECU again, so that it is back online as soon as it answers.
    m_device->restartDetection();
    const wxString advice = "Check the ECU's cable and power. Once the ECU is online again, rescan the SD card or "
                            "open \"Search SD files\" again.";
    // In a run the rest of the files must be listed as failures before tellRunOutcome builds its
    // message from them.
    if (m_saving)
    {
        m_runCut = true;
        endRunUnsaved("not saved, the connection to the ECU was lost");
        enableCloseAndRescan();
        tellRunOutcome();
        return;
    }
    if (m_stage == STAGE_SEARCHING)
    {
        wxMessageBox("The connection to the ECU was lost: the SD card could not be searched.\n" + advice, "Error",
                     wxOK | wxICON_ERROR, nullptr);
        // With no list there is nothing to go on with. OnClose finds m_linkHeld false, so
        // detection is not restarted again.
        Close();
        return;
    }
    // Remembered before the stage is reset, because the message below depends on it.
    const bool summarising = m_stage == STAGE_SUMMARISING;
    m_stage = STAGE_IDLE;
    m_downloadPanel->getSummaryProgress()->SetValue(0, false);
    enableCloseAndRescan();
    wxMessageBox(wxString("The connection to the ECU was lost") +
                     (summarising ? ": the summary could not be made.\n" : ".\n") + advice,
                 "Error", wxOK | wxICON_ERROR, nullptr);
}

void SDCardDialog::endRunUnsaved(const wxString& reason)
{
    const bool reverse = m_downloadPanel->getReverseOrder()->GetValue();
    // m_savePosition is the file in transfer or the next one due, so this names it and all that
    // would have followed. With rows 0, 2 and 5 selected and position 1, a forward run lists logs
    // 3 and 6, a reverse run logs 3 and 1.
    for (int at = m_savePosition; at >= 0 && at < static_cast<int>(m_selection.GetCount()); at += reverse ? -1 : 1)
        m_failures.Add(wxString::Format("log %d: ", m_selection[static_cast<size_t>(at)] + 1) + reason);
    m_doneCount = m_selectedCount;
    m_saving = false;
    m_stage = STAGE_IDLE;
    m_downloadPanel->getCurrentLogProgress()->SetValue(0, false);
    showFileDone(false);
}

void SDCardDialog::enableCloseAndRescan()
{
    // Everything is switched off first and only these two buttons come back: saving and summaries
    // need the link, which a rescan has to take again.
    m_downloadPanel->enableControls(false);
    m_downloadPanel->getClose()->Enable();
    if (m_downloadPanel->isRescanAllowed())
        m_downloadPanel->getRescan()->Enable();
}
