#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

// One row of a web panel's lists, read from a package line "name|size|date".
struct PackageRow
{
    wxString name;
    // Bytes, saturated to the signed 32-bit range.
    long size = 0;
    wxString date;
};

// Reads the package lists that the update server, its HTML directory index and the local
// folder give. Names come from outside the program: only plain file names that the panel's
// pattern matches from their first character are taken.
class PackageListReader
{
public:
    // Split at "|"; empty fields between separators count, trailing empty ones do not.
    static wxArrayString splitLine(const wxString& line);
    // False for fewer than three fields, an unsafe name or one the pattern does not match.
    static bool readLine(const wxString& line, const wxString& pattern, PackageRow& row);
    // A file name without a path separator or "..".
    static bool isSafeName(const wxString& name);
    // The pattern (extended syntax, case-sensitive) must match at the start of the name; an
    // invalid pattern matches nothing.
    static bool matchesPattern(const wxString& name, const wxString& pattern);
    // The leading decimal digits; 0 without any, 2147483647 above that.
    static long readSize(const wxString& field);
    // "1.0 kB" style, "Not available" for 0.
    static wxString formatSize(long bytes);
    // A size text such as "1.2M" as a whole number of bytes.
    static wxString formatSizeText(const wxString& sizeText);
    // A row of an HTML directory index as a package line; false for any other line.
    static bool readHtmlIndexLine(const wxString& line, wxString& packageLine);
    // Rows of the body split at line ends, empty lines dropped.
    static wxArrayString splitBody(const wxString& body);

private:
    PackageListReader() = delete;
};
