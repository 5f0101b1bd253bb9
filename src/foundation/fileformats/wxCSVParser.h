#pragma once

#include "foundation/fileformats/CSVRowArray.h"

#include <wx/hashmap.h>
#include <wx/string.h>

#include <cstddef>

// A CSV text split into rows of fields; the first row is the header whose names key the
// fields of the other rows. A field may be quoted ("..."), and inside the quotes it may hold
// the separator, line breaks and doubled quotes standing for one.
class wxCSVParser
{
public:
    explicit wxCSVParser(const wxString& text);
    virtual ~wxCSVParser() = default;

    // Rebuilds the rows; blank lines are dropped. False when no row is left, or when the
    // separator is a quote or a line break.
    bool Parse(wxUniChar separator);
    // 0, and map[header field] = row field for every field; otherwise the map is left as it
    // is and the result says why: 1 no such row, 2 no row beside the header, 3 another
    // number of fields than the header, 4 a header without fields.
    int GetRowMap(size_t row, wxStringToStringHashMap& map) const;
    bool IsEnd(size_t row) const { return row >= m_rows.size(); }

    size_t GetRowCount() const { return m_rows.size(); }
    const wxArrayString& GetRow(size_t row) const { return m_rows[row]; }

private:
    wxString m_text;
    CSVRowArray m_rows;
};
