/*
 * Walks through an MSQ file one line per parseLine() call and moves a stage forward at the end of
 * each constant that matters. The constant named veTable gives the rows of table "j"; the next two
 * constants are taken as its rpm and load axes by position, whatever their names. Rows go to the
 * target at once, axis values collect in m_values until their constant ends. After the last line
 * getShapeProblem() tells whether the pieces fit together.
 */
#include "parsers/ConfigParserMSQ.h"

#include "common/Logger.h"
#include "common/Utils.h"
#include "parsers/FirmwareConfigData.h"

ConfigParserMSQ::ConfigParserMSQ(FirmwareConfigData& target, bool halveLoad)
    : m_target(target), m_halveLoad(halveLoad), m_insideConstant(false), m_stage(LOOKING),
      m_row(0), m_rangeErrors(0)
{
}

// Counts and logs a value outside the byte, then clamps it: 300 becomes "255" and -5 becomes "0".
// Reading goes on, and getShapeProblem() reports the count later.
wxString ConfigParserMSQ::checkedByte(long value, const wxString& table)
{
    if (value < 0 || value > 255)
    {
        ++m_rangeErrors;
        Logger::logMessage(0,
                           "ConfigParserMSQ::parseLine() value %ld of %s in line %d is out of "
                           "the byte range 0..255",
                           value, table, m_lineIndex + 1);
        value = value < 0 ? 0 : 255;
    }
    return wxString::Format("%i", static_cast<int>(value));
}

// Returns the first problem found, or an empty string when there is none. The stages are compared
// by order, so the Stage values must keep rising in reading order.
wxString ConfigParserMSQ::getShapeProblem() const
{
    if (m_stage == LOOKING || m_row == 0)
        return "it holds no fuel table (veTable) with values";
    // Tested before the axes, as m_columns only describes the table when all rows have the same
    // width.
    if (m_raggedRow >= 0)
        return wxString::Format("row %d of its fuel table (veTable) holds another number of values than the first "
                                "(%d)",
                                m_raggedRow + 1, static_cast<int>(m_columns));
    if (m_stage < LOAD_AXIS)
        return "its fuel table (veTable) is not followed by the rpm and load axes";
    if (m_stage < DONE)
        return "its fuel table (veTable) is not followed by the load axis";
    if (m_rpmCount != m_columns)
        return wxString::Format("its rpm axis holds %d values for the %d columns of the fuel table",
                                static_cast<int>(m_rpmCount), static_cast<int>(m_columns));
    if (m_loadCount != static_cast<size_t>(m_row))
        return wxString::Format("its load axis holds %d values for the %d rows of the fuel table",
                                static_cast<int>(m_loadCount), m_row);
    if (m_rangeErrors > 0)
        return wxString::Format("%u of its values do not fit the byte the ECU keeps (0 to 255)", m_rangeErrors);
    return wxString();
}

void ConfigParserMSQ::storeAxis(const wxString& table)
{
    (table == "j_r" ? m_rpmCount : m_loadCount) = m_values.size();
    Logger::logMessage(0, "ConfigParserMSQ::parseLine() parse %s[0]:%s", table,
                       m_values.empty() ? wxString() : m_values[0]);
    m_target.addTableRowDecimal(table, 0, m_values);
    // Both axes collect in the same array, so the load axis must find it empty.
    m_values.Clear();
}

void ConfigParserMSQ::parseLine()
{
    // Trims a copy; m_currentLine keeps its blanks.
    const wxString line = m_currentLine.Clone().Trim(true).Trim(false);
    if (m_stage == DONE)
        return;
    Logger::logMessage(0, "ConfigParserMSQ::parseLine() %i line: %s", m_insideConstant ? 1 : 0,
                       line);

    if (m_insideConstant)
    {
        parseConstantLine(line);
        return;
    }

    if (!line.StartsWith("<constant"))
        return;
    // A constant written on one line is complete: it must not swallow the lines after it.
    const size_t inlineEnd = line.find("</constant>");
    if (inlineEnd != wxString::npos)
    {
        // A one-line axis is replayed as the two lines it stands for, first the value and then the
        // end tag. With 6500 between the tags in the rpm stage, the first call adds "65" and the
        // second stores "j_r" and moves on to the load axis. In the other stages such a constant
        // is skipped.
        if (m_stage == RPM_AXIS || m_stage == LOAD_AXIS)
        {
            const size_t valueStart = line.find('>');
            m_currentLine = line.substr(valueStart + 1, inlineEnd - valueStart - 1);
            m_insideConstant = true;
            parseLine();
            m_currentLine = "</constant>";
            parseLine();
        }
        return;
    }
    // Set for constants of no interest too, so that their content is passed over until the end
    // tag.
    m_insideConstant = true;
    if (m_stage != LOOKING)
        return;
    wxString name;
    const size_t key = line.find("name=");
    if (key != wxString::npos)
    {
        const size_t open = line.find('"', key);
        // Without an opening quote there is nothing to search from; the name then stays empty and
        // matches no table.
        const size_t close = open == wxString::npos ? wxString::npos : line.find('"', open + 1);
        if (close != wxString::npos)
            name = line.substr(open + 1, close - open - 1);
    }
    Logger::logMessage(0, "ConfigParserMSQ::parseLine() tableName: %s", name);
    if (name == "veTable")
        m_stage = FUEL_TABLE;
}

// A line within a constant: its end moves on to the next stage (storing an axis that is
// complete), else a table row or an axis value of the constant being read.
void ConfigParserMSQ::parseConstantLine(const wxString& line)
{
    if (line.StartsWith("</constant>"))
    {
        // Cleared in every stage, otherwise the next opening tag would be read as content.
        m_insideConstant = false;
        if (m_stage == FUEL_TABLE)
        {
            m_stage = RPM_AXIS;
        }
        else if (m_stage == RPM_AXIS)
        {
            storeAxis("j_r");
            m_stage = LOAD_AXIS;
        }
        else if (m_stage == LOAD_AXIS)
        {
            storeAxis("j_k");
            m_stage = DONE;
        }
        return;
    }
    // A blank line holds no row and no axis value.
    if (line.empty())
        return;
    if (m_stage == FUEL_TABLE)
    {
        wxArrayString fields;
        Utils::tokenize(line, " ", fields);
        wxArrayString values;
        for (const wxString& field : fields)
            values.push_back(checkedByte(FirmwareConfigData::readDecimal(field), "j"));
        // The first row sets the width. Only the first row that differs is remembered, counted
        // from 0, and it is stored all the same.
        if (m_row == 0)
            m_columns = values.size();
        else if (values.size() != m_columns && m_raggedRow < 0)
            m_raggedRow = m_row;
        m_target.addTableRowDecimal("j", m_row, values);
        ++m_row;
    }
    else if (m_stage == RPM_AXIS)
    {
        // Divided before the range check, so 25599 rpm still fits as 255 while 25600 gives 256 and
        // counts as an error.
        m_values.push_back(checkedByte(FirmwareConfigData::readDecimal(line) / 100, "j_r"));
    }
    else if (m_stage == LOAD_AXIS)
    {
        long value = FirmwareConfigData::readDecimal(line);
        // Also halved before the check: a load of 300 is kept as 150.
        if (m_halveLoad)
            value /= 2;
        m_values.push_back(checkedByte(value, "j_k"));
    }
}
