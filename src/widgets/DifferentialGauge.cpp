/*
 * Remembers the value it was given and requests a repaint, without erasing the background, when a
 * different one arrives; its shape is a plain rectangle of the window's size.
 */
#include "widgets/DifferentialGauge.h"

DifferentialGauge::DifferentialGauge(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groupManager,
                                     GaugeDescManager* descManager, GaugeProperties& properties)
    : QuorWidgetBase(parent, id, groupManager, descManager, properties)
{
}

void DifferentialGauge::SetValue(double value)
{
    if (value == m_value)
        return;
    m_value = value;
    Refresh(false);
}

void DifferentialGauge::updateWidget()
{
    Refresh(false);
}

wxRegion DifferentialGauge::GetShape()
{
    return wxRegion(wxRect(wxPoint(0, 0), GetSize()));
}
