/*
 * Converts between typed text, numbers and the commands for the locks, keeping no state between
 * calls. The readers and the command builders return false for input they refuse and then leave
 * the output argument untouched, so callers can keep an old value. Ranges are checked before
 * anything is formatted, as each value has to fit two hex digits or one byte.
 */
#include "tuning/locks/LockCommandBuilder.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

// Scans the text by hand and converts only what it has accepted. Blanks may lead but not follow: "
// 12.5" is read, "12.5 " is refused.
bool LockCommandBuilder::readNumber(const wxString& text, double& value)
{
    auto c = text.begin();
    const auto end = text.end();
    while (c != end && (*c == ' ' || *c == '\t'))
        ++c;
    // Only these characters reach the conversion: it would also take "inf", "nan" and hex.
    std::string plain;
    if (c != end && (*c == '+' || *c == '-'))
        plain += char((*c++).GetValue());
    // Counts digits on both sides of the point, so ".5" and "5." pass while "." or a lone sign
    // does not.
    int digits = 0;
    bool point = false;
    for (; c != end; ++c)
    {
        const wxUniChar ch = *c;
        if (ch >= '0' && ch <= '9')
            ++digits;
        else if (ch == '.' && !point)
            point = true;
        else
            break;
        plain += char(ch.GetValue());
    }
    if (digits == 0)
        return false;
    // An exponent needs at least one digit: "2e3" is 2000, "2e" is refused.
    if (c != end && (*c == 'e' || *c == 'E'))
    {
        plain += 'e';
        ++c;
        if (c != end && (*c == '+' || *c == '-'))
            plain += char((*c++).GetValue());
        int exponentDigits = 0;
        for (; c != end && *c >= '0' && *c <= '9'; ++c, ++exponentDigits)
            plain += char((*c).GetValue());
        if (exponentDigits == 0)
            return false;
    }
    // Whatever stopped the scan is still there, such as the second point of "1.2.3", and makes the
    // whole text invalid.
    if (c != end)
        return false;
    double number = 0;
    // ToCDouble takes the point as decimal sign in every locale. A number too large for a double,
    // such as "1e999", is refused.
    if (!wxString(plain).ToCDouble(&number) || !std::isfinite(number))
        return false;
    value = number;
    return true;
}

// Converting a double outside the int range is undefined, so the range is tested first. The open
// limits admit 2147483647.9, which is cut to 2147483647; NaN fails both comparisons and is
// refused.
bool LockCommandBuilder::truncate(double number, int& value)
{
    if (!(number > double(INT_MIN) - 1.0 && number < double(INT_MAX) + 1.0))
        return false;
    value = int(number);
    return true;
}

// Unlike truncate it always gives a number: values beyond the int range become its nearest end,
// and NaN, which has no nearest end, becomes 0.
int LockCommandBuilder::saturated(double number)
{
    if (std::isnan(number))
        return 0;
    if (number <= double(INT_MIN))
        return INT_MIN;
    if (number >= double(INT_MAX))
        return INT_MAX;
    return int(number);
}

bool LockCommandBuilder::readInteger(const wxString& text, int& value)
{
    double number = 0;
    return readNumber(text, number) && truncate(number, value);
}

bool LockCommandBuilder::idleAirText(int position, wxString& text)
{
    if (position < 0 || position > kIdleAirMax)
        return false;
    text = wxString::Format("Manmdi%02Xmbye", unsigned(position));
    return true;
}

bool LockCommandBuilder::ignitionText(int quarterDegrees, wxString& text)
{
    if (quarterDegrees < 0 || quarterDegrees > kIgnitionMax)
        return false;
    text = wxString::Format("Manmda%02Xmbye", unsigned(quarterDegrees));
    return true;
}

// Zero is answered apart because it cannot be divided by.
int LockCommandBuilder::tachometerDivider(int frequency)
{
    if (frequency == 0)
        return 255;
    return kTachometerBase / frequency - 1;
}

bool LockCommandBuilder::tachometerFrame(int frequency, TxData& frame)
{
    if (frequency < kTachometerMin || frequency > kTachometerMax)
        return false;
    const int divider = tachometerDivider(frequency);
    // The second byte is 0 for -1 and 1 for other frequencies. Going through unsigned and keeping
    // the low 8 bits gives a defined byte even for a divider outside 0 to 255.
    const uint8_t bytes[3] = {kTachometerCommand, uint8_t(frequency == -1 ? 0 : 1),
                              uint8_t(unsigned(divider) & 0xFFu)};
    frame = TxData(bytes, 3);
    return true;
}

wxArrayString LockCommandBuilder::tachometerFrequencies()
{
    std::vector<int> values;
    // The divider sent is n - 1 and has one byte, so n ends at 256.
    for (int n = 1; n <= 256; ++n)
    {
        const int frequency = kTachometerBase / n;
        // Integer division gives neighbouring n the same frequency once n is large, so repeats are
        // dropped.
        if (frequency > 15 && std::find(values.begin(), values.end(), frequency) == values.end())
            values.push_back(frequency);
    }
    std::sort(values.begin(), values.end());
    wxArrayString list;
    // Added after the sort, so -1 stays at the head of the ascending list.
    list.Add("-1");
    for (int frequency : values)
        list.Add(wxString::Format("%i", frequency));
    return list;
}
