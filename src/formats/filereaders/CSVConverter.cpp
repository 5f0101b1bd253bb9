#include "formats/filereaders/CSVConverter.h"

#include "foundation/common/Logger.h"
#include "foundation/platform/UnicodeText.h"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <locale.h>
#include <mutex>
#include <set>
#include <unordered_map>

namespace
{
enum class Argument
{
    Signed,
    Unsigned,
    Real
};

// A checked format and the type of the one argument its conversion reads.
struct NumberFormat
{
    std::string text;
    Argument argument = Argument::Signed;
};

// uselocale switches this thread only, so a log written on a worker never disturbs the GUI.
class CNumericScope
{
public:
    CNumericScope()
    {
        static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        if (cLocale != static_cast<locale_t>(nullptr))
            m_previous = uselocale(cLocale);
    }
    ~CNumericScope()
    {
        if (m_previous != static_cast<locale_t>(nullptr))
            uselocale(m_previous);
    }
    CNumericScope(const CNumericScope&) = delete;
    CNumericScope& operator=(const CNumericScope&) = delete;

private:
    locale_t m_previous = static_cast<locale_t>(nullptr);
};

bool isDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isOneOf(char c, const char* set)
{
    return c != '\0' && std::strchr(set, c) != nullptr;
}

// Width and precision beyond two digits only ever come from a broken file.
bool skipNumber(const std::string& format, size_t& i)
{
    size_t digits = 0;
    while (i < format.size() && isDecimalDigit(format[i]))
    {
        ++i;
        if (++digits > 2)
            return false;
    }
    return true;
}

// Truncated toward zero and held to the int range, so no value makes the cast undefined.
int clampedInt32(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int>(value);
}

Argument argumentOf(const std::string& format)
{
    for (size_t i = 0; i < format.size(); ++i)
    {
        if (format[i] != '%')
            continue;
        if (i + 1 < format.size() && format[i + 1] == '%')
        {
            ++i;
            continue;
        }
        while (i < format.size() && !isOneOf(format[i], "diouxXfFeEgGaA"))
            ++i;
        if (i < format.size() && isOneOf(format[i], "di"))
            return Argument::Signed;
        if (i < format.size() && isOneOf(format[i], "ouxX"))
            return Argument::Unsigned;
        return Argument::Real;
    }
    return Argument::Signed;
}


void reportFormatOnce(const wxString& format, const DatalogEntry& entry, const char* replacement)
{
    static std::mutex lock;
    static std::set<wxString> reported;
    const std::lock_guard<std::mutex> guard(lock);
    // A description has a few hundred columns at most; past that the log is told enough.
    if (reported.size() >= 1000 || !reported.insert(format).second)
        return;
    Logger::logMessage(0, "%s in line:%d the format \"%s\" of column %s does not suit its type %s, written as %s",
                       __PRETTY_FUNCTION__, __LINE__, UnicodeText::encodable(format), UnicodeText::encodable(entry.name),
                       UnicodeText::encodable(entry.type), replacement);
}

// The writers call us for every record with the same few formats; checking each once per
// thread keeps that off the live-data path.
const NumberFormat& checkedFormat(const DatalogEntry& entry, bool integer)
{
    thread_local std::unordered_map<wxString, NumberFormat, wxStringHash, wxStringEqual> cache[2];
    auto& formats = cache[integer ? 1 : 0];
    const auto found = formats.find(entry.format);
    if (found != formats.end())
        return found->second;
    // Descriptions hold a few hundred columns; anything beyond that is not worth keeping.
    if (formats.size() >= 1000)
        formats.clear();
    NumberFormat checked;
    // A description file may hold code points no encoding has (lone surrogates); such text is no
    // format of ours, and it must not reach a conversion that asserts on it.
    const bool encodable = UnicodeText::isEncodable(entry.format);
    if (encodable)
    {
        const wxScopedCharBuffer utf8 = entry.format.utf8_str();
        checked.text.assign(utf8.data(), utf8.length());
    }
    if (!encodable || !CSVConverter::isFormatSafe(checked.text, integer))
    {
        checked.text = integer ? "%d" : "%f";
        reportFormatOnce(entry.format, entry, checked.text.c_str());
    }
    checked.argument = argumentOf(checked.text);
    return formats.emplace(entry.format, std::move(checked)).first->second;
}

template <typename T>
void appendFormatted(std::string& out, const std::string& format, T value)
{
    char buffer[128];
    // The format is checked: it reads exactly the one argument given, of this type.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    int length = std::snprintf(buffer, sizeof buffer, format.c_str(), value);
    if (length < 0)
        return;
    if (static_cast<size_t>(length) < sizeof buffer)
    {
        out.append(buffer, static_cast<size_t>(length));
        return;
    }
    // Long literal text or a wide number: format again into a buffer of the right size.
    std::string wide(static_cast<size_t>(length) + 1, '\0');
    length = std::snprintf(&wide[0], wide.size(), format.c_str(), value);
#pragma GCC diagnostic pop
    if (length > 0)
        out.append(wide.data(), static_cast<size_t>(length));
}
} // namespace

bool CSVConverter::isFormatSafe(const std::string& format, bool integer)
{
    int conversions = 0;
    for (size_t i = 0; i < format.size(); ++i)
    {
        const char c = format[i];
        if (c == '\0')
            return false;
        if (c != '%')
            continue;
        ++i;
        if (i < format.size() && format[i] == '%')
            continue;
        while (i < format.size() && isOneOf(format[i], "-+ #0"))
            ++i;
        if (!skipNumber(format, i))
            return false;
        if (i < format.size() && format[i] == '.')
        {
            ++i;
            if (!skipNumber(format, i))
                return false;
        }
        if (i < format.size() && format[i] == 'l' && !integer)
            ++i;
        if (i >= format.size() || !isOneOf(format[i], integer ? "diouxX" : "fFeEgGaA"))
            return false;
        ++conversions;
    }
    return conversions == 1;
}

void CSVConverter::toLine(const std::vector<DatalogEntry>& entries, const DoubleHash& values, std::string& utf8Line)
{
    CNumericScope cNumbers;
    for (const DatalogEntry& entry : entries)
    {
        const DoubleHash::const_iterator found = values.find(entry.name);
        if (found == values.end())
        {
            utf8Line += "---\t";
            continue;
        }
        const bool integer = entry.type == wxS("int");
        const NumberFormat& format = checkedFormat(entry, integer);
        switch (format.argument)
        {
        case Argument::Signed: appendFormatted(utf8Line, format.text, clampedInt32(found->second)); break;
        case Argument::Unsigned:
            appendFormatted(utf8Line, format.text, static_cast<unsigned>(clampedInt32(found->second)));
            break;
        case Argument::Real: appendFormatted(utf8Line, format.text, found->second); break;
        }
        utf8Line += '\t';
    }
}

wxString CSVConverter::toLine(const std::vector<DatalogEntry>& entries, const DoubleHash& values)
{
    std::string line;
    toLine(entries, values, line);
    return wxString::FromUTF8(line.data(), line.size());
}
