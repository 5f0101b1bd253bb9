#pragma once

#include "viewers/rtdatastat/StatChart.h"
#include "ecu/triggerframes/TriggerFrame.h"

// The events of a trigger log as logic-analyser traces over a time axis: per event type a
// base line with a tick at every event, a legend with the counts, and the cursor line.
class TriggerLogChart : public StatChart
{
public:
    TriggerLogChart(wxDC* dc, wxWindow* owner);

    // Draws the whole picture and presents it. With follow the newest secondary event stays in
    // view (for this picture only). Traces and legend lines come in ascending event type.
    void drawEvents(const TriggerTimeMap& events, double start, double end, double cursor, bool follow);

    static const wxColour kCursorColour;

private:
    void drawTrace(int type, const DoubleArray& times);
};
