#pragma once

#include "foundation/common/Observable.h"
#include "foundation/common/ObserverBase.h"
#include "foundation/common/URLDesc.h"
#include "foundation/common/wxVariantHash.h"

#include <wx/arrstr.h>
#include <wx/defs.h>

#include <memory>
#include <vector>

class DownloadProcess;
class FileUploaderProviderBase;

// Runs a batch of transfers one after another, last item first, between the items' URLs and
// files below the web cache. Its observers hear, on the GUI thread: batch-progress records
// ("total_transmitted", "total_all", "curr_all", "curr_transmitted", "curr_url"), each item's
// end ("cmd" kTransferItemEnded, "idx", "result", "url" and, for a failure that says why,
// "error"), each finished file's path, and notify(1) when the batch is done. Used from the GUI
// thread only.
class DataTransferMgr : public ObserverBase, public Observable
{
public:
    // Told to the observers when every transfer of a batch ended.
    static constexpr int kBatchDone = 1;

    enum Direction
    {
        DIRECTION_DOWNLOAD = 1,
        DIRECTION_UPLOAD = 2
    };

    DataTransferMgr();
    ~DataTransferMgr() override;

    // The file name is relative to the web cache directory.
    void addItem(const URLDesc& desc, const wxString& fileName);
    void clearItems();
    size_t getItemCount() const { return m_urls.size(); }

    // Not while a batch runs. False for an empty list, and for an upload without a provider
    // (the batch ends at once then).
    bool start(int direction);
    bool startNext();
    bool startDownload(wxUint16 index);
    bool startUpload(wxUint16 index);
    // Ends the running download without waiting for it; its end, reported as a failure, ends
    // the batch, and the items not yet started are dropped.
    void cancel();
    bool isCancelled() const { return m_cancelled; }

    using ObserverBase::notify;
    void notify(int value) override {}
    // kind is a TransferCountKind.
    void notify(int value, int kind) override;
    void notify(const wxString& text) override;
    void notify(wxVariantHash& record) override;
    void notify(const wxString&, const wxString&, int) override {}

    // Set by the caller before a download batch; a count of kind kCountTotalBytes adds to it.
    int m_totalBytes = 0;
    // Set by the caller before an upload batch; not owned. The manager registers itself as its
    // observer and leaves it on destruction, so the provider outlives the manager or is unset.
    FileUploaderProviderBase* m_uploader = nullptr;

private:
    void removeItem(long index);
    void tellBatchDone();
    // Finished processes other than one still reporting.
    void releaseFinishedProcesses();

    std::vector<URLDesc> m_urls;
    wxArrayString m_fileNames;
    int m_doneBytes = 0;
    int m_currentBytes = 0;
    int m_direction = 0;
    bool m_cancelled = false;
    Int2wxVariantHashHash m_progress;
    std::vector<std::unique_ptr<DownloadProcess>> m_processes;
};
