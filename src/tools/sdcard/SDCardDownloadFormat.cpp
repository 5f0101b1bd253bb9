/*
 * Builds the download panel's texts from plain numbers and strings, without keeping any state. The
 * GPS part reads the stored UTC text strictly, turns it into seconds since 1970, shifts it by the
 * zone and splits it into fields again. Fixed offsets use the calendar arithmetic in this file,
 * while the local zone goes through wxDateTime and so follows the system's rules.
 */
#include "tools/sdcard/SDCardDownloadFormat.h"

#include <wx/datetime.h>

#include <cstdint>

namespace
{
// Days since 1970-01-01 of a date of the proleptic Gregorian calendar, and back.
long long gpsDaysFromCivil(long long y, unsigned m, unsigned d)
{
    // The year is counted from March, which puts the leap day at its end: January and February
    // belong to the year before.
    y -= m <= 2 ? 1 : 0;
    // Subtracting 399 makes the division round down for negative years too, so yoe stays within 0
    // to 399.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year, from 0: 1 March gives 0, and 1 January gives (153 * 10 + 2) / 5
    // = 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the distance from 1 March of year 0 to 1 January 1970. That date has era 4, yoe
    // 369 and doe 135080, so 4 * 146097 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void gpsCivilFromDays(long long z, long long& y, unsigned& m, unsigned& d)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365. For day 0, doe is 135080, and (135080 - 92 +
    // 3 - 0) / 365 gives 369.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    // Turns the March-based month back: mp 10 is January, and the year, which began in March, then
    // needs the 1 added below.
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<long long>(yoe) + era * 400 + (m <= 2 ? 1 : 0);
}

bool gpsLeapYear(long long y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The month must be 1 to 12, as it indexes the table unchecked; parseGpsTime tests the month
// earlier in the same condition.
unsigned gpsDaysInMonth(long long y, unsigned m)
{
    static const unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && gpsLeapYear(y) ? 29 : days[m - 1];
}

// One to maxDigits decimal digits at the position; false when there are none.
bool readGpsNumber(const wxString& text, size_t& at, size_t maxDigits, size_t minDigits, unsigned& value)
{
    value = 0;
    size_t n = 0;
    // Stops after maxDigits even if more digits follow, so a day of "123" leaves the 3 behind and
    // the check for '/' then fails. With at most four digits the value cannot overflow.
    while (at < text.length() && n < maxDigits && text[at] >= '0' && text[at] <= '9')
    {
        value = value * 10 + static_cast<unsigned>(text[at] - '0');
        ++at;
        ++n;
    }
    return n >= minDigits && n > 0;
}

bool readGpsChar(const wxString& text, size_t& at, wxUniChar c)
{
    if (at >= text.length() || text[at] != c)
        return false;
    ++at;
    return true;
}

wxString gpsFieldsText(long long seconds)
{
    long long days = seconds / 86400;
    long long rest = seconds % 86400;
    // Division in C++ rounds towards zero, so times before 1970 need a borrowed day: -3600 becomes
    // day -1 with 82800 seconds left, which reads 31/12/1969 23:00:00.
    if (rest < 0)
    {
        rest += 86400;
        --days;
    }
    long long y = 0;
    unsigned m = 0, d = 0;
    gpsCivilFromDays(days, y, m, d);
    return wxString::Format("%02u/%02u/%04lld\n%02d:%02d:%02d", d, m, y, static_cast<int>(rest / 3600),
                            static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60));
}
}

// The index counts from 0 and is shown from 1. Minutes are not carried into hours: 3725 seconds
// read 62:05.
wxString SDCardDownloadFormat::fileLine(int index, unsigned duration, bool estimated, int kind, bool withKind)
{
    wxString line = wxString::Format("%d. ", index + 1);
    if (estimated)
        line += "~";
    line += wxString::Format("%02u:%02u", duration / 60, duration % 60);
    if (withKind)
        line += wxString::Format("[%d]", kind);
    return line;
}

wxString SDCardDownloadFormat::duration(long seconds)
{
    // Only the estimate may be negative, and the caller shows that one as unknown.
    if (seconds < 0)
        seconds = 0;
    const long hours = seconds / 3600;
    const long minutes = seconds / 60 % 60;
    const long rest = seconds % 60;
    if (hours > 0)
        return wxString::Format("%ld:%02ld:%02ld", hours, minutes, rest);
    return wxString::Format("%02ld:%02ld", minutes, rest);
}

wxString SDCardDownloadFormat::valueText(const wxString& key, const wxVariant& value)
{
    if (key == "FW version" || key == "Serial #")
        return value.GetString();
    wxString text = value.GetString();
    // Cuts and does not round: "12.39" becomes "12.3", while "12.5" and texts without a point stay
    // as they are.
    const int point = text.Find('.');
    if (point != wxNOT_FOUND && static_cast<size_t>(point) + 2 < text.length())
        text.Truncate(static_cast<size_t>(point) + 2);
    return text;
}

// Fields and separators are read strictly in order with one shared position. Text after the
// seconds also fails, and seconds is only written on success.
bool SDCardDownloadFormat::parseGpsTime(const wxString& stored, long long& seconds)
{
    size_t at = 0;
    unsigned day = 0, month = 0, year = 0, hour = 0, minute = 0, second = 0;
    if (!readGpsNumber(stored, at, 2, 1, day) || !readGpsChar(stored, at, '/') || !readGpsNumber(stored, at, 2, 1, month) ||
        !readGpsChar(stored, at, '/') || !readGpsNumber(stored, at, 4, 4, year) || !readGpsChar(stored, at, '\n') ||
        !readGpsNumber(stored, at, 2, 1, hour) || !readGpsChar(stored, at, ':') || !readGpsNumber(stored, at, 2, 1, minute) ||
        !readGpsChar(stored, at, ':') || !readGpsNumber(stored, at, 2, 1, second) || at != stored.length())
        return false;
    // GPS time begins after 1970; the upper end keeps every zone's shift within four digits.
    if (year < 1970 || year > 9998 || month < 1 || month > 12 || day < 1 || day > gpsDaysInMonth(year, month) ||
        hour > 23 || minute > 59 || second > 59)
        return false;
    seconds = gpsDaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
    return true;
}

wxString SDCardDownloadFormat::gpsTime(const wxString& stored, int zone)
{
    if (stored == "not present")
        return stored;
    long long seconds = 0;
    if (!parseGpsTime(stored, seconds))
        return wxString();
    // A fixed offset is added to the UTC seconds before they are split, so day, month and year
    // roll over by themselves; zone 2 adds 7200.
    if (zone != kLocalZone)
        return gpsFieldsText(seconds + static_cast<long long>(zone) * 3600);
    const wxDateTime when(static_cast<time_t>(seconds));
    if (!when.IsValid())
        return wxString();
    return when.Format("%d/%m/%Y\n%H:%M:%S", wxDateTime::Local);
}
