#include "widgets/GPSRouteGauge.h"

GPSRouteGauge::GPSRouteGauge(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groupManager,
                             GaugeDescManager* descManager, GaugeProperties& properties, LogHistoryBase* history)
    : QuorWidgetBase(parent, id, groupManager, descManager, properties),
      m_history(history)
{
}

void GPSRouteGauge::SetValue(double value)
{
    if (value == m_value)
        return;
    m_value = value;
    Refresh(false);
}

void GPSRouteGauge::updateWidget()
{
    Refresh(false);
}

wxRegion GPSRouteGauge::GetShape()
{
    return wxRegion(wxRect(wxPoint(0, 0), GetSize()));
}
