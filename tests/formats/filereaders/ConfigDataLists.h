#pragma once

#include "formats/filereaders/FirmwareConfigData.h"

#include <wx/arrstr.h>

#include <vector>

// The names in their order, to compare against a braced list.
inline std::vector<wxString> list(const wxArrayString& names)
{
    return std::vector<wxString>(names.begin(), names.end());
}

// One row of a byte table, its cells left to right.
inline std::vector<int> row(const FirmwareConfigData::ByteTable& table, unsigned r)
{
    std::vector<int> cells;
    for (unsigned c = 0; c < table.getColumns(); ++c)
        cells.push_back(table.getValue(r, c));
    return cells;
}
