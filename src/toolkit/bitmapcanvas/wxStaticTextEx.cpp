/*
 * Creates a label that remembers its parent and hands it the mouse events listed in the event
 * table, after shifting their position.
 */
#include "toolkit/bitmapcanvas/wxStaticTextEx.h"

#include <wx/window.h>

// An event type is passed on only if it has an entry here.
wxBEGIN_EVENT_TABLE(wxStaticTextEx, wxStaticText)
    EVT_LEFT_DOWN(wxStaticTextEx::OnMouseEvent)
    EVT_LEFT_UP(wxStaticTextEx::OnMouseEvent)
    EVT_MIDDLE_DOWN(wxStaticTextEx::OnMouseEvent)
    EVT_MIDDLE_UP(wxStaticTextEx::OnMouseEvent)
    EVT_RIGHT_DOWN(wxStaticTextEx::OnMouseEvent)
    EVT_RIGHT_UP(wxStaticTextEx::OnMouseEvent)
    EVT_MOTION(wxStaticTextEx::OnMouseEvent)
    EVT_LEFT_DCLICK(wxStaticTextEx::OnMouseEvent)
    EVT_MIDDLE_DCLICK(wxStaticTextEx::OnMouseEvent)
    EVT_RIGHT_DCLICK(wxStaticTextEx::OnMouseEvent)
    EVT_LEAVE_WINDOW(wxStaticTextEx::OnMouseEvent)
    EVT_ENTER_WINDOW(wxStaticTextEx::OnMouseEvent)
    EVT_MOUSEWHEEL(wxStaticTextEx::OnMouseEvent)
wxEND_EVENT_TABLE()

wxStaticTextEx::wxStaticTextEx(wxWindow* parent, wxWindowID id, const wxString& label,
                               const wxPoint& pos, const wxSize& size, long style,
                               const wxString& name)
{
    wxStaticText::Create(parent, id, label, pos, size, style, name);
    // Must not be null, as OnMouseEvent uses it unchecked.
    m_eventTarget = parent;
}

void wxStaticTextEx::OnMouseEvent(wxMouseEvent& event)
{
    // The label's position is relative to its parent: with the label at (20, 10), a point at (5,
    // 2) becomes (25, 12).
    const wxPoint offset = GetPosition();
    event.m_x += offset.x;
    event.m_y += offset.y;
    m_eventTarget->GetEventHandler()->ProcessEvent(event);
}
