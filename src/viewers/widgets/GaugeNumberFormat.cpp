#include "viewers/widgets/GaugeNumberFormat.h"

#include "foundation/common/LiveValue.h"
#include "foundation/common/Logger.h"
#include "formats/filereaders/CSVConverter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

GaugeNumberFormat::GaugeNumberFormat(const wxVariant& format, const wxString& symbolName)
{
    if (format.IsNull())
        return;
    const wxString text = format.MakeString();
    if (text.empty())
        return;
    const wxScopedCharBuffer utf8 = text.utf8_str();
    const std::string bytes(utf8.data(), utf8.length());
    if (CSVConverter::isFormatSafe(bytes, false))
    {
        m_checked = bytes;
        return;
    }
    Logger::logMessage(0, "%s in line:%d number format \"%s\" of %s is not one floating conversion, using %%.0f",
                       __PRETTY_FUNCTION__, __LINE__, text, symbolName);
    m_checked = "%.0f";
}

size_t GaugeNumberFormat::print(double value, char* buffer, size_t size) const
{
    if (size == 0)
        return 0;
    buffer[0] = '\0';
    if (m_checked.empty())
        return 0;
    // The missing-value mark is no number: printed, a lost channel would read "-1000000".
    if (!LiveValue::isLive(value))
    {
        std::snprintf(buffer, size, "%s", "N/A");
        return std::min(std::strlen(buffer), size - 1);
    }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // Checked above: one floating conversion and nothing else that reads an argument.
    const int length = std::snprintf(buffer, size, m_checked.c_str(), value);
#pragma GCC diagnostic pop
    if (length < 0)
    {
        buffer[0] = '\0';
        return 0;
    }
    return static_cast<size_t>(length) < size ? static_cast<size_t>(length) : size - 1;
}

wxString GaugeNumberFormat::format(double value) const
{
    char buffer[512];
    const size_t length = print(value, buffer, sizeof buffer);
    return wxString::FromUTF8(buffer, length);
}
