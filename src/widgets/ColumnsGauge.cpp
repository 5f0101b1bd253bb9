/*
 * Stores a value and invalidates the window when it differs from the last one, so repeated equal
 * samples cost no repaint; the shape is the full window rectangle.
 */
#include "widgets/ColumnsGauge.h"

ColumnsGauge::ColumnsGauge(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groupManager,
                           GaugeDescManager* descManager, GaugeProperties& properties)
    : QuorWidgetBase(parent, id, groupManager, descManager, properties)
{
}

void ColumnsGauge::SetValue(double value)
{
    if (value == m_value)
        return;
    m_value = value;
    Refresh(false);
}

void ColumnsGauge::updateWidget()
{
    Refresh(false);
}

wxRegion ColumnsGauge::GetShape()
{
    return wxRegion(wxRect(wxPoint(0, 0), GetSize()));
}
