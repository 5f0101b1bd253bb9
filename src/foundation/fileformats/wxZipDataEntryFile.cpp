/*
 * Opens a disk file when the entry is made and hands its stream to the base class, which then does
 * the reading. The stream, and with it the file, stays open as long as the entry holds it.
 */
#include "foundation/fileformats/wxZipDataEntryFile.h"

#include <wx/filename.h>
#include <wx/wfstream.h>

wxZipDataEntryFile::wxZipDataEntryFile(const wxString& path, const wxString& folder)
    : wxZipDataEntryBase(wxFileName(path).GetFullName()), m_path(path), m_folder(folder)
{
    if (!wxFileName::FileExists(path))
        return;
    auto* stream = new wxFileInputStream(path);
    // Ownership passes only on success; a file that exists but cannot be opened also leaves the
    // entry without data.
    if (stream->IsOk())
        setStream(stream);
    else
        delete stream;
}

wxString wxZipDataEntryFile::getEntryName() const
{
    if (m_folder.empty())
        return m_name;
    return m_folder + wxFileName::GetPathSeparator() + m_name;
}
