/*
 * Puts a widget's control inside a plain child window that a sizer can manage, and passes size and
 * visibility on to the widget.
 */
#include "bitmapcanvas/bcWrapper.h"

#include "bitmapcanvas/BitmapCanvasWidgetBase.h"

#include <wx/event.h>

bcWrapper::bcWrapper(BitmapCanvasWidgetBase* widget) : m_widget(widget)
{
    wxWindow* control = widget ? widget->getWindow() : nullptr;
    wxWindow* host = control ? control->GetParent() : nullptr;
    if (!host)
        return;
    const wxRect place = control->GetRect();
    // Created in a second step, so that a widget without a control or host leaves the wrapper
    // without a window.
    Create(host, wxID_ANY, place.GetPosition(), place.GetSize(), wxBORDER_NONE | wxTAB_TRAVERSAL);
    // The stand-in moves in, so the wrapper's place on the canvas is the widget's.
    control->Reparent(this);
    control->Move(0, 0);
    m_control = control;
    SetInitialSize(widget->getBestSize());
    Bind(wxEVT_SIZE, &bcWrapper::OnSize, this);
}

bool bcWrapper::Show(bool show)
{
    if (m_control)
        m_widget->show(show);
    return wxWindow::Show(show);
}

wxSize bcWrapper::DoGetBestSize() const
{
    // Once the control is gone, the wrapper asks the sizer for no space.
    return m_control ? m_widget->getBestSize() : wxSize(0, 0);
}

void bcWrapper::OnSize(wxSizeEvent& event)
{
    if (m_control)
        m_widget->setSize(GetClientSize());
    // Lets the window's other size handling run as well.
    event.Skip();
}
