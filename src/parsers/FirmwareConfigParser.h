#pragma once

#include "parsers/LineRegex.h"
#include "parsers/ParserBase.h"

#include <wx/string.h>

class FirmwareConfigData;

// The reader of a configuration text file (.quorcfg, and the filter files of the same form)
// into a FirmwareConfigData it does not own: "#" header lines, scalar lines "name=hex" and
// table row lines "t[row]=hh hh ...". Lines of no known form are skipped silently.
class FirmwareConfigParser : public ParserBase
{
public:
    explicit FirmwareConfigParser(FirmwareConfigData& target);
    ~FirmwareConfigParser() override = default;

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
