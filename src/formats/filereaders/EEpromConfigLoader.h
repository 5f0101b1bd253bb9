#pragma once

#include "formats/filereaders/EepromCfgSaverBase.h"
#include "formats/lineparsers/ParserBase.h"

// Turns an EEPROM dump (".raweeprom": "%08x: " and 16 bytes "%02X " per line) into a
// configuration file.
class EEpromConfigLoader : public EepromCfgSaverBase, public ParserBase
{
public:
    explicit EEpromConfigLoader(const wxString& dumpPath);

    void download() override;
    wxString getSourceName() const override { return "LOG"; }
    void parseLine() override;

private:
    wxString m_dumpPath;
};
