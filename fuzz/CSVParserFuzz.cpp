#include "foundation/fileformats/wxCSVParser.h"
#include "formats/filereaders/CSVConverter.h"

#include "FuzzSupport.h"

#include <wx/hashmap.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace
{
// Every field quoted, so reading the text back must give the very same rows.
wxString writeQuoted(const wxCSVParser& parser, wxUniChar separator)
{
    wxString text;
    for (size_t r = 0; !parser.IsEnd(r); ++r)
    {
        const wxArrayString& row = parser.GetRow(r);
        for (size_t i = 0; i < row.size(); ++i)
        {
            if (i > 0)
                text += separator;
            wxString field = row[i];
            field.Replace("\"", "\"\"");
            text += "\"" + field + "\"";
        }
        text += "\n";
    }
    return text;
}

void parseText(wxUniChar separator, const wxString& text)
{
    wxCSVParser parser(text);
    const bool parsed = parser.Parse(separator);
    fuzzCheck(parsed == !parser.IsEnd(0));
    size_t rows = 0;
    while (!parser.IsEnd(rows))
        fuzzCheck(!parser.GetRow(rows++).empty());
    for (size_t r = 0; r <= rows; ++r)
    {
        wxStringToStringHashMap map;
        const int result = parser.GetRowMap(r, map);
        if (r == rows)
            fuzzCheck(result == 1 && map.empty());
        else if (rows < 2)
            fuzzCheck(result == 2);
        else if (parser.GetRow(r).size() != parser.GetRow(0).size())
            fuzzCheck(result == 3 && map.empty());
        else
            fuzzCheck(result == 0 && !map.empty() && map.size() <= parser.GetRow(0).size());
    }
    if (!parsed)
        return;
    wxCSVParser again(writeQuoted(parser, separator));
    fuzzCheck(again.Parse(separator));
    for (size_t r = 0; r < rows; ++r)
        fuzzCheck(!again.IsEnd(r) && again.GetRow(r) == parser.GetRow(r));
    fuzzCheck(again.IsEnd(rows));
}

// Datalog formats come from the description file: any text must print safely.
void formatText(const wxString& format)
{
    DoubleHash values;
    values["i"] = -12345.678;
    values["r"] = 1e300;
    values["n"] = std::numeric_limits<double>::quiet_NaN();
    const std::vector<DatalogEntry> entries = {{"i", "", "int", format}, {"r", "", "float", format},
                                               {"n", "", "int", format}, {"n", "", "float", format},
                                               {"missing", "", "int", format}};
    const wxString line = CSVConverter::toLine(entries, values);
    fuzzCheck(static_cast<size_t>(line.Freq('\t')) >= entries.size());
}
}

// CSV texts come from users' files; the first byte chooses the separator, or a format test.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initQuietFuzzEnvironment();
    if (size == 0)
        return 0;
    const wxString text(reinterpret_cast<const char*>(data + 1), wxConvISO8859_1, size - 1);
    const uint8_t mode = data[0];
    if (mode == 0xFF)
    {
        formatText(text);
        return 0;
    }
    static const wxUniChar separators[] = {',', ';', '\t', '|'};
    wxUniChar separator = mode < 0x80 ? separators[mode % 4] : wxUniChar(mode & 0x7F);
    parseText(separator, text);
    return 0;
}
