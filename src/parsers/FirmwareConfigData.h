#pragma once

#include "common/QuorMatrix.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstdint>
#include <map>
#include <memory>

// The contents of one configuration file as read: its header, version, scalar values by
// name with the line that first named them, and byte tables of at most 32 by 32 cells.
// Reading several files into one object adds them up.
class FirmwareConfigData
{
public:
    using ByteTable = QuorMatrix<unsigned char>;

    FirmwareConfigData() = default;
    FirmwareConfigData(const FirmwareConfigData&) = delete;
    FirmwareConfigData& operator=(const FirmwareConfigData&) = delete;
    virtual ~FirmwareConfigData() = default;

    // The first line that names a scalar fixes its place and line; later ones change its value.
    void setScalar(const wxString& name, int32_t value, int lineIndex);
    // Makes the table on its first row, as wide as that row (1 to 32 values). The row count
    // grows to cover the row and never shrinks; each value is the hexadecimal number of its
    // first two characters; values and rows beyond the table are dropped.
    void setTableRow(const wxString& tableName, int row, const wxArrayString& values);
    // The same with each value read as a decimal number (leading blanks skipped, up to the
    // first non-digit) and cut to 8 bits.
    void setTableRowDecimal(const wxString& tableName, int row, const wxArrayString& values);
    void clear();

    // Null when there is no such table.
    const ByteTable* getTable(const wxString& tableName) const;

    // Leading blanks skipped, an optional sign, digits up to the first other character;
    // no digits give 0.
    static long readDecimal(const wxString& text);

    std::map<wxString, wxString> m_header;
    wxString m_version;
    std::map<wxString, int32_t> m_scalars;
    std::map<wxString, int> m_scalarLines;
    wxArrayString m_scalarOrder;
    int m_scalarLineCount = 0;
    std::map<wxString, std::unique_ptr<ByteTable>> m_tables;
    wxArrayString m_tableOrder;

private:
    // The table of a row about to be written, made and grown as setTableRow describes; null
    // for a negative row.
    ByteTable* tableForRow(const wxString& tableName, int row, size_t columns);
};
