/*
 * Shows a caption and lets the mouse drag the parent window by it. In edit mode a left press
 * captures the mouse and stores the pointer's offset from the parent; motion moves the parent by
 * that offset, and release or a lost capture clears it. The offset is also the drag state:
 * wxDefaultPosition means no drag. Label and strip share the handlers, which therefore take the
 * window from the event and work in screen coordinates.
 */
#include "viewers/widgets/TitleBarControl.h"

#include "viewers/widgets/GaugeGroupManagerIF.h"

#include <wx/font.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/settings.h>

wxBEGIN_EVENT_TABLE(TitleBarControl, wxPanel)
    EVT_LEFT_DOWN(TitleBarControl::OnLeftDown)
    EVT_LEFT_UP(TitleBarControl::OnLeftUp)
    EVT_MOTION(TitleBarControl::OnMotion)
wxEND_EVENT_TABLE()

TitleBarControl::TitleBarControl(wxWindow* parent, wxWindowID id, const wxString& title)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER)
    , m_dragOffset(wxDefaultPosition)
{
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INACTIVECAPTION));
    ClearBackground();

    m_label = new wxStaticText(this, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, 0);
    m_label->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_CAPTIONTEXT));
    wxFont font = m_label->GetFont();
    font.SetWeight(wxFONTWEIGHT_BOLD);
    m_label->SetFont(font);
    m_label->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INACTIVECAPTION));

    SetInitialSize(wxSize(-1, 30));

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // A vertical box cannot centre vertically (wx refuses the flag); the border places the label.
    sizer->Add(m_label, 0, wxALL, 3);

    // Mouse events do not climb from a child window to its parent, so the label needs its own
    // bindings beside the event table. Right and middle clicks are bound on the label alone.
    m_label->Bind(wxEVT_RIGHT_DOWN, &TitleBarControl::OnActivateClick, this);
    m_label->Bind(wxEVT_MIDDLE_DOWN, &TitleBarControl::OnActivateClick, this);
    m_label->Bind(wxEVT_LEFT_DOWN, &TitleBarControl::OnLeftDown, this);
    m_label->Bind(wxEVT_MOTION, &TitleBarControl::OnMotion, this);
    m_label->Bind(wxEVT_LEFT_UP, &TitleBarControl::OnLeftUp, this);
    // Either window may hold the capture of a drag; losing it ends the drag.
    m_label->Bind(wxEVT_MOUSE_CAPTURE_LOST, &TitleBarControl::OnCaptureLost, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &TitleBarControl::OnCaptureLost, this);

    SetSizer(sizer);
    sizer->Fit(this);
    sizer->SetSizeHints(this);
    // The strip stays 30 pixels high whatever the label's font asks for.
    SetMinSize(wxSize(GetMinSize().GetWidth(), 30));
    SetSize(wxSize(GetSize().GetWidth(), 30));
}

// Changes colours only; the active state is not stored. The label has a background of its own, so
// it must be recoloured and repainted along with the strip.
void TitleBarControl::setActive(bool active)
{
    const wxColour background = wxSystemSettings::GetColour(active ? wxSYS_COLOUR_ACTIVECAPTION : wxSYS_COLOUR_INACTIVECAPTION);
    const wxColour text = wxSystemSettings::GetColour(active ? wxSYS_COLOUR_CAPTIONTEXT : wxSYS_COLOUR_INACTIVECAPTIONTEXT);
    SetBackgroundColour(background);
    ClearBackground();
    m_label->SetBackgroundColour(background);
    m_label->SetForegroundColour(text);
    m_label->ClearBackground();
    m_label->Refresh(true);
}

void TitleBarControl::setTitle(const wxString& title)
{
    m_label->SetLabel(title);
}

wxString TitleBarControl::getTitle() const
{
    return m_label->GetLabel();
}

bool TitleBarControl::isEditMode() const
{
    return m_groupManager != nullptr && m_groupManager->isEditMode();
}

wxWindow* TitleBarControl::receiver(wxMouseEvent& event)
{
    auto* window = wxDynamicCast(event.GetEventObject(), wxWindow);
    return window != nullptr ? window : this;
}

// The event is queued as a copy and handled after this handler has returned. Its position still
// refers to the window that first received it, not to the grandparent.
void TitleBarControl::forwardToGrandparent(wxMouseEvent& event)
{
    wxWindow* parent = GetParent();
    wxWindow* grandparent = parent != nullptr ? parent->GetParent() : nullptr;
    if (grandparent != nullptr)
        grandparent->GetEventHandler()->AddPendingEvent(event);
}

void TitleBarControl::endDrag()
{
    for (wxWindow* window : {static_cast<wxWindow*>(m_label), static_cast<wxWindow*>(this)})
    {
        // ReleaseMouse may only be called on the window that holds the capture, and a drag may
        // have started on either one.
        if (window->HasCapture())
            window->ReleaseMouse();
    }
    m_dragOffset = wxDefaultPosition;
}

void TitleBarControl::OnActivateClick(wxMouseEvent& /*event*/)
{
    setActive(true);
}

void TitleBarControl::OnLeftDown(wxMouseEvent& event)
{
    // Focus is taken in and out of edit mode; only the drag depends on the mode.
    SetFocus();
    if (!isEditMode())
        return;
    wxWindow* window = receiver(event);
    wxWindow* parent = GetParent();
    if (parent == nullptr)
        return;
    // A second press while a drag runs must not capture twice.
    if (!window->HasCapture())
        window->CaptureMouse();
    // With the parent at (100, 50), a press at screen (130, 60) stores (30, 10); motion to (150,
    // 65) then puts the parent at (120, 55). The parent's position may be relative to its own
    // parent: the same difference is in the offset and cancels out.
    const wxPoint screen = window->ClientToScreen(event.GetPosition());
    m_dragOffset = screen - parent->GetPosition();
}

void TitleBarControl::OnMotion(wxMouseEvent& event)
{
    if (!dragGoesOn(event))
        return;
    if (!event.ButtonIsDown(wxMOUSE_BTN_ANY) || !event.LeftIsDown())
        return;
    wxWindow* parent = GetParent();
    if (parent == nullptr)
        return;
    const wxPoint screen = receiver(event)->ClientToScreen(event.GetPosition());
    // The two -1 extents keep the parent's size.
    parent->SetSize(screen.x - m_dragOffset.x, screen.y - m_dragOffset.y, -1, -1, wxSIZE_USE_EXISTING);
}

void TitleBarControl::OnLeftUp(wxMouseEvent& event)
{
    SetFocus();
    // Outside a drag the check itself has already passed the release on or dropped it.
    if (dragGoesOn(event))
        endDrag();
}

// Outside edit mode the event goes no further; in edit mode without a drag it is queued for the
// grandparent. Callers act only on true.
bool TitleBarControl::dragGoesOn(wxMouseEvent& event)
{
    if (!isEditMode())
    {
        // Edit mode ended during the drag: the release would be ignored, so give the capture back now.
        if (isDragging())
            endDrag();
        return false;
    }
    if (!isDragging())
    {
        forwardToGrandparent(event);
        return false;
    }
    return true;
}

// The capture is already gone, so there is nothing to release and only the drag state is cleared.
// wxWidgets expects a window that captures the mouse to handle this event.
void TitleBarControl::OnCaptureLost(wxMouseCaptureLostEvent& /*event*/)
{
    m_dragOffset = wxDefaultPosition;
}
