/*
 * Stores the flag's value and requests a repaint on change, or unconditionally through
 * updateWidget.
 */
#include "widgets/QuorFlagWidget.h"

QuorFlagWidget::QuorFlagWidget(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groupManager,
                               GaugeDescManager* descManager, GaugeProperties& properties)
    : QuorWidgetBase(parent, id, groupManager, descManager, properties)
{
}

void QuorFlagWidget::SetValue(double value)
{
    if (value == m_value)
        return;
    m_value = value;
    Refresh(false);
}

void QuorFlagWidget::updateWidget()
{
    Refresh(false);
}

wxRegion QuorFlagWidget::GetShape()
{
    // The whole client rectangle from its own origin, so the shape follows the current size.
    return wxRegion(wxRect(wxPoint(0, 0), GetSize()));
}
