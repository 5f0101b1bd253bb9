#include "parsers/RpmFromFile.h"

#include "common/Logger.h"
#include "common/Utils.h"
#include "parsers/RpmSpeedListener.h"

#include <wx/intl.h>

#include <algorithm>
#include <cmath>

RpmFromFile::RpmFromFile(RpmSpeedListener* listener, const wxString& logPath)
    : m_listener(listener), m_cursor(0)
{
    Logger::logMessage(0, "rpmfromfile constructor");
    parseFile(logPath, true);
}

void RpmFromFile::parseLine()
{
    if (m_lineIndex == 0)
        return;
    wxArrayString& columns = m_logDesc.getColumnNames();
    if (m_lineIndex == 1 && columns.empty())
    {
        Utils::tokenize(m_currentLine, "\t", columns);
        // The names line holds no speed.
        return;
    }

    wxArrayString fields;
    Utils::tokenize(m_currentLine, "\t", fields);
    if (fields.size() != columns.size())
        return;
    const int column = columns.Index(wxGetTranslation("rpm"));
    if (column == wxNOT_FOUND)
        return;
    double value = 0;
    if (!fields[column].ToCDouble(&value) || !std::isfinite(value))
        value = 0;
    const double clamped = std::max(-2147483648.0, std::min(2147483647.0, std::trunc(value)));
    const int32_t rpm = static_cast<int32_t>(clamped);
    Logger::logMessage(0, "rpmfromfile::parseLine(): rpmidx=%d rpm value:%d", column, rpm);
    m_speeds.push_back(rpm);
}

void RpmFromFile::refresh()
{
    if (m_cursor >= m_speeds.size())
        return;
    // The generator takes 16-bit speeds: out-of-range ones are held at the nearest end
    // instead of wrapping to a wrong speed.
    const int32_t rpm = std::max<int32_t>(0, std::min<int32_t>(65535, m_speeds[m_cursor]));
    ++m_cursor;
    if (m_listener != nullptr)
        m_listener->setEngineSpeed(static_cast<uint16_t>(rpm));
}
