#pragma once

#include "common/DoubleHash.h"
#include "parsers/DatalogEntry.h"

#include <wx/string.h>

#include <vector>

// One set of live values as a line of the tab-separated text log, with the columns and
// number formats of the description's datalog entries.
class CSVConverter
{
public:
    virtual ~CSVConverter() = default;

    // Every field, the last one too, is followed by a tab; a value that is missing is "---".
    // An "int" column is cut toward zero first. The entry's format comes from a file, so only
    // one number conversion without '*' is taken from it; a format that is anything else
    // prints the number with "%d" or "%f" (logged once per format).
    static wxString toLine(const std::vector<DatalogEntry>& entries, const DoubleHash& values);

private:
    CSVConverter() = delete;
};
