/*
 * Holds one value and repaints on a change of it; the comparison is exact, so even a tiny
 * difference repaints, while updateWidget() repaints without any comparison.
 */
#include "widgets/CustomValueGauge.h"

CustomValueGauge::CustomValueGauge(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groupManager,
                                   GaugeDescManager* descManager, GaugeProperties& properties)
    : QuorWidgetBase(parent, id, groupManager, descManager, properties)
{
}

void CustomValueGauge::SetValue(double value)
{
    if (value == m_value)
        return;
    m_value = value;
    Refresh(false);
}

void CustomValueGauge::updateWidget()
{
    Refresh(false);
}

wxRegion CustomValueGauge::GetShape()
{
    return wxRegion(wxRect(wxPoint(0, 0), GetSize()));
}
