/*
 * Serves one archive entry's bytes from a stream it owns, or acts as an empty entry while no
 * stream is set. A subclass hands the stream over through setStream(); size, reading and error
 * state all come from that stream.
 */
#include "foundation/fileformats/wxZipDataEntryBase.h"

wxZipDataEntryBase::wxZipDataEntryBase(const wxString& name, wxInputStream* stream) : m_name(name), m_stream(stream)
{
}

wxZipDataEntryBase::~wxZipDataEntryBase() = default;

size_t wxZipDataEntryBase::readData(void* buffer, size_t size)
{
    if (!m_stream)
        return 0;
    m_stream->Read(buffer, size);
    // Read() may deliver less than asked for, so the count comes from LastRead().
    return m_stream->LastRead();
}

wxFileOffset wxZipDataEntryBase::getDataSize()
{
    return m_stream ? m_stream->GetLength() : 0;
}

wxString wxZipDataEntryBase::getEntryName() const
{
    return m_name;
}

bool wxZipDataEntryBase::hasData() const
{
    return m_stream != nullptr;
}

bool wxZipDataEntryBase::hasReadError() const
{
    // Reaching the end sets a different stream state, so a normal end of data is not reported
    // here.
    return m_stream && m_stream->GetLastError() == wxSTREAM_READ_ERROR;
}

void wxZipDataEntryBase::setStream(wxInputStream* stream)
{
    // Takes ownership and deletes the stream held before.
    m_stream.reset(stream);
}
