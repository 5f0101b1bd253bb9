#pragma once

#include <wx/string.h>

// A reader fed a text file line by line.
class ParserBase
{
public:
    virtual ~ParserBase() = default;

    // 0 when the file was read, -1 for an empty path, -2 when it cannot be opened. The
    // encoding is detected; with parseLines false the file is only opened.
    int parseFile(const wxString& path, bool parseLines);

protected:
    virtual void parseLine(const wxString& line) = 0;
};
