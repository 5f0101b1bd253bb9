#pragma once

#include "common/DoubleHash.h"
#include "parsers/DatalogEntry.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <string>
#include <vector>

// Holds live records until the next one whose key symbol is 0 (a GPS capture line), then
// fills the listed symbols of the held records in equal steps from the first held record to
// that one and turns them into rows of a tab text log. Lives beside the live text log
// writer, its only user.
class InterpolateViewerData
{
public:
    // The entries are the caller's and must outlive this buffer.
    explicit InterpolateViewerData(const std::vector<DatalogEntry>* entries);

    void setKeySymbol(const wxString& name) { m_keySymbol = name; }
    const wxString& getKeySymbol() const { return m_keySymbol; }
    void setInterpolatedSymbols(const wxArrayString& names) { m_interpolated = names; }
    const wxArrayString& getInterpolatedSymbols() const { return m_interpolated; }

    // Copies the record; true when the held records before it became a block of text.
    bool addRecord(const DoubleHash& values);
    // The rows of the held records as they are, without interpolation.
    void buildText();
    const std::string& getText() const { return m_text; }
    void clear() { m_held.clear(); }
    size_t getHeldCount() const { return m_held.size(); }

private:
    void interpolate(const DoubleHash& last);

    const std::vector<DatalogEntry>* m_entries;
    wxString m_keySymbol;
    wxArrayString m_interpolated;
    std::vector<DoubleHash> m_held;
    std::string m_text;
};
