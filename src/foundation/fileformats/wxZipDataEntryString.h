#pragma once

#include "foundation/fileformats/wxZipDataEntryBase.h"

// A text held in memory, packed as its UTF-8 bytes.
class wxZipDataEntryString : public wxZipDataEntryBase
{
public:
    wxZipDataEntryString(const wxString& text, const wxString& name);

private:
    wxString m_text;
};
