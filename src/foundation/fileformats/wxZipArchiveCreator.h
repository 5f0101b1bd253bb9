#pragma once

#include "foundation/common/ProcessBase.h"
#include "foundation/fileformats/wxZipDataEntryBase.h"

#include <wx/event.h>
#include <wx/string.h>

#include <atomic>
#include <memory>

class ProgressEvent;
class wxFileOutputStream;
class wxZipOutputStream;
class CheckedOutputStream;

// Packs entries into one zip file and reports to a handler through posted ProgressEvents:
// key 0 the total size, key 2 the bytes packed so far, and at the end key 1 (true when the
// archive is complete, false when it failed) with the zip's path under key 3.
// start() packs on the worker thread, one entry per pass; a stop takes effect between entries
// and the archive is closed with what was packed.
class wxZipArchiveCreator : public ProcessBase
{
public:
    static constexpr size_t kChunkSize = 10240;

    // Takes over the entries and creates the zip file at once (an existing one is emptied).
    // The handler may be null; then no event is made.
    wxZipArchiveCreator(const wxString& zipPath, const ZipDataEntryArray& entries, wxEvtHandler* handler);
    ~wxZipArchiveCreator() override;

    // Packs the next entry; false when nothing is left to do.
    bool process() override;
    // Closes the archive and posts the finish event. A failed archive is removed.
    void finished() override;
    void reset() override {}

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
    std::atomic<bool> m_failed{false};
    bool m_finished = false;
};
