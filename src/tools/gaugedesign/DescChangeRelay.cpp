#include "tools/gaugedesign/DescChangeRelay.h"

#include "toolkit/bitmapcanvas/QuorCommandEventTypes.h"

#include <wx/window.h>

void DescChangeRelay::post(wxWindow* panel, int kind)
{
    wxWindow* parent = panel->GetParent();
    if (!parent)
        return;
    wxCommandEvent event(DESC_CHANGE_EVENT, 0);
    event.SetInt(kind);
    parent->GetEventHandler()->AddPendingEvent(event);
}

void DescChangeRelay::passUp(wxWindow* panel, wxCommandEvent& event)
{
    if (wxWindow* parent = panel->GetParent())
        parent->GetEventHandler()->AddPendingEvent(event);
}
