#pragma once

#include "foundation/common/DoubleHash.h"
#include "formats/filereaders/DatalogEntry.h"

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
    // The columns are the caller's and must outlive this buffer.
    explicit InterpolateViewerData(const std::vector<DatalogEntry>* columns);
    virtual ~InterpolateViewerData() = default;

    void setKeySymbol(const wxString& name) { m_keySymbol = name; }
    const wxString& getKeySymbol() const { return m_keySymbol; }
    // A copy is kept, so the caller's list may go.
    void setInterpolatedSymbols(const wxArrayString& names) { m_symbols = names; }
    const wxArrayString& getInterpolatedSymbols() const { return m_symbols; }

    // Copies the record. A key record (or one without the key, which counts as 0) closes
    // the block: true, and getText holds the block's rows, none for the very first one.
    bool addRecord(const DoubleHash& values);
    // The rows of the held records as they are, without interpolation.
    void buildText();
    const std::string& getText() const { return m_text; }
    void clear() { m_records.clear(); }
    size_t getHeldCount() const { return m_records.size(); }

    // Spreads the listed symbols over the held records, from the first held one towards the
    // key record, which keeps its value; a symbol missing at either end counts as 0.
    void interpolate(DoubleHash& keyRecord);
    // One row without its line end, each field followed by a tab, "---" for a missing value.
    std::string formatRecord(const DoubleHash& record) const;

private:
    std::vector<DoubleHash> m_records;
    wxString m_keySymbol;
    wxArrayString m_symbols;
    std::string m_text;
    const std::vector<DatalogEntry>* m_columns;
};
