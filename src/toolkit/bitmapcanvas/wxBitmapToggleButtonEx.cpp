/*
 * Puts a picture on a toggle button by laying a separate bitmap window over it. The picture is a
 * sibling of the button, not its child, so moving, showing, hiding and destruction are passed on
 * by hand. updateState shifts the picture to match the button's state and releases the other
 * pressed buttons of the group. Presses on the button itself take the native route and end in
 * OnToggled, once finishInit has bound it; presses on the picture are carried out in OnLeftDown.
 */
#include "toolkit/bitmapcanvas/wxBitmapToggleButtonEx.h"

#include "toolkit/bitmapcanvas/wxStaticBitmapEx.h"

#include <wx/tooltip.h>
#include <wx/window.h>

#include <vector>

wxIMPLEMENT_DYNAMIC_CLASS(wxBitmapToggleButtonEx, wxToggleButton);

wxBEGIN_EVENT_TABLE(wxBitmapToggleButtonEx, wxToggleButton)
    EVT_LEFT_DOWN(wxBitmapToggleButtonEx::OnLeftDown)
wxEND_EVENT_TABLE()

namespace
{
wxSize creationSize(const wxBitmap& bitmap, int margin, const wxSize& size)
{
    // A 16 x 16 bitmap with margin 4 makes a 24 x 24 button; without a valid bitmap the given size
    // is used.
    if (!bitmap.IsOk())
        return size;
    return wxSize(bitmap.GetWidth() + 2 * margin, bitmap.GetHeight() + 2 * margin);
}
}

wxBitmapToggleButtonEx::wxBitmapToggleButtonEx(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap, int group,
                                           int margin, const wxPoint& pos, const wxSize& size, long style,
                                           const wxValidator& validator, const wxString& name)
    : wxToggleButton(parent, id, wxString(), pos, creationSize(bitmap, margin, size), style, validator, name),
      m_margin(margin, margin), m_group(group)
{
    m_bitmapChild = new wxStaticBitmapEx(GetParent(), wxID_ANY, bitmap, GetPosition() + m_margin, wxDefaultSize, 0,
                                         "staticBitmap");
    // Over the button the picture stands for its face: a press on it is a press on the button.
    m_bitmapChild->Bind(wxEVT_LEFT_DOWN, &wxBitmapToggleButtonEx::OnLeftDown, this);
    m_bitmapChild->Bind(wxEVT_DESTROY, &wxBitmapToggleButtonEx::OnPictureDestroyed, this);
    Bind(wxEVT_SHOW, &wxBitmapToggleButtonEx::OnShown, this);
}

wxBitmapToggleButtonEx::~wxBitmapToggleButtonEx()
{
    if (!m_bitmapChild)
        return;
    // The picture may outlive us by a moment when the parent is going: it must not call back.
    m_bitmapChild->Unbind(wxEVT_DESTROY, &wxBitmapToggleButtonEx::OnPictureDestroyed, this);
    m_bitmapChild->Unbind(wxEVT_LEFT_DOWN, &wxBitmapToggleButtonEx::OnLeftDown, this);
    // A picture that is already being deleted must not be destroyed a second time.
    if (!m_bitmapChild->IsBeingDeleted())
        m_bitmapChild->Destroy();
}

void wxBitmapToggleButtonEx::OnPictureDestroyed(wxWindowDestroyEvent& event)
{
    // Destroy events can travel up from child windows, so the source is compared before the
    // pointer is dropped.
    if (event.GetEventObject() == m_bitmapChild)
        m_bitmapChild = nullptr;
    event.Skip();
}

wxPoint wxBitmapToggleButtonEx::getPictureOffset() const
{
    return m_bitmapChild ? m_bitmapChild->GetPosition() - GetPosition() : wxPoint();
}

void wxBitmapToggleButtonEx::placePicture(const wxPoint& offset)
{
    if (m_bitmapChild)
        m_bitmapChild->Move(GetPosition() + offset);
}

void wxBitmapToggleButtonEx::DoSetSize(int x, int y, int width, int height, int sizeFlags)
{
    wxToggleButton::DoSetSize(x, y, width, height, sizeFlags);
    // Sizers and owners move the button through here; the picture must come along.
    if (m_bitmapChild)
        placePicture(GetValue() ? m_margin + wxPoint(1, 1) : m_margin);
}

void wxBitmapToggleButtonEx::OnShown(wxShowEvent& event)
{
    event.Skip();
    if (m_bitmapChild)
        m_bitmapChild->Show(event.IsShown());
}

// Call it once, after the tooltip is set: a later tip is not copied to the picture, and a second
// call would bind OnToggled twice.
void wxBitmapToggleButtonEx::finishInit()
{
    if (wxToolTip* tip = GetToolTip())
        m_bitmapChild->SetToolTip(tip->GetTip());
    Bind(wxEVT_TOGGLEBUTTON, &wxBitmapToggleButtonEx::OnToggled, this);
}

void wxBitmapToggleButtonEx::setPressed(bool pressed)
{
    // SetValue sends no toggle event, so the picture and the group are brought up to date here.
    SetValue(pressed);
    updateState(false);
}

void wxBitmapToggleButtonEx::updateState(bool inverted)
{
    const bool pressed = GetValue();
    // During a native press the value has not flipped yet, so inverted shows the coming state:
    // with margin 4, a released button's picture moves from (4, 4) to (5, 5).
    const bool shown = inverted ? !pressed : pressed;
    placePicture(shown ? m_margin + wxPoint(1, 1) : m_margin);
    wxWindow* parent = GetParent();
    if (m_group == -1 || !pressed || !parent)
        return;
    const wxWindowList& list = parent->GetChildren();
    // The copy keeps the loop independent of changes to the parent's child list.
    const std::vector<wxWindow*> siblings(list.begin(), list.end());
    for (wxWindow* child : siblings)
    {
        auto* other = wxDynamicCast(child, wxBitmapToggleButtonEx);
        if (!other || other == this || other->m_group != m_group || !other->GetValue())
            continue;
        other->SetValue(false);
        // The recursion ends at once: the other button's value is now false, so it only moves its
        // picture back.
        other->updateState(false);
    }
}

void wxBitmapToggleButtonEx::OnLeftDown(wxMouseEvent& event)
{
    if (m_bitmapChild && event.GetEventObject() == m_bitmapChild)
    {
        // Laid over the face, the picture would still take clicks for a disabled button.
        if (!IsEnabled())
            return;
        // The native button does not see this press, so the value is flipped and the event sent by
        // hand. The event goes to the parent's handler and does not pass through OnToggled, which
        // is why updateState is called directly.
        SetValue(!GetValue());
        updateState(false);
        wxCommandEvent toggled(wxEVT_TOGGLEBUTTON, GetId());
        toggled.SetEventObject(this);
        if (wxWindow* parent = GetParent())
            parent->GetEventHandler()->ProcessEvent(toggled);
        return;
    }
    updateState(true);
    event.Skip();
}

void wxBitmapToggleButtonEx::OnToggled(wxCommandEvent& event)
{
    updateState(false);
    event.Skip();
}
