/*
 * Runs one expression at a time through an RPNParser whose variables come from a fixed map. The
 * map feeds a borrowed VariableDataDH, which the constructor hands to the parser, so a test may
 * change m_values between runs. Two small helpers build name arrays and translate numeric log
 * levels.
 */
#pragma once

#include "formats/expressions/RPNParser.h"
#include "formats/expressions/VariableDataDH.h"
#include "support/LogCapture.h"

#include <wx/log.h>

#include <cmath>
#include <initializer_list>
#include <limits>

// A parser over a map of named values, with what one evaluation logged.
struct RPNRun
{
    bool ok = false;
    double value = 0.0;
    std::vector<LogCapture::Line> log;
};

class RPNFixtureValues
{
public:
    RPNFixtureValues()
    {
        const struct
        {
            const char* name;
            double value;
        } values[] = {{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}, {"e", 5}, {"x", 2.5}, {"rpm", 3000},
                      {"rpm-100", 7}, {"zero", 0}};
        for (const auto& v : values)
            m_values[v.name] = v.value;
        m_values["nan"] = std::numeric_limits<double>::quiet_NaN();
        m_parser.setVariableData(&m_source);
    }

    RPNRun run(const wxString& text)
    {
        RPNRun result;
        LogCapture capture;
        // Set beforehand, so a test can tell a result that calculate() left alone from one it
        // wrote.
        result.value = -12345.0;
        result.ok = m_parser.calculate(text, result.value);
        result.log = capture.lines();
        return result;
    }

    DoubleHash m_values;
    VariableDataDH m_source{&m_values};
    RPNParser m_parser;
};

inline wxArrayString names(std::initializer_list<const char*> list)
{
    wxArrayString out;
    for (const char* name : list)
        out.Add(name);
    return out;
}

inline wxLogLevel wxLevelOf(int loggerLevel)
{
    // 1 is a warning and 2 an error; other numbers count as plain messages.
    return loggerLevel == 1 ? wxLOG_Warning : loggerLevel == 2 ? wxLOG_Error : wxLOG_Message;
}
