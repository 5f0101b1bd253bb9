#pragma once

#include "foundation/common/DoubleHash.h"
#include "formats/filereaders/DatalogEntry.h"

#include <wx/string.h>

#include <string>
#include <vector>

// One set of live values as a line of the tab-separated text log, with the columns and
// number formats of the description's datalog entries. Both text log writers build their
// records here.
class CSVConverter
{
public:
    virtual ~CSVConverter() = default;

    // Every field, the last one too, is followed by a tab; a value that is missing is "---".
    // An "int" column is cut toward zero to 32 bits first. Numbers are written the "C" way
    // whatever the locale. The entry's format comes from a file: one that fails
    // isFormatSafe prints the number with "%d" or "%f" instead (logged once per format).
    static wxString toLine(const std::vector<DatalogEntry>& entries, const DoubleHash& values);
    // The same line appended to utf8Line as UTF-8, for writers that send it straight to a file.
    static void toLine(const std::vector<DatalogEntry>& entries, const DoubleHash& values, std::string& utf8Line);

    // A format with exactly one conversion that suits the column ("%%" aside): d i u o x X
    // for "int", f F e E g G a A (an "l" allowed) otherwise; flags, a width and a precision
    // of up to two digits each; no "*", no length for integers, no %n, %s, %c or %p.
    static bool isFormatSafe(const std::string& format, bool integer);

private:
    CSVConverter() = delete;
};
