#pragma once

#include "formats/lineparsers/LineRegex.h"
#include "formats/lineparsers/ParserBase.h"

#include <wx/string.h>

#include <cstddef>
#include <string>

class FirmwareConfigData;

// The reader of a configuration text file (.quorcfg, and the filter files of the same form)
// into a FirmwareConfigData it does not own: "#" header lines, scalar lines "name=hex" and
// table row lines "t[row]=hh hh ...". Lines of no known form are skipped silently.
class FirmwareConfigParser : public ParserBase
{
public:
    explicit FirmwareConfigParser(FirmwareConfigData& target);
    ~FirmwareConfigParser() override = default;

    // A whole configuration image written out takes a few tens of kilobytes and its longest
    // line a hundred characters: anything far beyond is no configuration.
    static constexpr size_t kMaxFileBytes = 1024 * 1024;
    static constexpr size_t kMaxLineLength = 4096;
    static constexpr size_t kMaxValueDigits = 8;

    // True when the file can be read whole and every line is a header line, a blank line, a
    // scalar of one byte or a table row that the reader takes completely, each name and row
    // given once, every row of a table as wide as the others and its axes as long as its
    // columns and rows; otherwise false and a sentence for the user saying what is wrong (the
    // first bad line, with its number and first characters; too large, not text, empty). The
    // size is checked before anything is read.
    static bool checkFile(const wxString& path, wxString& problem, size_t maxBytes = kMaxFileBytes);
    static bool checkText(const std::string& bytes, wxString& problem);

    // As the base's, but a file over kMaxFileBytes is not read (-2).
    int parseFile(const wxString& path, bool parseLines);

    // Reads up to and including the first line that does not begin with "#". 0, -1 for an
    // empty path, -2 when the file cannot be read.
    int parseHeaderOnly(const wxString& path);

    void parseLine() override;

    void parseVersion(const wxString& line);
    // The name up to its first "[".
    static wxString getBaseName(const wxString& name);
    void parseScalar(const wxString& name, const wxString& value);
    void parseTableRow(const wxString& line);

private:
    FirmwareConfigData& m_target;
    LineRegex m_versionRegex;
    LineRegex m_shortVersionRegex;
    LineRegex m_rowRegex;
};
