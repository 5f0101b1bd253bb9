/*
 * Wraps a text in a string stream that the base class owns and reads.
 */
#include "foundation/fileformats/wxZipDataEntryString.h"

#include <wx/sstream.h>

wxZipDataEntryString::wxZipDataEntryString(const wxString& text, const wxString& name)
    : wxZipDataEntryBase(name), m_text(text)
{
    setStream(new wxStringInputStream(m_text));
}
