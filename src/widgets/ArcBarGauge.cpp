/*
 * Keeps the last value and asks for a repaint only when it changes; updateWidget() repaints
 * regardless, and the shape is the whole client-origin rectangle of the window's size.
 */
#include "widgets/ArcBarGauge.h"

ArcBarGauge::ArcBarGauge(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groupManager,
                         GaugeDescManager* descManager, GaugeProperties& properties)
    : QuorWidgetBase(parent, id, groupManager, descManager, properties)
{
}

void ArcBarGauge::SetValue(double value)
{
    if (value == m_value)
        return;
    m_value = value;
    Refresh(false);
}

void ArcBarGauge::updateWidget()
{
    Refresh(false);
}

wxRegion ArcBarGauge::GetShape()
{
    return wxRegion(wxRect(wxPoint(0, 0), GetSize()));
}
