/*
 * Stores the gauge's value and requests a repaint only when it differs, while updateWidget always
 * requests one.
 */
#include "widgets/QuorGaugeAgg.h"

QuorGaugeAgg::QuorGaugeAgg(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groupManager,
                           GaugeDescManager* descManager, GaugeProperties& properties)
    : QuorWidgetBase(parent, id, groupManager, descManager, properties)
{
}

void QuorGaugeAgg::SetValue(double value)
{
    if (value == m_value)
        return;
    m_value = value;
    // False leaves the background unerased before painting, which avoids flicker.
    Refresh(false);
}

void QuorGaugeAgg::updateWidget()
{
    Refresh(false);
}

wxRegion QuorGaugeAgg::GetShape()
{
    return wxRegion(wxRect(wxPoint(0, 0), GetSize()));
}
