/*
 * Turns gathered totals into the values a summary shows and writes them into the caller's map.
 * setFromStats looks up the downloader's totals by key and hands them to setAverages, which does
 * the division.
 */
#include "ecu/cardclients/SDSummaryFigures.h"

namespace
{
// Uses find because operator[] would add the missing key. A null variant counts as missing.
const wxVariant* find(const wxVariantHash& map, const char* key)
{
    const wxVariantHash::const_iterator it = map.find(key);
    return it == map.end() || it->second.IsNull() ? nullptr : &it->second;
}
}

long SDSummaryFigures::asLong(const wxVariantHash& map, const char* key)
{
    const wxVariant* value = find(map, key);
    return value != nullptr ? value->GetLong() : 0;
}

void SDSummaryFigures::setAverages(wxVariantHash& display, long samples, long rpmSum, long mapSum, long alsCount,
                                   long launchCount)
{
    // Avoids dividing by zero; these keys then hold text, not doubles.
    if (samples < 1)
    {
        for (const char* key : {"AVG RPM", "AVG MAP", "ALS On", "Launch On"})
            display[key] = "--";
        return;
    }
    const double n = static_cast<double>(samples);
    display["AVG RPM"] = rpmSum / n;
    display["AVG MAP"] = mapSum / n;
    // A count becomes a percentage: 25 of 200 samples give 12.5.
    display["ALS On"] = alsCount * 100.0 / n;
    display["Launch On"] = launchCount * 100.0 / n;
}

void SDSummaryFigures::setFromStats(wxVariantHash& display, const wxVariantHash& stats)
{
    const long samples = asLong(stats, "samples");
    display["Sample count"] = samples;
    display["Max RPM"] = asLong(stats, "maxrpm");
    display["Max MAP"] = asLong(stats, "maxmap");
    setAverages(display, samples, asLong(stats, "avgrpm"), asLong(stats, "avgmap"), asLong(stats, "alson"),
                asLong(stats, "launchon"));
    const wxVariant* gps = find(stats, "hasvalidGPS");
    const bool valid = gps != nullptr && gps->GetBool();
    display["#debug_hasvalidGPS"] = valid;
    // A valid fix without a stored time shows an empty string, as a null variant converts to one.
    const wxVariantHash::const_iterator time = stats.find("gpsdatetime");
    display["GPS DateTime"] =
        valid ? (time != stats.end() ? time->second : wxVariant()).GetString() : wxString("not present");
}
