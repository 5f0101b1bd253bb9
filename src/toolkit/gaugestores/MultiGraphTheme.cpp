/*
 * Keeps theme settings as typed variants and converts them to and from their stored text.
 * setValueFromString picks the kind from the key and the text, the typed getters check that kind
 * before they read, and getValueString turns the value back into text. All of them work on the
 * values map. setValueFromString leaves modified alone, so marking the theme for saving is up to
 * its caller.
 */
#include "toolkit/gaugestores/MultiGraphTheme.h"

#include "toolkit/drawing/DrawHelper.h"
#include "toolkit/drawing/VariantToString.h"

#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

namespace
{
// Stored themes use a decimal point whatever the user's locale.
wxString realText(double value)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    // The stream's usual six digits would turn 1234567.5 into 1.23457e+06; fourteen keep it whole.
    out.precision(14);
    out << value;
    return wxString::FromUTF8(out.str().c_str());
}

bool isColourKey(const wxString& key)
{
    // The match is a case-sensitive substring: "bgcolor2" counts as a colour key, "bgColor" does
    // not.
    return key.Contains("color");
}
}

MultiGraphTheme::MultiGraphTheme(const MultiGraphTheme& other)
    : values(other.values)
    , modified(false)
{
}

MultiGraphTheme& MultiGraphTheme::operator=(const MultiGraphTheme& other)
{
    if (this != &other)
        values = other.values;
    modified = false;
    return *this;
}

wxColour MultiGraphTheme::getColour(const wxString& key, const wxColour& defaultValue) const
{
    const auto found = values.find(key);
    if (found == values.end() || found->second.GetType() != "wxColour")
        return defaultValue;
    return wxColourFromVariant(found->second);
}

double MultiGraphTheme::getDouble(const wxString& key, double defaultValue) const
{
    const auto found = values.find(key);
    if (found == values.end())
        return defaultValue;
    const wxVariant& value = found->second;
    if (value.GetType() == "double")
        return value.GetDouble();
    if (value.GetType() == "long")
        return static_cast<double>(value.GetLong());
    double number = 0;
    // The whole text must be a number: "12.5" is read, "12px" gives the default.
    if (value.GetType() == "string" && value.GetString().ToCDouble(&number))
        return number;
    return defaultValue;
}

long MultiGraphTheme::getLong(const wxString& key, long defaultValue) const
{
    const auto found = values.find(key);
    if (found == values.end())
        return defaultValue;
    const wxVariant& value = found->second;
    if (value.GetType() == "long")
        return value.GetLong();
    if (value.GetType() == "double")
    {
        // 2.9 becomes 2 and -2.9 becomes -2. The range test is written as a negation because every
        // comparison with a NaN is false, and its upper bound is exclusive because the largest
        // 64-bit long rounds up when turned into a double.
        const double number = std::trunc(value.GetDouble());
        // Out of range (or not a number) cannot be an integer setting.
        if (!(number >= static_cast<double>(std::numeric_limits<long>::min()) &&
              number < static_cast<double>(std::numeric_limits<long>::max())))
            return defaultValue;
        return static_cast<long>(number);
    }
    long number = 0;
    // Base 10 is fixed, so "010" reads as 10 and not as octal 8.
    if (value.GetType() == "string" && value.GetString().ToLong(&number, 10))
        return number;
    return defaultValue;
}

wxString MultiGraphTheme::getString(const wxString& key, const wxString& defaultValue) const
{
    if (values.find(key) == values.end())
        return defaultValue;
    // The default is for an absent key only; a value of another kind is given as its text.
    return getValueString(key);
}

wxString MultiGraphTheme::getValueString(const wxString& key) const
{
    const auto found = values.find(key);
    if (found == values.end())
        return wxString();
    const wxVariant& value = found->second;
    if (value.GetType() == "wxColour")
        return DrawHelper::toRgbaString(wxColourFromVariant(value), wxC2S_HTML_SYNTAX);
    // Reals go through realText rather than VariantToString, which keeps the decimal point and
    // digit count under this class's control.
    if (value.GetType() == "double")
        return realText(value.GetDouble());
    return VariantToString(value);
}

void MultiGraphTheme::setValueFromString(const wxString& key, const wxString& text)
{
    // The key decides before the text is looked at, so a colour text made of digits alone never
    // ends up as a number.
    if (isColourKey(key))
    {
        values[key] = wxColourToVariant(DrawHelper::parseRgba(text));
        return;
    }
    double number = 0;
    // "3" is held as the real 3 and written back as "3", while "1.50" comes back as "1.5".
    if (text.ToCDouble(&number))
        values[key] = number;
    else
        values[key] = text;
}
