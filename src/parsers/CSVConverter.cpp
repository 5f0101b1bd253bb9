/*
 * Writes one set of live values as a tab-separated line, using printf formats that come from a
 * description. toLine() asks checkedFormat() for each column's format, which parseFormat() has
 * reduced to one known conversion and which is then cached per thread. The kind of that conversion
 * decides whether appendFormatted() gets an int, an unsigned or a double, so format and argument
 * agree.
 */
#include "parsers/CSVConverter.h"

#include "common/Logger.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>

namespace
{
// Tells which argument type the format reads. None is a format of plain text without a conversion;
// Invalid never leaves checkedFormat().
enum class Conversion
{
    None,
    Signed,
    Unsigned,
    Real,
    Invalid
};

// The format with its one conversion rebuilt without length modifiers, so the argument we
// pass always has the type the conversion reads.
struct NumberFormat
{
    std::string text;
    Conversion kind = Conversion::None;
};

bool isOneOf(char c, const char* set)
{
    // strchr() also finds the terminating zero of the set, so a zero character has to be ruled out
    // first.
    return c != '\0' && std::strchr(set, c) != nullptr;
}

// Width and precision beyond two digits only ever come from a broken file.
bool readDigits(const std::string& s, size_t& i)
{
    // No digits at all is fine, since width and precision are optional. The index moves past the
    // whole run even when it is too long.
    size_t count = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9')
    {
        ++i;
        ++count;
    }
    return count <= 2;
}

// Copies plain text and "%%" as they are and rebuilds the conversion: "%5.2lf" becomes "%5.2f" and
// "%ld" becomes "%d". A second conversion, a "*" or a lone "%" at the end makes the whole format
// Invalid.
NumberFormat parseFormat(const std::string& in)
{
    NumberFormat out;
    out.text.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i)
    {
        if (in[i] != '%')
        {
            out.text += in[i];
            continue;
        }
        if (i + 1 < in.size() && in[i + 1] == '%')
        {
            out.text += "%%";
            ++i;
            continue;
        }
        if (out.kind != Conversion::None)
            return NumberFormat{std::string(), Conversion::Invalid};
        const size_t start = i++;
        while (i < in.size() && isOneOf(in[i], "-+ #0"))
            ++i;
        if (!readDigits(in, i))
            return NumberFormat{std::string(), Conversion::Invalid};
        if (i < in.size() && in[i] == '.')
        {
            ++i;
            if (!readDigits(in, i))
                return NumberFormat{std::string(), Conversion::Invalid};
        }
        // Cut off before the length modifiers are skipped, which is how they drop out of the
        // result.
        const std::string spec = in.substr(start, i - start);
        while (i < in.size() && isOneOf(in[i], "hlLqjzt"))
            ++i;
        if (i >= in.size())
            return NumberFormat{std::string(), Conversion::Invalid};
        const char c = in[i];
        if (c == 'd' || c == 'i')
            out.kind = Conversion::Signed;
        else if (c == 'u' || c == 'x' || c == 'X' || c == 'o')
            out.kind = Conversion::Unsigned;
        else if (isOneOf(c, "fFeEgGaA"))
            out.kind = Conversion::Real;
        else
            return NumberFormat{std::string(), Conversion::Invalid};
        out.text += spec;
        out.text += c;
    }
    return out;
}

int truncateToInt(double value)
{
    // Converting NaN or an out-of-range double to int is undefined, so NaN becomes 0 and the rest
    // is held at the int limits.
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

void reportFormatOnce(const wxString& format, const wxString& name)
{
    // Shared by all threads, unlike the format cache, so a bad format is logged once and not once
    // per thread.
    static std::mutex lock;
    static std::set<wxString> reported;
    const std::lock_guard<std::mutex> guard(lock);
    // A description has a few hundred columns at most; past that the log is told enough.
    if (reported.size() >= 1000 || !reported.insert(format).second)
        return;
    Logger::logMessage(0, "%s in line:%d format \"%s\" of column %s is not one number conversion, written as a plain number",
                       __PRETTY_FUNCTION__, __LINE__, format, name);
}

// The writer calls us for every frame with the same few formats; checking each once per
// thread keeps that off the live-data path.
const NumberFormat& checkedFormat(const wxString& format, const wxString& name, bool isInt)
{
    // Two caches, because a bad format falls back to "%d" for an int column and to "%f" for
    // another one.
    thread_local std::unordered_map<wxString, NumberFormat, wxStringHash, wxStringEqual> cache[2];
    auto& formats = cache[isInt ? 1 : 0];
    const auto found = formats.find(format);
    // The reference points into the cache, which a later call may clear. Use it up before asking
    // for the next format, as toLine() does.
    if (found != formats.end())
        return found->second;
    // Descriptions hold a few hundred columns; anything beyond that is not worth keeping.
    if (formats.size() >= 1000)
        formats.clear();
    NumberFormat parsed = parseFormat(std::string(format.utf8_str()));
    if (parsed.kind == Conversion::Invalid)
    {
        reportFormatOnce(format, name);
        // The fallback is cached under the bad format's own text, so the next frame finds it
        // without parsing again.
        parsed = parseFormat(isInt ? "%d" : "%f");
    }
    return formats.emplace(format, std::move(parsed)).first->second;
}

template <typename T>
void appendFormatted(std::string& line, const std::string& format, T value)
{
    // Enough for ordinary numbers, but "%f" prints 1e300 with 308 characters, which takes the
    // second path below.
    char buffer[256];
    // The format is checked, so it reads exactly the one argument given.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    const int needed = std::snprintf(buffer, sizeof buffer, format.c_str(), value);
    if (needed < 0)
        return;
    if (static_cast<size_t>(needed) < sizeof buffer)
    {
        line.append(buffer, static_cast<size_t>(needed));
        return;
    }
    // snprintf() returns the length without the terminating zero, yet needs room for it; the
    // append below leaves it out again.
    std::string large(static_cast<size_t>(needed) + 1, '\0');
    std::snprintf(&large[0], large.size(), format.c_str(), value);
#pragma GCC diagnostic pop
    line.append(large.data(), static_cast<size_t>(needed));
}
}

wxString CSVConverter::toLine(const std::vector<DatalogEntry>& entries, const DoubleHash& values)
{
    std::string line;
    for (const DatalogEntry& entry : entries)
    {
        const DoubleHash::const_iterator found = values.find(entry.name);
        if (found == values.end())
        {
            line += "---\t";
            continue;
        }
        const bool isInt = entry.type == wxS("int");
        const NumberFormat& format = checkedFormat(entry.format, entry.name, isInt);
        // An int column is cut even under a real format: 3.7 with "%.1f" prints 3.0.
        const double value = isInt ? truncateToInt(found->second) : found->second;
        switch (format.kind)
        {
        // A column that is not "int" can still carry "%d", so the value is cut here as well.
        case Conversion::Signed: appendFormatted(line, format.text, truncateToInt(value)); break;
        case Conversion::Unsigned:
            // Negative values wrap as 32-bit numbers: -1 with "%x" prints ffffffff.
            appendFormatted(line, format.text, static_cast<unsigned>(truncateToInt(value)));
            break;
        case Conversion::Real: appendFormatted(line, format.text, value); break;
        // Plain text reads no argument, and snprintf() ignores the surplus 0.
        default: appendFormatted(line, format.text, 0); break;
        }
        line += '\t';
    }
    return wxString::FromUTF8(line.data(), line.size());
}
