#include "viewers/gauges/QuorDynamicBar.h"

#include <wx/dcclient.h>

wxBEGIN_EVENT_TABLE(QuorDynamicBar, QuorWidgetBase)
    EVT_PAINT(QuorDynamicBar::OnPaint)
wxEND_EVENT_TABLE()

QuorDynamicBar::QuorDynamicBar(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groupManager,
                               GaugeDescManager* descManager, GaugeProperties& properties)
    : QuorWidgetBase(parent, id, groupManager, descManager, properties)
{
}

wxRegion QuorDynamicBar::GetShape()
{
    return wxRegion(wxRect(wxPoint(0, 0), GetSize()));
}

void QuorDynamicBar::OnPaint(wxPaintEvent& /*event*/)
{
    // The paint DC alone marks the area painted, so no further request follows for it.
    wxPaintDC dc(this);
}
