/*
 * Converts between AiM display settings and the text that stands for them: channel records by mode
 * name, values as the segments show them, dot positions as format names or blank patterns, and
 * numbers held within bounds. The functions work from their arguments and constants alone, so no
 * order of calls is needed. For a segment value the digits are built first and the dot is put in
 * afterwards; this scales nothing, so a value must already suit its dot position.
 */
#include "tuning/aim/AimDisplayVocabulary.h"

#include <cmath>
#include <cstdint>

namespace
{
struct FixedAimKind
{
    const char* name;
    const char* channel;
    const char* a;
    const char* b;
    const char* conversion;
    const char* dotTitle;
    int dot;
};

// The dot number and its title have to agree for a row as in dotFormat: 3 means no dot on either
// row, while 0 is "XX.X" on the top row but "XXX.X" on the bottom one.
const FixedAimKind kFixedAimKinds[] = {
    {"AIM RPM", "1", "1", "0", "y = x", "No Dot", 3},
    {"AIM WHEELSPEED", "5", "0.1", "0", "y = x/10", "X.XX", 1},
    {"AIM Lambda", "105", "0.1", "0", "y = x/1000", "X.XX", 1},
    {"AIM EGT", "101", "0.1", "-100", "y = x/10 - 100", "No Dot", 3},
    {"AIM MAP", "69", "1", "0", "y = x", "XXX.X", 0},
};

// The digit values 10 to 15 as the display can draw them.
wxString segmentDigit(int64_t digit)
{
    // The index is not checked: digit must be 0 to 15, which segmentDigits ensures by testing the
    // quotient first.
    static const char* const kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7",
                                          "8", "9", "A", "b", "c", "d", "E", "F"};
    return kDigits[digit];
}

wxString segmentOverflow(bool top, bool negative)
{
    if (top)
        return negative ? "-FU" : "FFU";
    return negative ? "-FFU" : "FFFU";
}

// A number one digit too long has its two leading digits merged into one symbol, up to 15. On the
// top row 1234 splits into 12 and 34 and gives "c34"; 1599 still fits as "F99", and 1600 gives
// "FFU". A minus takes a place, so -123 becomes "-c3".
wxString segmentDigits(int64_t v, bool top)
{
    const bool negative = v < 0;
    // Needs the 64-bit type: -2147483648 is a permitted input and has no positive counterpart in
    // 32 bits.
    const int64_t a = negative ? -v : v;
    if (top)
    {
        if (negative)
        {
            if (a <= 99)
                return wxString::Format("-%02d", int(a));
            if (a / 10 <= 15)
                return "-" + segmentDigit(a / 10) + segmentDigit(a % 10);
            return segmentOverflow(true, true);
        }
        if (a <= 999)
            return wxString::Format("%03d", int(a));
        if (a / 100 <= 15)
            return segmentDigit(a / 100) + wxString::Format("%02d", int(a % 100));
        return segmentOverflow(true, false);
    }
    if (negative)
    {
        if (a <= 999)
            return wxString::Format("-%03d", int(a));
        if (a / 100 <= 15)
            return "-" + segmentDigit(a / 100) + wxString::Format("%02d", int(a % 100));
        return segmentOverflow(false, true);
    }
    if (a <= 9999)
        return wxString::Format("%04d", int(a));
    if (a / 1000 <= 15)
        return segmentDigit(a / 1000) + wxString::Format("%03d", int(a % 1000));
    return segmentOverflow(false, false);
}

// Characters before the dot for a dot position, 0 for none.
size_t charactersBeforeDot(bool top, int dotPosition)
{
    if (top)
        return dotPosition == 0 ? 2 : dotPosition == 1 ? 1 : 0;
    return dotPosition == 0 ? 3 : dotPosition == 1 ? 2 : dotPosition == 2 ? 1 : 0;
}
}

AIMCustomValues AimDisplayVocabulary::getAimValueKind(const wxString& modeName)
{
    AIMCustomValues kind;
    for (const FixedAimKind& fixed : kFixedAimKinds)
    {
        if (modeName != fixed.name)
            continue;
        kind.channel = fixed.channel;
        kind.a = fixed.a;
        kind.b = fixed.b;
        kind.conversion = fixed.conversion;
        kind.dotTitle = fixed.dotTitle;
        kind.dot = fixed.dot;
        return kind;
    }
    // A name not in the table gets "-" in these text fields, while dot keeps the default of
    // AIMCustomValues.
    kind.channel = kind.a = kind.b = kind.conversion = kind.dotTitle = "-";
    return kind;
}

wxString AimDisplayVocabulary::formatSegmentValue(double value, bool top, int dotPosition)
{
    // A value beyond 32 bits cannot be truncated to one, and NaN is no value: both show as
    // overflow rather than as a made-up number.
    if (std::isnan(value) || value >= 2147483648.0 || value <= -2147483649.0)
        return segmentOverflow(top, !std::isnan(value) && value < 0);
    const wxString digits = segmentDigits(static_cast<int64_t>(std::trunc(value)), top);
    // Of the strings segmentDigits returns, only the overflow marks end in "U", and they take no
    // dot.
    if (digits.EndsWith("U"))
        return digits;
    const size_t before = charactersBeforeDot(top, dotPosition);
    if (before == 0)
        return digits;
    // On the bottom row with dot position 1, 1234.7 is cut to 1234 and comes out as "12.34".
    return digits.Left(before) + "." + digits.Mid(before);
}

// AIMValuesPanel::formatRow looks up these same spellings; one changed here alone would be unknown
// there and leave the row's previous string standing.
wxString AimDisplayVocabulary::dotFormat(bool top, int dotPosition)
{
    if (top)
        return dotPosition == 0 ? "XX.X" : dotPosition == 1 ? "X.XX" : "No Dot";
    return dotPosition == 0 ? "XXX.X" : dotPosition == 1 ? "XX.XX" : dotPosition == 2 ? "X.XXX" : "No Dot";
}

wxString AimDisplayVocabulary::dotPattern(bool top, int dotPosition)
{
    const size_t before = charactersBeforeDot(top, dotPosition);
    if (before == 0)
        return " ";
    const size_t digits = top ? TOP_DIGITS : BOTTOM_DIGITS;
    return wxString(' ', before) + "." + wxString(' ', digits - before);
}

// Only the upper end is held; a negative number passes through unchanged.
int AimDisplayVocabulary::maxDisplayState(int stored)
{
    return stored > LAST_SLOT ? LAST_SLOT : stored;
}

// The row has to be given because position 7 means channel 4 on the top row and channel 3 on the
// bottom one. Other positions than those listed give -1.
int AimDisplayVocabulary::customChannelAt(bool top, int position)
{
    if (top)
        return position == 3 ? 0 : position == 4 ? 1 : position == 7 ? 4 : -1;
    return position == 6 ? 2 : position == 7 ? 3 : -1;
}

// Channel 2 with the position "x" gives "aim_custom_c2_x".
wxString AimDisplayVocabulary::customSymbolName(int channelId, const wxString& position)
{
    return wxString::Format("aim_custom_c%d_", channelId) + position;
}

// Text that is no number reads as 0. With integer set, "12.5" also gives 0, but
// "99999999999999999999" is read as a double of about 1e20, so clampNumberText picks the upper
// bound for it.
double AimDisplayVocabulary::parseNumber(const wxString& text, bool integer)
{
    double real = 0.0;
    if (integer)
    {
        long whole = 0;
        if (text.ToLong(&whole, 10))
            return double(whole);
        // Digits too many for a long are still an integer, and far out of bounds.
        const bool digitsOnly = !text.empty() && text.find_first_not_of(" +-0123456789") == wxString::npos;
        return digitsOnly && text.ToCDouble(&real) ? real : 0.0;
    }
    // NaN is replaced because it would fail the range test in clampNumberText and come out as the
    // upper bound.
    return text.ToCDouble(&real) && !std::isnan(real) ? real : 0.0;
}

wxString AimDisplayVocabulary::clampNumberText(const wxString& text, double low, double high,
                                               const wxString& format, bool integer)
{
    const double value = parseNumber(text, integer);
    // Text within bounds comes back as it was given, so its own spelling, such as trailing zeros,
    // is kept.
    if (value >= low && value <= high)
        return text;
    const double bound = value < low ? low : high;
    // The format must suit the flag, since the argument is an int in one case and a double in the
    // other.
    return integer ? wxString::Format(format, int(bound)) : wxString::Format(format, bound);
}

AIMCustomValues AimDisplayVocabulary::channelRecordFromRow(const wxString& channelId, const wxString& a,
                                                           const wxString& b, const wxString& conversion,
                                                           const wxString& dotTop, const wxString& dotBottom)
{
    AIMCustomValues record;
    record.channel = clampNumberText(channelId, CHANNEL_MIN, CHANNEL_MAX, "%d", true);
    record.a = clampNumberText(a, MULTIPLIER_MIN, MULTIPLIER_MAX, "%.1f", false);
    record.b = clampNumberText(b, ADDEND_MIN, ADDEND_MAX, "%.1f", false);
    record.conversion = conversion;
    record.dotTop = dotTop;
    record.dotBottom = dotBottom;
    return record;
}
