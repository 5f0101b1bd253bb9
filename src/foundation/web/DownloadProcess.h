#pragma once

#include "foundation/common/Observable.h"
#include "foundation/common/ProcessBase.h"
#include "foundation/common/URLDesc.h"
#include "foundation/web/TransferAbort.h"

#include <wx/event.h>
#include <wx/string.h>

#include <atomic>

class CurlTransferEvent;

// Downloads one URL into one local file on a worker. Observers hear, on the GUI thread,
// progress records ("cmd" 3, "idx", "data", "all") and once, after the pass has ended and the
// file is in place, the end record ("cmd" 1, "idx", "result" 1 when the whole body came with
// status 200, else 0 and "error" saying why) followed by the target path. In temporary-file
// mode the body goes to target + ".tmp" first, so a failed transfer leaves the target as it
// was and no part of the body behind.
class DownloadProcess : public ProcessBase, public Observable, public wxEvtHandler
{
public:
    DownloadProcess(const URLDesc& desc, const wxString& targetPath, bool useTempFile);
    ~DownloadProcess() override;

    bool process() override;
    void reset() override {}
    void finished() override;
    void start(int priority) override;
    // Both end a running transfer through the abort flag first.
    void stop() override;
    void kill() override;
    // Ends a running transfer without waiting for it; its end is reported as a failure.
    void cancel();
    // Before the start: the largest body taken, kWebPackageMaxBytes unless set. A larger one,
    // announced or sent, fails the download.
    void setMaxBytes(long long bytes) { m_maxBytes = bytes; }

    void OnCurlDownload(CurlTransferEvent& event);
    void OnCurlDownloadEnd(CurlTransferEvent& event);
    // Once, on the GUI thread, and only after the pass has ended.
    void reportEnd();

    bool isEndPending() const { return m_endPending; }
    bool hasSucceeded() const { return m_succeeded; }
    const wxString& getTargetPath() const { return m_targetPath; }
    // Why the pass failed, for the user; empty after a success. Read once the end is reported.
    const wxString& getFailureText() const { return m_failureText; }

    int m_index = 0;

private:
    bool transfer();

    bool m_endPending = true;
    URLDesc m_desc;
    wxString m_targetPath;
    wxString m_outputPath;
    bool m_useTempFile;
    long long m_maxBytes;
    wxString m_failureText;
    std::atomic<bool> m_passDone{false};
    std::atomic<bool> m_succeeded{false};
    TransferAbort m_abort;
};
