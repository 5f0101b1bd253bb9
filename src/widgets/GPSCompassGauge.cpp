/*
 * Keeps the latest value and invalidates the window when a new one differs; updateWidget()
 * invalidates it in any case, and the reported shape covers the whole window rectangle.
 */
#include "widgets/GPSCompassGauge.h"

GPSCompassGauge::GPSCompassGauge(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groupManager,
                                 GaugeDescManager* descManager, GaugeProperties& properties)
    : QuorWidgetBase(parent, id, groupManager, descManager, properties)
{
}

void GPSCompassGauge::SetValue(double value)
{
    if (value == m_value)
        return;
    m_value = value;
    Refresh(false);
}

void GPSCompassGauge::updateWidget()
{
    Refresh(false);
}

wxRegion GPSCompassGauge::GetShape()
{
    return wxRegion(wxRect(wxPoint(0, 0), GetSize()));
}
