#include "widgets/MultiValueGraph.h"

MultiValueGraph::MultiValueGraph(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groupManager,
                                 GaugeDescManager* descManager, GaugeProperties& properties, LogHistoryBase* history)
    : QuorWidgetBase(parent, id, groupManager, descManager, properties),
      m_history(history)
{
}

void MultiValueGraph::SetValue(double value)
{
    if (value == m_value)
        return;
    m_value = value;
    Refresh(false);
}

void MultiValueGraph::updateWidget()
{
    Refresh(false);
}

wxRegion MultiValueGraph::GetShape()
{
    return wxRegion(wxRect(wxPoint(0, 0), GetSize()));
}
