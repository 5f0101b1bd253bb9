/*
 * Routes the mouse events of a label to one handler, which the constructor binds for each listed
 * type and which sends them on up the window chain.
 */
#include "toolkit/bitmapcanvas/OwnStaticText.h"

OwnStaticText::OwnStaticText(wxWindow* parent, int id, const wxString& label, const wxPoint& pos,
                             const wxSize& size, long style)
    : wxStaticText(parent, id, label, pos, size, style, wxStaticTextNameStr)
{
    const wxEventTypeTag<wxMouseEvent> types[] = {wxEVT_LEFT_DOWN,   wxEVT_LEFT_UP,     wxEVT_LEFT_DCLICK,   wxEVT_MIDDLE_DOWN,
                                 wxEVT_MIDDLE_UP,   wxEVT_MIDDLE_DCLICK, wxEVT_RIGHT_DOWN,  wxEVT_RIGHT_UP,
                                 wxEVT_RIGHT_DCLICK, wxEVT_MOTION,     wxEVT_ENTER_WINDOW,  wxEVT_LEAVE_WINDOW,
                                 wxEVT_MOUSEWHEEL};
    for (const auto& type : types)
        Bind(type, &OwnStaticText::OnMouseEvent, this);
}

void OwnStaticText::OnMouseEvent(wxMouseEvent& event)
{
    // Skip marks the event as not handled; without it the search would end here and no parent
    // would get it.
    event.Skip();
    // Mouse events do not travel up by themselves.
    event.ResumePropagation(10);
}
