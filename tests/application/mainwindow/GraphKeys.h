#pragma once

#include <wx/event.h>
#include <wx/window.h>

// A key pressed and let go on the graph as the window system sends them; true when the graph
// took the press.
inline bool pressOn(wxWindow* graph, int code, bool control, bool alt = false, bool shift = false,
                    wxEventType type = wxEVT_KEY_DOWN)
{
    wxKeyEvent down(type);
    down.m_keyCode = code;
    down.SetControlDown(control);
    down.SetAltDown(alt);
    down.SetShiftDown(shift);
    down.SetEventObject(graph);
    graph->GetEventHandler()->ProcessEvent(down);
    wxKeyEvent up(wxEVT_KEY_UP);
    up.m_keyCode = code;
    up.SetEventObject(graph);
    graph->GetEventHandler()->ProcessEvent(up);
    return !down.GetSkipped();
}
