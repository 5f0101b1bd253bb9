#pragma once

#include "foundation/common/ObserverBase.h"
#include "foundation/common/ThreadProcess.h"
#include "foundation/common/URLDesc.h"
#include "tools/updates/ManualUpdateWindow.h"
#include "foundation/web/TransferAbort.h"

#include <wx/arrstr.h>
#include <wx/event.h>
#include <wx/string.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <atomic>
#include <map>
#include <memory>
#include <vector>

class DownloadProcess;
class GeneralEvent;
class PrgDialog;
class QTFilesMD5CheckerThread;

// Keeps the support files the program reads equal to the update server's copies. A check asks
// the server for its list of files with their MD5 digests, compares on a worker the copy the
// program reads of each (DirHelper::updatedFile: an earlier update's, else the shipped one)
// and, as the update policy says, downloads those that are missing or differ, one after the
// other, into the updates folder of the writable tree (DirHelper::getUpdatesDir); the program
// folder stays as installed. A downloaded file takes the place of an earlier update's only
// when its digest is the listed one; that one is kept as ".bak". A list of more than
// SupportFileList::kMaxFiles files is refused whole. The list's revision is stored in
// filesupdate.cfg once a list needed nothing, was declined for good, or its batch came down
// whole, so that an automatic check of the same list asks nothing.
class QTFilesUpdater : public wxEvtHandler, public ObserverBase
{
public:
    // Codes of the events the updater posts to itself.
    enum Code
    {
        CODE_BATCH_DONE = 1,
        CODE_STOPPED = 2,
        CODE_FILE_DONE = 3,
        CODE_FILE_STARTED = 4,
        CODE_FILE_PROGRESS = 5,
        CODE_LIST_REPLY = 6
    };
    // "/updates/update": 0 never, 1 ask first, 2 without asking.
    enum Policy
    {
        POLICY_NEVER = 0,
        POLICY_CONFIRM = 1,
        POLICY_AUTOMATIC = 2
    };
    static constexpr int kAnswerLimitMs = 90000;
    // What one batch may download in all; a file that would take it past stops the batch.
    static constexpr long long kMaxBatchBytes = 128LL * 1024 * 1024;

    // The window that tells a check the user asked for stands over windowParent.
    explicit QTFilesUpdater(wxWindow* windowParent = nullptr);
    ~QTFilesUpdater() override;

    // Starts a check; an automatic one (manual false) only when the policy is not 0. A check
    // by the user raises policy 0 to 1 for as long as this updater lives, and tells its states
    // and outcome in the window "Update files"; asked again while it runs, that window comes
    // to the front and no second check starts.
    void checkForUpdates(bool manual);

    void OnTimeout(wxTimerEvent& event);
    void OnGeneralEvent(GeneralEvent& event);
    using ObserverBase::notify;
    // Progress and end records of the download in flight, on the GUI thread.
    void notify(wxVariantHash& record) override;
    // The request worker's pass.
    bool threadProcess() { return requestFileList(); }
    bool requestFileList();

    int getPolicy() const { return m_policy; }
    const wxString& getRequestUrl() const { return m_requestUrl; }
    const wxString& getLocalBase() const { return m_localBase; }
    const wxString& getStoredRevision() const { return m_storedRevision; }
    bool isRequesting() const { return m_awaitingReply; }
    bool isChecking() const { return m_checking; }
    bool isBatchRunning() const { return m_batchRunning; }
    PrgDialog* getProgressDialog() const { return m_progressDialog; }
    // The window of the check the user asked for last, while it is open.
    ManualUpdateWindow* getManualWindow() const { return m_manualWindow; }
    // Shortens the answer limit of the list request (tests).
    void setAnswerLimitMs(int ms) { m_answerLimitMs = ms; }
    // Lowers the bound of a batch's bytes (tests).
    void setBatchByteLimit(long long bytes) { m_batchByteLimit = bytes; }

    static wxString stateFilePath();

private:
    void loadSettings();
    void startFileCheck();
    void onCheckFinished();
    // Writes the state file; false when it cannot be written.
    bool saveRevision(const wxString& revision);
    void onListReply(const wxString& reply);
    void startBatch();
    void startFile();
    void onFileDone(bool transferred, const wxString& failure);
    // Puts the verified download in place of the file, keeping the old one as ".bak"; why
    // not, or empty when it is in place.
    wxString install(const wxString& target, const wxString& staged);
    void runStopCheck();
    void endBatch();
    void releaseFinishedDownloads();
    void post(int code, const wxString& text = wxString());
    // The window of a check the user asked for, open and in front.
    void showManualWindow();
    // A state of the check told to the user: in the window of a check the user asked for while
    // it is open, else as a notice that slides away.
    void tell(const wxString& title, const wxString& message, int flags, int holdMs);
    // A step of a check the user asked for, in its window while it is open; an automatic
    // check shows these in its own dialogs only.
    void tellManual(const wxString& message);

    std::map<wxString, wxString> m_fileDigests;
    // The digests the running batch verifies against: those its check compared.
    std::map<wxString, wxString> m_batchDigests;
    wxString m_requestUrl;
    wxString m_downloadBase;
    // Where the files go, and the folder their names are relative to.
    wxString m_localBase;
    wxString m_programBase;
    wxArrayString m_files;
    int m_batchSize = 0;
    wxString m_serverRevision;
    // The list a digest check compared, and the list of the running batch.
    wxString m_checkRevision;
    wxString m_checkBase;
    wxString m_batchRevision;
    wxString m_batchBase;
    wxString m_currentName;
    wxString m_storedRevision;
    unsigned char m_policy = POLICY_NEVER;
    PrgDialog* m_progressDialog = nullptr;
    // Set while the batch's start waits in the dialog's modal display, which destroys it.
    bool m_inProgressModal = false;
    int m_totalBytes = 0;
    int m_receivedBytes = 0;
    wxTimer m_timer;
    int m_answerLimitMs = kAnswerLimitMs;
    long long m_batchByteLimit = kMaxBatchBytes;
    // The bytes the running batch has downloaded; whether its file in flight may take only what
    // the batch has left, and whether one went past it.
    long long m_batchBytes = 0;
    bool m_fileCappedByBatch = false;
    bool m_batchOverLimit = false;
    QTFilesMD5CheckerThread* m_checker = nullptr;
    ThreadProcess<QTFilesUpdater>* m_requestWorker = nullptr;
    TransferAbort m_requestAbort;
    // Set before the worker starts, only read by it.
    URLDesc m_requestDesc;
    long m_requestLimitSeconds = 0;
    // Each request has its ticket; a reply of an earlier one is dropped.
    std::atomic<int> m_requestTicket{0};
    bool m_awaitingReply = false;
    bool m_checking = false;
    bool m_manual = false;
    wxWeakRef<wxWindow> m_windowParent;
    // The window of the check the user asked for last, while it is open.
    wxWeakRef<ManualUpdateWindow> m_manualWindow;
    bool m_batchRunning = false;
    bool m_batchStopped = false;
    wxArrayString m_failures;
    std::vector<std::unique_ptr<DownloadProcess>> m_downloads;
};
