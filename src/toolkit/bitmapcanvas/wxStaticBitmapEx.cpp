/*
 * Passes mouse events on the picture to its parent, shifted into the parent's coordinates.
 */
#include "toolkit/bitmapcanvas/wxStaticBitmapEx.h"

wxBEGIN_EVENT_TABLE(wxStaticBitmapEx, wxStaticBitmap)
    EVT_MOUSE_EVENTS(wxStaticBitmapEx::OnMouse)
wxEND_EVENT_TABLE()

wxStaticBitmapEx::wxStaticBitmapEx(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap, const wxPoint& pos,
                                   const wxSize& size, long style, const wxString& name)
    : wxStaticBitmap(parent, id, bitmap, pos, size, style, name)
{
}

void wxStaticBitmapEx::OnMouse(wxMouseEvent& event)
{
    const wxPoint offset = GetPosition();
    // With the picture at (4, 3), a click at (10, 5) reaches the parent as (14, 8).
    event.m_x += offset.x;
    event.m_y += offset.y;
    if (wxWindow* parent = GetParent())
        parent->GetEventHandler()->ProcessEvent(event);
}
