#include "foundation/fileformats/wxZipArchiveCreator.h"

#include "foundation/common/Logger.h"
#include "foundation/events/ProgressEvent.h"

#include <wx/datetime.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <vector>

// Sits between the zip stream and the file. wx's zip stream crashes when it is destroyed
// after its output failed, so it never sees a failure: this stream takes everything and
// remembers whether the file did.
class CheckedOutputStream : public wxOutputStream
{
public:
    explicit CheckedOutputStream(wxOutputStream& target) : m_target(target) {}

    bool failed() const { return m_failed; }

protected:
    size_t OnSysWrite(const void* buffer, size_t size) override
    {
        if (!m_failed)
        {
            m_target.Write(buffer, size);
            m_failed = m_target.LastWrite() != size || !m_target.IsOk();
        }
        m_written += size;
        return size;
    }
    wxFileOffset OnSysTell() const override { return m_written; }

private:
    wxOutputStream& m_target;
    wxFileOffset m_written = 0;
    bool m_failed = false;
};

wxZipArchiveCreator::wxZipArchiveCreator(const wxString& zipPath, const ZipDataEntryArray& entries,
                                         wxEvtHandler* handler)
    : m_entries(entries), m_zipPath(zipPath), m_handler(handler)
{
    {
        wxLogNull quiet; // a file that cannot be created is reported by the finish event
        // Created empty, as fopen's "w+b" would; the stdio form frees its FILE twice when
        // closing fails, so the descriptor form is used.
        m_file = std::make_unique<wxFileOutputStream>(zipPath);
    }
    if (m_file->IsOk())
    {
        m_checked = std::make_unique<CheckedOutputStream>(*m_file);
        // Entry names in UTF-8, the code page of the names on this platform.
        m_zip = std::make_unique<wxZipOutputStream>(*m_checked, -1, wxConvUTF8);
    }
    else
    {
        fail("cannot create the file");
    }

    if (!m_handler)
        return;
    for (size_t i = 0; i < m_entries.GetCount(); ++i)
    {
        if (m_entries[i]->hasData())
            m_totalSize += static_cast<wxUint64>(m_entries[i]->getDataSize());
    }
    ProgressEvent start(-1);
    start.setValue(0, wxVariant(static_cast<long>(m_totalSize)));
    post(start);
}

wxZipArchiveCreator::~wxZipArchiveCreator()
{
    for (size_t i = 0; i < m_entries.GetCount(); ++i)
        delete m_entries[i];
    // Each stream refers to the next, so they go in this order.
    m_zip.reset();
    m_checked.reset();
    m_file.reset();
}

bool wxZipArchiveCreator::process()
{
    if (m_entries.IsEmpty() || m_failed)
        return false;
    std::unique_ptr<wxZipDataEntryBase> entry(m_entries[0]);
    m_entries.RemoveAt(0);
    if (!entry->hasData())
        return true;

    if (!m_zip->PutNextEntry(entry->getEntryName(), wxDateTime::Now()))
    {
        fail("cannot start the entry " + entry->getEntryName());
        return false;
    }
    std::vector<char> buffer(kChunkSize);
    for (;;)
    {
        const size_t n = entry->readData(buffer.data(), buffer.size());
        if (n == 0)
            break;
        m_zip->Write(buffer.data(), n);
        if (m_zip->LastWrite() != n || !m_zip->IsOk() || m_checked->failed())
        {
            fail("cannot write the entry " + entry->getEntryName());
            return false;
        }
        m_packed += n;
        if (m_handler)
        {
            ProgressEvent progress(m_eventId);
            progress.setValue(0, wxVariant(static_cast<long>(m_totalSize)));
            progress.setValue(2, wxVariant(static_cast<long>(m_packed)));
            post(progress);
        }
    }
    if (entry->hasReadError())
    {
        fail("cannot read the data of " + entry->getEntryName());
        return false;
    }
    return true;
}

void wxZipArchiveCreator::finished()
{
    if (m_finished)
        return;
    m_finished = true;
    if (m_zip)
    {
        const bool entryClosed = m_zip->CloseEntry();
        const bool zipClosed = m_zip->Close();
        if (!entryClosed || !zipClosed || m_checked->failed())
            fail("cannot write the archive directory");
    }
    if (m_file && !m_file->Close())
        fail("cannot close the file");
    // Nothing may take an incomplete archive for a report.
    if (m_failed && wxFileName::FileExists(m_zipPath))
        wxRemoveFile(m_zipPath);

    if (!m_handler)
        return;
    ProgressEvent done(m_eventId);
    done.setValue(1, wxVariant(!m_failed));
    done.setValue(3, wxVariant(m_zipPath));
    post(done);
}

void wxZipArchiveCreator::post(const ProgressEvent& event)
{
    wxQueueEvent(m_handler, event.Clone());
}

void wxZipArchiveCreator::fail(const wxString& why)
{
    if (!m_failed)
        Logger::log(Logger::LEVEL_ERROR, "wxZipArchiveCreator: " + why + ": " + m_zipPath);
    m_failed = true;
}
