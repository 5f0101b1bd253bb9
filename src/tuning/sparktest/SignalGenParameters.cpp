/*
 * Checks the generator's six texts by their place in the list and lays them out as its arguments.
 * Index 0 must be a letter and three digits, index 2 a single number and the rest sweeps, which
 * are cut at each dash and tested piece by piece as numbers. Nothing is converted or changed, so
 * syntaxError can be asked before or after arguments.
 */
#include "tuning/sparktest/SignalGenParameters.h"

namespace
{
const char* const kNames[SignalGenParameters::kCount] = {
    "Trigger type", "RPM", "Seconds", "Second Trigger position", "Amplitude", "normal_tooth_relative_amplitude"};
const char* const kShapes[SignalGenParameters::kCount] = {
    "a letter and three digits, such as c004",
    "a number, or numbers joined by - such as 180-1740",
    "a whole number of seconds",
    "a number, or numbers joined by - such as 15-30",
    "a number, or numbers joined by - such as 100-1000",
    "a number, or numbers joined by - such as 1000-900",
};
// More digits than a 16-bit parameter holds are no value of the generator's.
constexpr size_t kMaxDigits = 5;

bool isDigit(wxUniChar c)
{
    return c >= '0' && c <= '9';
}
}

wxArrayString SignalGenParameters::arguments() const
{
    wxArrayString list;
    list.Add("signalgen");
    for (const wxString& text : m_texts)
    {
        // The arguments count by position, so a gap would shift the later ones: with seconds empty
        // the list is signalgen, type and RPM.
        if (text.empty())
            break;
        list.Add(text);
    }
    return list;
}

wxString SignalGenParameters::syntaxError() const
{
    for (size_t i = 0; i < kCount; ++i)
    {
        const wxString& text = m_texts[i];
        if (text.empty())
            continue;
        const bool fits = i == 0 ? isTypeText(text) : i == 2 ? isNumberText(text) : isSweepText(text);
        if (!fits)
            return wxString::Format("%s \"%s\" is not %s.", kNames[i], text, kShapes[i]);
    }
    return wxString();
}

bool SignalGenParameters::isComplete() const
{
    // Tested first because syntaxError passes over empty texts.
    for (const wxString& text : m_texts)
        if (text.empty())
            return false;
    return syntaxError().empty();
}

bool SignalGenParameters::isTypeText(const wxString& text)
{
    if (text.length() != 4)
        return false;
    const wxUniChar letter = text[0];
    if (!((letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z')))
        return false;
    return isDigit(text[1]) && isDigit(text[2]) && isDigit(text[3]);
}

bool SignalGenParameters::isNumberText(const wxString& text)
{
    // A limit on length, not on value: 99999 passes and 100000 does not.
    if (text.empty() || text.length() > kMaxDigits)
        return false;
    for (wxUniChar c : text)
        if (!isDigit(c))
            return false;
    return true;
}

bool SignalGenParameters::isSweepText(const wxString& text)
{
    if (text.empty())
        return false;
    size_t start = 0;
    // 180-1740 gives the pieces 180 and 1740 and passes; 180- leaves an empty last piece, which
    // isNumberText refuses.
    while (true)
    {
        const size_t dash = text.find('-', start);
        if (!isNumberText(text.substr(start, dash == wxString::npos ? wxString::npos : dash - start)))
            return false;
        if (dash == wxString::npos)
            return true;
        start = dash + 1;
    }
}
