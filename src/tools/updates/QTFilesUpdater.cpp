/*
 * Keeps the support files up to date in stages that hand over to each other through queued events:
 * the list is requested on a worker, the local files are compared with its digests by a checker,
 * and the differing ones are downloaded one at a time, verified and put in place. Tickets and
 * flags for a pending reply, a running check and a running batch decide which events still count.
 * The revision on disk is stored only when a list is settled, since an automatic check stops early
 * when the server still names that revision.
 */
#include "tools/updates/QTFilesUpdater.h"

#include "toolkit/bitmapcanvas/InfoWindow.h"
#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/common/URLDesc.h"
#include "foundation/common/wxVariantHash.h"
#include "foundation/config/ConfigFile.h"
#include "foundation/events/GeneralEvent.h"
#include "foundation/platform/AddressText.h"
#include "foundation/platform/CheckedTextConv.h"
#include "foundation/platform/Md5Digest.h"
#include "tools/updates/ConfirmationDialog.h"
#include "tools/updates/PrgDialog.h"
#include "tools/updates/QTFilesMD5CheckerThread.h"
#include "tools/updates/QTFilesUpdaterSettings.h"
#include "foundation/web/DownloadProcess.h"
#include "foundation/web/HttpText.h"
#include "foundation/web/ServerAddressPolicy.h"
#include "foundation/web/SupportFileList.h"
#include "foundation/web/TransferCode.h"
#include "foundation/web/WebTransferSetup.h"
#include "foundation/web/WebUpdateRequest.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/file.h>
#include <wx/msgdlg.h>
#include <wx/textfile.h>

#include <algorithm>
#include <string>

namespace
{
const char* const kNoAnswer = "No answer from the server\nPlease try later";
// Where a download waits for its digest check before it takes the file's place.
const char* const kStagedSuffix = ".download";
// Failed names the notice lists; the log has them all.
const size_t kNamesShown = 5;

void showNotice(const wxString& title, const wxString& message, int flags, int holdMs)
{
    InfoWindow::showInfo(nullptr, title, message, flags, holdMs, 1);
}

long recordLong(const wxVariantHash& record, const char* key, bool* present = nullptr)
{
    const auto it = record.find(key);
    if (present)
        *present = it != record.end() && !it->second.IsNull();
    if (it == record.end() || it->second.IsNull())
        return 0;
    if (it->second.GetType() == "double")
        return static_cast<long>(it->second.GetDouble());
    long value = 0;
    return it->second.Convert(&value) ? value : 0;
}

wxString recordText(const wxVariantHash& record, const char* key)
{
    const auto it = record.find(key);
    return it == record.end() || it->second.IsNull() ? wxString() : it->second.MakeString();
}

wxString byteText(long long bytes)
{
    return wxFileName::GetHumanReadableSize(wxULongLong(static_cast<unsigned long long>(bytes)));
}

// The first line of the state file, whatever its encoding.
wxString readFirstLine(const wxString& path)
{
    if (!wxFileExists(path))
        return wxString();
    wxFFile file(path, "rb");
    wxString text;
    if (!file.IsOpened() || !file.ReadAll(&text, CheckedTextConv(CheckedTextConv::Mode::Auto)))
        return wxString();
    // A text without a line break is taken whole. Trimming also removes the carriage return of a
    // Windows line end, which would otherwise make the stored revision differ from the server's.
    return text.BeforeFirst('\n').Trim(true).Trim(false);
}
}

// Files are compared under the program folder but downloaded below the updates folder, hence two
// bases. The timer gets an id of its own so that the handler hears no other timer.
QTFilesUpdater::QTFilesUpdater(wxWindow* windowParent)
    : m_localBase(DirHelper::getUpdatesDir(true)), m_programBase(DirHelper::getDir(DirHelper::DIR_PROGRAM, true)),
      m_windowParent(windowParent)
{
    loadSettings();
    m_requestWorker = new ThreadProcess<QTFilesUpdater>(this);
    m_timer.SetOwner(this, wxNewId());
    Bind(wxEVT_TIMER, &QTFilesUpdater::OnTimeout, this, m_timer.GetId());
    Bind(wxEVT_GENERAL, &QTFilesUpdater::OnGeneralEvent, this);
}

QTFilesUpdater::~QTFilesUpdater()
{
    // Whatever could still report to this object is silenced first: the timer, the request, the
    // checker and then the downloads. Only afterwards are the windows taken down.
    m_timer.Stop();
    m_requestAbort.abortAndWait();
    if (m_requestWorker->isRunning())
        m_requestWorker->stop();
    delete m_requestWorker;
    delete m_checker;
    // A transfer still running ends through its abort flag; none reports to us any more.
    for (auto& download : m_downloads)
        download->removeObserver(this);
    m_downloads.clear();
    // A download that came whole but was not checked yet never takes the file's place.
    if (m_batchRunning)
    {
        const wxString target = SupportFileList::localPath(m_localBase, m_currentName);
        if (!target.empty() && wxFileExists(target + kStagedSuffix))
            wxRemoveFile(target + kStagedSuffix);
    }
    if (m_progressDialog)
    {
        // A modal display has to be ended before its dialog is destroyed; its return code is
        // passed on unchanged.
        if (m_progressDialog->IsModal())
            m_progressDialog->EndModal(m_progressDialog->GetReturnCode());
        m_progressDialog->Destroy();
    }
    // Nothing finishes its check now: it would go on saying "Checking".
    if (m_manualWindow)
        m_manualWindow->Destroy();
}

wxString QTFilesUpdater::stateFilePath()
{
    return DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "filesupdate.cfg";
}

void QTFilesUpdater::loadSettings()
{
    m_storedRevision = readFirstLine(stateFilePath());
    ConfigFile* config = getConfigFile(SETTINGS_PROGRAM);
    // This name is used when there is no settings file to ask. The request address is the server
    // base, a slash and the name.
    wxString handler = "getfiles.php";
    if (config)
        config->read("/webservice/inihandler", handler);
    m_requestUrl = getUpdateServerBase() + "/" + handler;
    m_policy = static_cast<unsigned char>(QTFilesUpdaterSettings::storedPolicy(config));
}

// Starts a check, or shows what is already under way. The tests run from the latest stage to the
// earliest: a file comparison, then a batch of downloads, then a request still waiting for its
// reply. Only when none of them applies does m_manual change, so an automatic check cannot take
// over the reporting of a manual one that is comparing or downloading.
void QTFilesUpdater::checkForUpdates(bool manual)
{
    if (m_checking)
    {
        if (manual && m_manualWindow)
            m_manualWindow->Raise();
        wxMessageBox("Checking in files in progress.", "Information", wxOK | wxICON_INFORMATION);
        return;
    }
    if (!manual && m_policy == POLICY_NEVER)
        return;
    // Left at POLICY_NEVER, onCheckFinished would discard the files it found; with POLICY_CONFIRM
    // it asks the user.
    if (manual && m_policy == POLICY_NEVER)
        m_policy = POLICY_CONFIRM;
    // One batch at a time: asking again brings the running one back into view.
    if (m_batchRunning)
    {
        if (manual && m_manualWindow)
            m_manualWindow->Raise();
        // The dialog is hidden, not destroyed, when the user continues in the background, so it
        // can simply be shown again.
        if (m_progressDialog && !m_progressDialog->IsShown())
            m_progressDialog->Show();
        return;
    }
    // The user's request still waits for its answer: its window is all there is to show.
    if (manual && m_manual && m_awaitingReply && m_manualWindow)
    {
        m_manualWindow->Raise();
        return;
    }
    m_manual = manual;
    if (manual)
        showManualWindow();
    // The address is tested before anything is sent to it. A refusal ends the check here, with no
    // timer started and no reply awaited.
    if (!ServerAddressPolicy::isAllowed(m_requestUrl))
    {
        const wxString why = ServerAddressPolicy::refusal(m_requestUrl);
        Logger::logMessage(0, "%s", "QTFilesUpdater::checkForUpdates " + why);
        tell("Information", why, INFO_WINDOW_WARNING_NOTICE, 5000);
        return;
    }
    tell("Information", "Checking for file updates...", INFO_WINDOW_INFORMATION_NOTICE, 1500);
    // A request that is still running is not started a second time; only the wait for its answer
    // is renewed below.
    if (!m_requestWorker->isRunning())
    {
        // Read here: the worker touches no settings.
        m_requestDesc = URLDesc(m_requestUrl);
        loadProxySettings(m_requestDesc);
        // The transfer's own limit lies past the timer's, so a silent server is reported by
        // OnTimeout first. An answer limit of 30000 ms, for example, would give the transfer 35
        // seconds.
        m_requestLimitSeconds = m_answerLimitMs / 1000 + 5;
        // The new ticket marks every earlier reply as out of date. The abort flag must be lowered
        // before the start, because one left raised by OnTimeout would end the new request at
        // once.
        ++m_requestTicket;
        m_requestAbort.clear();
        m_requestWorker->start(50);
    }
    m_awaitingReply = true;
    m_timer.StartOnce(m_answerLimitMs);
}

// Runs on the worker and hands its reply to the GUI thread as an event. An empty reply is posted
// as well, and onListReply treats it as a failure.
bool QTFilesUpdater::requestFileList()
{
    m_requestAbort.passBegins();
    // Copied before the transfer, since OnTimeout may raise the member meanwhile. A request begun
    // with ticket 3 still answers with 3 after a timeout has made it 4, and OnGeneralEvent drops
    // the reply.
    const int ticket = m_requestTicket;
    const wxString reply = httpGetText(m_requestDesc, m_requestAbort.flag(), m_requestLimitSeconds);
    GeneralEvent event(CODE_LIST_REPLY);
    event.setSender(this);
    event.setText(reply);
    event.setIntValue(ticket);
    AddPendingEvent(event);
    // The pass ends only after the event is queued, so whoever waits for the pass in abortAndWait
    // knows that nothing more will be posted by it.
    m_requestAbort.passEnds();
    return false;
}

// Gives up on the request. The raised ticket and the cleared m_awaitingReply each suffice to have
// a late reply ignored; the worker is killed only if it did not respond to the abort within the
// wait and is still running.
void QTFilesUpdater::OnTimeout(wxTimerEvent&)
{
    m_timer.Stop();
    if (!m_awaitingReply)
        return;
    m_awaitingReply = false;
    // Whatever the request still brings is lost.
    ++m_requestTicket;
    if (!m_requestAbort.abortAndWait(2000) && m_requestWorker->isRunning())
        m_requestWorker->kill();
    tell("Information", kNoAnswer, INFO_WINDOW_WARNING_NOTICE, 1500);
}

void QTFilesUpdater::showManualWindow()
{
    // The user asked: the check's states and its outcome stay in a window until it is closed.
    if (!m_manualWindow)
        m_manualWindow = new ManualUpdateWindow(m_windowParent);
    m_manualWindow->Show();
    m_manualWindow->Raise();
}

// Every outcome goes through here. A manual check writes into its window, where the title and the
// hold time play no part; an automatic one, or a manual one whose window is gone, shows a passing
// notice.
void QTFilesUpdater::tell(const wxString& title, const wxString& message, int flags, int holdMs)
{
    // Closed before the outcome came, the user still learns it.
    if (m_manual && m_manualWindow)
    {
        m_manualWindow->say(message, InfoWindow::kindOf(flags));
        return;
    }
    showNotice(title, message, flags, holdMs);
}

// For intermediate states, which an automatic check passes over in silence.
void QTFilesUpdater::tellManual(const wxString& message)
{
    if (m_manual && m_manualWindow)
        m_manualWindow->say(message, InfoWindow::KIND_INFORMATION);
}

void QTFilesUpdater::post(int code, const wxString& text)
{
    GeneralEvent event(code);
    event.setSender(this);
    event.setText(text);
    AddPendingEvent(event);
}

// All stages meet here on the GUI thread. Events from other senders are skipped so that other
// handlers can have them. The null test on m_checker matters: without it an event with a null
// sender would match a checker that does not exist.
void QTFilesUpdater::OnGeneralEvent(GeneralEvent& event)
{
    void* sender = event.getSender();
    if (sender != this && (m_checker == nullptr || sender != m_checker))
    {
        event.Skip();
        return;
    }
    switch (event.GetId())
    {
    case CODE_LIST_REPLY:
        if (event.getIntValue() != m_requestTicket || !m_awaitingReply)
            return;
        m_awaitingReply = false;
        m_timer.Stop();
        onListReply(event.getText());
        return;
    case QTFilesMD5CheckerThread::kCheckDone:
        if (sender == m_checker)
            onCheckFinished();
        return;
    case CODE_BATCH_DONE:
        // An empty text stands for a batch without failures; otherwise it is the summary that
        // endBatch composed.
        if (event.getText().empty())
            tell("Information", "All files have been downloaded", INFO_WINDOW_INFORMATION_NOTICE, 5000);
        else
            tell("Information", event.getText(), INFO_WINDOW_WARNING_NOTICE, 5000);
        return;
    case CODE_STOPPED:
        tell("Info", "Download aborted", INFO_WINDOW_WARNING_NOTICE, 5000);
        return;
    case CODE_FILE_DONE:
        onFileDone(event.getIntValue() != 0, event.getText());
        return;
    case CODE_FILE_STARTED:
        // Only the file's bar goes back to 0; the -1 leaves the total where it is.
        if (m_progressDialog)
            m_progressDialog->setProgress(0, -1);
        runStopCheck();
        return;
    case CODE_FILE_PROGRESS:
        // Until the size is known m_totalBytes is 0 and there is no percentage to show.
        if (m_progressDialog && m_totalBytes > 0)
        {
            // Multiplying by 100.0 first makes this a floating-point calculation: 50 of 200 bytes
            // gives 25. A result above 100, when more arrives than was announced, is not passed
            // on.
            const double percent = m_receivedBytes * 100.0 / m_totalBytes;
            if (percent >= 0 && percent <= 100)
                m_progressDialog->setProgress(percent, -1);
        }
        // Stop leaves only a return code in the dialog, so it is looked for with each step of the
        // transfer.
        runStopCheck();
        return;
    default:
        event.Skip();
    }
}

// Decides whether a list is fit to use. The members that describe the list are assigned only after
// it has passed the tests for length and address, so a refused list leaves the previous values as
// they were.
void QTFilesUpdater::onListReply(const wxString& reply)
{
    // A list has at least its first line: nothing at all is a request that failed.
    if (reply.empty())
    {
        Logger::logMessage(0, "QTFilesUpdater::onListReply no list from %s",
                           AddressText::withoutUserInfo(m_requestUrl));
        tell("Information", kNoAnswer, INFO_WINDOW_WARNING_NOTICE, 1500);
        return;
    }
    const SupportFileList list = SupportFileList::read(reply);
    if (list.isTooLong())
    {
        // No update of a dozen files looks like that: none of it is taken.
        const wxString why = wxString::Format("The update server lists %zu files, more than the %zu an update of "
                                              "the support files may hold.\nNothing was downloaded.",
                                              list.named, SupportFileList::kMaxFiles);
        Logger::logMessage(0, "%s", "QTFilesUpdater::onListReply " + why);
        tell("Information", why, INFO_WINDOW_WARNING_NOTICE, 10000);
        return;
    }
    // The list names its own download address, which may differ from the one asked, so it is
    // tested separately. With no files listed nothing would be fetched and the address does not
    // matter.
    if (!list.digests.empty() && !ServerAddressPolicy::isAllowed(list.downloadBase))
    {
        // Files from a plain address could be anybody's: the whole list is left alone.
        const wxString why = ServerAddressPolicy::refusal(list.downloadBase);
        Logger::logMessage(0, "%s", "QTFilesUpdater::onListReply " + why);
        tell("Information", why, INFO_WINDOW_WARNING_NOTICE, 5000);
        return;
    }
    m_downloadBase = list.downloadBase;
    m_serverRevision = list.revision;
    m_fileDigests = list.digests;
    if (list.dropped > 0)
        Logger::logMessage(0, "QTFilesUpdater::onListReply %d lines of the list left out", list.dropped);
    // For an automatic check an unchanged revision means there is nothing to do. A manual check
    // compares the files regardless, and so also finds one that was deleted or altered locally.
    if (m_serverRevision == m_storedRevision && !m_manual)
        return;
    startFileCheck();
}

void QTFilesUpdater::startFileCheck()
{
    // Without digests every file would look changed and be downloaded again for nothing.
    const wxString noDigests = Md5Digest::unavailableReason();
    if (!noDigests.empty())
    {
        const wxString why = "The support files cannot be checked: " + noDigests + ".";
        Logger::logMessage(0, "%s", "QTFilesUpdater::startFileCheck " + why);
        tell("Information", why, INFO_WINDOW_WARNING_NOTICE, 5000);
        return;
    }
    m_checking = true;
    if (m_checker && m_checker->isRunning())
        return;
    delete m_checker;
    // The revision and the address are kept with the check they belong to. A newer list may
    // replace the server's values before the result arrives, and the wrong revision would then be
    // saved.
    m_checkRevision = m_serverRevision;
    m_checkBase = m_downloadBase;
    m_checker = new QTFilesMD5CheckerThread(this, m_fileDigests, m_programBase);
    m_checker->start(50);
}

// Takes over the checker's result and chooses between reporting, asking, downloading and dropping
// it. While a batch runs the result is ignored, because m_files is that batch's queue and must not
// be replaced under it.
void QTFilesUpdater::onCheckFinished()
{
    m_checking = false;
    if (m_batchRunning)
        return;
    m_files = m_checker->getChanged();
    m_batchDigests = m_checker->getDigests();
    const int n = static_cast<int>(m_files.size());
    if (m_manual && n == 0)
    {
        tell("Information", "No new/modified files found", INFO_WINDOW_INFORMATION_NOTICE, 5000);
        return;
    }
    if (n == 0)
    {
        // The local files already match the list, so its revision is settled and the next
        // automatic check can end in onListReply.
        saveRevision(m_checkRevision);
        return;
    }
    if (m_policy == POLICY_CONFIRM)
    {
        tellManual(wxString::Format("%d new files are available on the server", n));
        // The 3 has bit 2 set, which gives the question its check box.
        ConfirmationDialog question(nullptr,
                                    wxString::Format("%d new files are available on the server\nDownload them now?", n),
                                    "Information", wxDefaultPosition, wxDefaultSize, wxYES_NO, 3,
                                    "Do not ask me again until newer updates are available");
        question.setHelpTopic(QTFilesUpdaterSettings::kHelpTopic);
        if (question.ShowModal() == wxID_YES)
        {
            startBatch();
            return;
        }
        bool ticked = false;
        // Storing the revision without downloading is what keeps the question away: later
        // automatic checks stop until the server names another revision, while a manual check
        // still looks at the files.
        if (question.getCheckBoxValue(ticked) && ticked)
            saveRevision(m_checkRevision);
        m_files.Clear();
        tellManual(wxString::Format("%d new files are available on the server\nNothing was downloaded.", n));
        return;
    }
    if (m_policy == POLICY_AUTOMATIC)
        startBatch();
    else
        m_files.Clear();
}

// Stores the revision as the one line of the state file. The member follows only after the commit,
// so after a failed write the program still holds the old revision and a later check does not take
// the list for settled.
bool QTFilesUpdater::saveRevision(const wxString& revision)
{
    const wxString path = stateFilePath();
    // Written beside the file and renamed over it: never half a line.
    wxTempFile file(path);
    const std::string line = (revision + wxTextFile::GetEOL()).utf8_string();
    if (!file.IsOpened() || !file.Write(line.data(), line.size()) || !file.Commit())
    {
        Logger::logMessage(0, "QTFilesUpdater::saveRevision cannot write %s", path);
        return false;
    }
    m_storedRevision = revision;
    return true;
}

// Sets up the counters, starts the first download and shows the dialog. The events of the
// transfers are handled inside ShowModal, so the whole batch may be over when it returns. Revision
// and address are copied again, since another check may change them while the batch goes on in the
// background.
void QTFilesUpdater::startBatch()
{
    m_batchRunning = true;
    m_batchStopped = false;
    m_failures.Clear();
    m_batchSize = static_cast<int>(m_files.size());
    m_batchBytes = 0;
    m_batchOverLimit = false;
    m_batchRevision = m_checkRevision;
    m_batchBase = m_checkBase;
    m_progressDialog = new PrgDialog(nullptr, "Downloading files");
    startFile();
    if (!m_batchRunning || !m_progressDialog)
        return;
    // Tells endBatch that ShowModal has not returned yet, even if the dialog no longer counts as
    // modal; destroying it then would pull it away from under this call.
    m_inProgressModal = true;
    m_progressDialog->ShowModal();
    m_inProgressModal = false;
    if (!m_batchRunning)
    {
        // The batch ended while the dialog was up.
        if (m_progressDialog)
            m_progressDialog->Destroy();
        m_progressDialog = nullptr;
        return;
    }
    // The dialog was left with files still to come. A code of -1 means Stop; otherwise the batch
    // continues and the hidden dialog stays for checkForUpdates to show again.
    if (m_progressDialog->GetReturnCode() == -1)
        runStopCheck();
}

// Begins the download of the first name in m_files, which must not be empty. The name stays at the
// front until onFileDone removes it, and the counts rely on that: with 5 files in the batch and 3
// left, this is file 5 - 3 + 1 = 3 and the total bar stands at 40 percent.
void QTFilesUpdater::startFile()
{
    m_currentName = m_files[0];
    const wxString target = SupportFileList::localPath(m_localBase, m_currentName);
    tellManual(wxString::Format("Downloading file %d of %d: ", m_batchSize - static_cast<int>(m_files.size()) + 1,
                                m_batchSize) +
               m_currentName);
    if (m_progressDialog)
    {
        m_progressDialog->setMessage("Downloading: " + m_currentName);
        if (static_cast<int>(m_files.size()) < m_batchSize)
            m_progressDialog->setProgress(-1, (m_batchSize - static_cast<int>(m_files.size())) * 100.0 / m_batchSize);
    }
    // A file that cannot even be started is reported by the same event as a failed transfer.
    // Calling onFileDone directly would nest it and startFile one level deeper for each bad name,
    // and could end the batch before its dialog is shown.
    GeneralEvent failed(CODE_FILE_DONE);
    failed.setSender(this);
    failed.setIntValue(0);
    if (target.empty())
    {
        failed.setText("The name does not lie inside the updates folder.");
        AddPendingEvent(failed);
        return;
    }
    const wxString folder = wxFileName(target).GetPath();
    if (!DirHelper::makePath(folder))
    {
        failed.setText("The folder " + folder + " cannot be created.");
        AddPendingEvent(failed);
        return;
    }
    releaseFinishedDownloads();
    m_totalBytes = 0;
    m_receivedBytes = 0;
    // Only the address: the files come without proxy and credentials.
    auto download = std::make_unique<DownloadProcess>(
        URLDesc(SupportFileList::sourceUrl(m_batchBase, m_currentName)), target + kStagedSuffix, true);
    // Never 0, which would take any size.
    const long long left = std::max(1LL, m_batchByteLimit - m_batchBytes);
    // The smaller of the two bounds applies. This notes when it is the batch's remainder, so that
    // onFileDone can tell a file that is too large by itself from a batch that has used up its
    // allowance.
    m_fileCappedByBatch = left < kWebSupportFileMaxBytes;
    download->setMaxBytes(std::min(kWebSupportFileMaxBytes, left));
    // Observed before it is started, so that its first report is not missed.
    download->addObserver(this);
    DownloadProcess* started = download.get();
    m_downloads.push_back(std::move(download));
    started->start(50);
    if (static_cast<int>(m_files.size()) < m_batchSize)
        runStopCheck();
}

// A download is let go only when it neither runs nor has its end still to deliver. This is reached
// from the handling of a file's end, when the download concerned may not have wound up; it then
// stays until the next file starts.
void QTFilesUpdater::releaseFinishedDownloads()
{
    m_downloads.erase(std::remove_if(m_downloads.begin(), m_downloads.end(),
                                     [](const std::unique_ptr<DownloadProcess>& download) {
                                         return !download->isEndPending() && !download->isRunning();
                                     }),
                      m_downloads.end());
}

// Turns the transfer's records into events. It updates the byte counts but touches neither the
// dialog nor the queue of files, which are left to the handlers behind OnGeneralEvent.
void QTFilesUpdater::notify(wxVariantHash& record)
{
    const long cmd = recordLong(record, "cmd");
    const long data = recordLong(record, "data");
    switch (cmd)
    {
    case kTransferStarted:
        m_receivedBytes = 0;
        m_totalBytes = static_cast<int>(data);
        post(CODE_FILE_STARTED);
        break;
    case kTransferItemEnded:
    {
        GeneralEvent event(CODE_FILE_DONE);
        event.setSender(this);
        event.setIntValue(static_cast<int>(recordLong(record, "result")));
        event.setText(recordText(record, "error"));
        AddPendingEvent(event);
        break;
    }
    case kTransferAddedBytes:
        // This record carries the bytes newly arrived and is added up, while kTransferProgress
        // below carries the count so far and replaces it.
        m_receivedBytes += static_cast<int>(data);
        post(CODE_FILE_PROGRESS);
        break;
    case kTransferProgress:
    {
        m_receivedBytes = static_cast<int>(data);
        // The download process tells the size with every step.
        bool present = false;
        const long all = recordLong(record, "all", &present);
        // A step without a usable size keeps the size known before, so the percentage does not
        // fall away.
        if (present && all > 0)
            m_totalBytes = static_cast<int>(all);
        post(CODE_FILE_PROGRESS);
        break;
    }
    default:
        break;
    }
}

// Completes one file and moves the batch on. An empty reason at the end means success; anything
// else puts the name among the failures, and the batch still goes on to the next file. Reaching
// the batch's limit is recognised by the opening words of the transfer's message, so the two texts
// have to be changed together. An event that comes after the batch has ended is ignored.
void QTFilesUpdater::onFileDone(bool transferred, const wxString& failure)
{
    if (!m_batchRunning)
        return;
    m_totalBytes = 0;
    m_receivedBytes = 0;
    if (m_progressDialog)
        m_progressDialog->setProgress(0, -1);
    const wxString name = m_currentName;
    const wxString target = SupportFileList::localPath(m_localBase, name);
    wxString why = failure;
    if (transferred && !target.empty())
    {
        const wxString staged = target + kStagedSuffix;
        const wxULongLong bytes = wxFileName::GetSize(staged);
        // Counted before the digest is checked: a file that is rejected has still used up part of
        // what the batch may download.
        if (bytes != wxInvalidSize)
            m_batchBytes += static_cast<long long>(bytes.GetValue());
        const auto listed = m_batchDigests.find(name);
        // The digest is taken from the staged copy, so the file in use is replaced only by one
        // that matches the list. Letter case does not matter: "AB12" equals "ab12".
        const wxString digest = Md5Digest::ofFile(staged);
        const wxString noDigests = Md5Digest::unavailableReason();
        if (!noDigests.empty())
            why = "The downloaded file cannot be checked: " + noDigests + ".";
        else if (listed == m_batchDigests.end() || digest.empty() || digest.CmpNoCase(listed->second) != 0)
            why = "The downloaded file does not have the listed digest.";
        else
            why = install(target, staged);
        // After a successful install the staged file has been renamed and nothing is found here;
        // after a failure this removes it.
        if (wxFileExists(staged))
            wxRemoveFile(staged);
    }
    else if (why.empty())
        why = "The file was not downloaded.";
    // The answer that went past what the batch had left, as the transfer tells it.
    if (!transferred && m_fileCappedByBatch && failure.StartsWith("The server's answer is larger than"))
    {
        // What is left of the list would go past the bound as well: none of it is fetched.
        m_batchOverLimit = true;
        why = "The update would download more than " + byteText(m_batchByteLimit) + " in all.";
    }
    if (!why.empty())
    {
        m_failures.Add(name);
        Logger::logMessage(0, "QTFilesUpdater::onFileDone %s not updated: %s", name, why);
    }
    // A stop asked for while this file came ends the batch here, before the next one starts:
    // the dialog's return may not have been handled yet when another loop handled this end.
    runStopCheck();
    if (m_batchOverLimit)
    {
        // Starts at 1 because the name at 0 is the current file, which was added to the failures
        // above. If a stop has emptied the list, the loop does nothing.
        for (size_t i = 1; i < m_files.size(); ++i)
            m_failures.Add(m_files[i]);
        m_files.Clear();
    }
    // The list may have been emptied just above or by runStopCheck, so the front is removed only
    // if there is one.
    if (!m_files.empty())
        m_files.RemoveAt(0);
    if (m_files.empty())
        endBatch();
    else
        startFile();
}

// Swaps the new file in by two renames within one folder and returns an empty text on success, or
// else the reason. The old file is first moved to ".bak", replacing an earlier backup, and it
// remains there after success.
wxString QTFilesUpdater::install(const wxString& target, const wxString& staged)
{
    const wxString backup = target + ".bak";
    const bool hadFile = wxFileExists(target);
    if (hadFile && !wxRenameFile(target, backup, true))
        return "The file " + target + " cannot be moved to " + backup + ".";
    if (!wxRenameFile(staged, target, true))
    {
        // The old file goes back where it was.
        if (hadFile)
            wxRenameFile(backup, target, true);
        return "The file " + target + " cannot be replaced.";
    }
    return wxString();
}

// Carries out a stop at most once per batch. The transfer in progress is not cut off: if Stop is
// pressed during file 2 of 5, the other three are dropped, file 2 is still checked and installed
// when it arrives, and onFileDone then finds the list empty and ends the batch.
void QTFilesUpdater::runStopCheck()
{
    if (!m_progressDialog || m_progressDialog->GetReturnCode() != -1 || m_batchStopped)
        return;
    m_batchStopped = true;
    m_files.Clear();
    post(CODE_STOPPED);
}

// Closes the batch and releases its dialog. A modal dialog is only ended here and startBatch
// destroys it when ShowModal returns; one hidden in the background has nobody waiting for it and
// is destroyed at once. The running flag is cleared first because startBatch reads it to tell
// these cases apart.
void QTFilesUpdater::endBatch()
{
    m_batchRunning = false;
    if (m_progressDialog)
    {
        // Destroyed once its modal display has returned, also one that Stop ended already
        // and that still uses the dialog until it returns.
        if (m_progressDialog->IsModal())
            m_progressDialog->EndModal(m_progressDialog->GetReturnCode());
        else if (!m_inProgressModal)
        {
            m_progressDialog->Destroy();
            m_progressDialog = nullptr;
        }
    }
    // The stop has already been reported by CODE_STOPPED. The revision is not saved, so a later
    // check finds the remaining files again.
    if (m_batchStopped)
        return;
    wxString summary;
    if (!m_failures.empty())
    {
        summary = wxString::Format("%d of %d files could not be updated:", static_cast<int>(m_failures.size()),
                                   m_batchSize);
        if (m_batchOverLimit)
            summary = "The update would download more than " + byteText(m_batchByteLimit) +
                      wxString::Format(" in all: %d of %d files were not updated:", static_cast<int>(m_failures.size()),
                                       m_batchSize);
        // With 7 failures the summary holds five names and then "...".
        for (size_t i = 0; i < m_failures.size() && i < kNamesShown; ++i)
            summary += "\n" + m_failures[i];
        if (m_failures.size() > kNamesShown)
            summary += "\n...";
    }
    else
        // Only a whole batch settles the list; a broken one is tried again.
        saveRevision(m_batchRevision);
    // Queued like the other outcomes, so it is told from OnGeneralEvent and not from within the
    // handling of the last file.
    post(CODE_BATCH_DONE, summary);
}
