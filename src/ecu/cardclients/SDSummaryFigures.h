#pragma once

#include "foundation/common/wxVariantHash.h"

// The averages and shares a log's summary shows, for a log read from the card and one read
// from a card image alike.
class SDSummaryFigures
{
public:
    // "AVG RPM", "AVG MAP" and the "ALS On" and "Launch On" shares in percent, or "--" for
    // each without samples.
    static void setAverages(wxVariantHash& display, long samples, long rpmSum, long mapSum, long alsCount,
                            long launchCount);

    // The figures of a log whose blocks carry their own totals, from the totals the
    // downloader gathered.
    static void setFromStats(wxVariantHash& display, const wxVariantHash& stats);

    // A whole number kept under the key; 0 when there is none or it is empty.
    static long asLong(const wxVariantHash& map, const char* key);
};
