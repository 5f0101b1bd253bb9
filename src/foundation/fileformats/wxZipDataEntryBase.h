#pragma once

#include <wx/dynarray.h>
#include <wx/stream.h>
#include <wx/string.h>

#include <memory>

// One item to pack into a zip archive: a name and, when the data is there, a stream that the
// entry owns.
class wxZipDataEntryBase
{
public:
    explicit wxZipDataEntryBase(const wxString& name, wxInputStream* stream = nullptr);
    virtual ~wxZipDataEntryBase();
    wxZipDataEntryBase(const wxZipDataEntryBase&) = delete;
    wxZipDataEntryBase& operator=(const wxZipDataEntryBase&) = delete;

    // Up to size bytes into the buffer; 0 at the end, on a read error, or without data.
    virtual size_t readData(void* buffer, size_t size);
    virtual wxFileOffset getDataSize();
    virtual wxString getEntryName() const;
    virtual bool hasData() const;
    // Whether reading stopped because the data could not be read.
    bool hasReadError() const;

protected:
    void setStream(wxInputStream* stream);

    wxString m_name;

private:
    std::unique_ptr<wxInputStream> m_stream;
};

// Entries in packing order.
WX_DEFINE_ARRAY_PTR(wxZipDataEntryBase*, ZipDataEntryArray);
