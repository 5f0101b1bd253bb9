#pragma once

#include <wx/string.h>
#include <wx/variant.h>

// The texts of the SD-card download panel: list lines, times, property values and the GPS
// time in a chosen zone. No window needed, so they can be checked on any input.
class SDCardDownloadFormat
{
public:
    // Zone choices: kLocalZone, or the offset east of UTC in whole hours (-12 to 12).
    static constexpr int kLocalZone = 100;

    // "3. ~12:34", with the kind as "[2]" when asked.
    static wxString fileLine(int index, unsigned duration, bool estimated, int kind, bool withKind);
    // "%d:%02d:%02d" from an hour on, else "%02d:%02d".
    static wxString duration(long seconds);
    // The variant's text cut one character after its first point, except for the keys that
    // carry a version or a serial number, which are shown whole.
    static wxString valueText(const wxString& key, const wxVariant& value);
    // The stored GPS time (UTC, "%d/%m/%Y\n%H:%M:%S") in the zone; "not present" stays as
    // it is; a text that does not read in that format gives an empty text.
    static wxString gpsTime(const wxString& stored, int zone);
    // The same in seconds since 1970 (UTC); false when the text does not read.
    static bool parseGpsTime(const wxString& stored, long long& seconds);
};
