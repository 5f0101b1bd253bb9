#pragma once

#include "parsers/ParserBase.h"

#include <wx/arrstr.h>

class FirmwareConfigData;

// Takes the fuel table of an MSQ file, line by line: "veTable" becomes the byte table "j",
// and the two constants after it its axes "j_r" (rpm / 100) and "j_k" (load, halved on
// request). A value that does not fit a byte is logged and held at the nearest end.
class ConfigParserMSQ : public ParserBase
{
public:
    // The target is the caller's.
    ConfigParserMSQ(FirmwareConfigData& target, bool halveLoad);

    void parseLine() override;

    // Values outside 0..255 met so far.
    unsigned int getRangeErrorCount() const { return m_rangeErrors; }

private:
    enum Stage
    {
        LOOKING = 0,
        FUEL_TABLE = 1,
        RPM_AXIS = 2,
        LOAD_AXIS = 3,
        DONE = 4
    };

    // The value as text, kept within a byte.
    wxString checkedByte(long value, const wxString& table);
    void storeAxis(const wxString& table);

    FirmwareConfigData& m_target;
    bool m_halveLoad;
    bool m_insideConstant;
    int m_stage;
    int m_row;
    wxArrayString m_values;
    unsigned int m_rangeErrors;
};
