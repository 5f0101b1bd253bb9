#include "foundation/common/HashCompare.h"

#include "foundation/common/Logger.h"

#include <cstdlib>

namespace
{
bool underJ(const wxString& key)
{
    return key.StartsWith("j");
}

bool textsDiffer(const wxString& key, const wxString& first, const wxString& second)
{
    if (first.IsSameAs(second, false))
        return false;
    if (!underJ(key))
        return true;
    return first.Left(2) != second.Left(2);
}

unsigned highByte(unsigned value)
{
    return value > 255 ? (value >> 8) & 0xFF : value;
}

bool numbersDiffer(const wxString& key, unsigned first, unsigned second)
{
    if (first == second)
        return false;
    if (!underJ(key))
        return true;
    const int a = static_cast<int>(highByte(first));
    const int b = static_cast<int>(highByte(second));
    return std::abs(a - b) > 2;
}

template <class Value, class Differ>
HashCompareResult* compareMaps(const std::map<wxString, Value>& first, const std::map<wxString, Value>& second,
                               Differ differ)
{
    auto* result = new HashCompareResult;
    result->count = static_cast<unsigned>(second.size());
    for (const auto& entry : second)
    {
        const auto found = first.find(entry.first);
        if (found == first.end())
        {
            Logger::logMessage(0, "HashCompare::compare() Key not found: " + entry.first);
            result->notFound.Add(entry.first);
        }
        else if (differ(entry.first, found->second, entry.second))
        {
            Logger::logMessage(0, "HashCompare::compare() Value is different in key: " + entry.first);
            result->different.Add(entry.first);
        }
    }
    return result;
}
} // namespace

HashCompareResult* HashCompare::compare(const std::map<wxString, wxString>& first,
                                        const std::map<wxString, wxString>& second)
{
    return compareMaps(first, second, textsDiffer);
}

HashCompareResult* HashCompare::compare(const std::map<wxString, unsigned>& first,
                                        const std::map<wxString, unsigned>& second)
{
    return compareMaps(first, second, numbersDiffer);
}
