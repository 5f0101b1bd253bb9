#pragma once

#include "formats/lineparsers/ParserBase.h"

#include <wx/arrstr.h>

#include <cstddef>
#include <cstdint>

class FirmwareConfigData;

// Takes the fuel table of an MSQ file, line by line: "veTable" becomes the byte table "j",
// and the two constants after it its axes "j_r" (rpm / 100) and "j_k" (load, halved on
// request). A value that does not fit a byte is logged and held at the nearest end; a blank
// line holds no value.
class ConfigParserMSQ : public ParserBase
{
public:
    // The target is the caller's.
    ConfigParserMSQ(FirmwareConfigData& target, bool halveLoad);

    void parseLine() override;

    // Why the file cannot be an MSQ file to read, empty when it can: it cannot be read, it is
    // larger than maxBytes, a line of it is longer than kMaxLineBytes, it is no well-formed XML
    // or its root element is not "msq". The file is read once and no further than its first
    // fault, so the work is bounded by what it holds up to there; bytesRead, when given, is
    // how many bytes were taken from it.
    static wxString checkDocument(const wxString& path, uint64_t maxBytes, uint64_t* bytesRead = nullptr);
    // A line holds one row of a table: the largest a firmware of the family has is 1024
    // values, 16 characters each with room to spare.
    static constexpr size_t kMaxLineBytes = 1024 * 16;
    // Out-of-range values logged one by one; the rest are only counted.
    static constexpr unsigned kLoggedRangeErrors = 10;

    // Values outside 0..255 met so far.
    unsigned int getRangeErrorCount() const { return m_rangeErrors; }
    // Why the tables read so far do not make one fuel table with its two axes (no table, rows
    // of different lengths, an axis that does not fit the table, a value beyond a byte); empty
    // when they do.
    wxString getShapeProblem() const;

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
    void parseConstantLine(const wxString& line);

    FirmwareConfigData& m_target;
    bool m_halveLoad;
    bool m_insideConstant;
    int m_stage;
    int m_row;
    wxArrayString m_values;
    unsigned int m_rangeErrors;
    // Of the first row; the first row of another length, -1 while all match.
    size_t m_columns = 0;
    int m_raggedRow = -1;
    size_t m_rpmCount = 0;
    size_t m_loadCount = 0;
};
