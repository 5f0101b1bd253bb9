#pragma once

#include "common/wxZipDataEntryBase.h"

#include <wx/event.h>
#include <wx/string.h>

#include <memory>

class ProgressEvent;
class wxFileOutputStream;
class wxZipOutputStream;
class CheckedOutputStream;

// Packs entries into one zip file and reports to a handler through posted ProgressEvents:
// key 0 the total size, key 2 the bytes packed so far, and at the end key 1 (true when the
// archive is complete, false when it failed) with the zip's path under key 3.
//
// It is a worker process: the worker thread calls process() until it returns false, then
// finished(). The thread itself comes from the worker-process base.
class wxZipArchiveCreator
{
public:
    static constexpr size_t kChunkSize = 10240;

    // Takes over the entries and creates the zip file at once (an existing one is emptied).
    // The handler may be null; then no event is made.
    wxZipArchiveCreator(const wxString& zipPath, const ZipDataEntryArray& entries, wxEvtHandler* handler);
    virtual ~wxZipArchiveCreator();
    wxZipArchiveCreator(const wxZipArchiveCreator&) = delete;
    wxZipArchiveCreator& operator=(const wxZipArchiveCreator&) = delete;

    // Packs the next entry; false when nothing is left to do.
    virtual bool process();
    // Closes the archive and posts the finish event. A failed archive is removed.
    virtual void finished();
    virtual void reset() {}

    bool hasFailed() const { return m_failed; }

    // Set before the start for another id; the start event carries -1.
    int m_eventId = -1;

private:
    void post(const ProgressEvent& event);
    void fail(const wxString& why);

    ZipDataEntryArray m_entries;
    wxString m_zipPath;
    std::unique_ptr<wxFileOutputStream> m_file;
    std::unique_ptr<CheckedOutputStream> m_checked;
    std::unique_ptr<wxZipOutputStream> m_zip;
    wxEvtHandler* m_handler;
    wxUint64 m_totalSize = 0;
    wxUint64 m_packed = 0;
    bool m_failed = false;
    bool m_finished = false;
};
