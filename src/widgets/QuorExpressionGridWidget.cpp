/*
 * Keeps a value and an update count and asks for a repaint when either changes; updateWidget asks
 * for one regardless.
 */
#include "widgets/QuorExpressionGridWidget.h"

QuorExpressionGridWidget::QuorExpressionGridWidget(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groupManager,
                                                   GaugeDescManager* descManager, GaugeProperties& properties)
    : QuorWidgetBase(parent, id, groupManager, descManager, properties)
{
}

void QuorExpressionGridWidget::SetValue(double value)
{
    // An equal value costs no repaint, while NaN never compares equal and so repaints every time.
    if (value == m_value)
        return;
    m_value = value;
    Refresh(false);
}

void QuorExpressionGridWidget::updateWidget()
{
    Refresh(false);
}

wxRegion QuorExpressionGridWidget::GetShape()
{
    return wxRegion(wxRect(wxPoint(0, 0), GetSize()));
}

void QuorExpressionGridWidget::update()
{
    ++m_updates;
    Refresh(false);
}
