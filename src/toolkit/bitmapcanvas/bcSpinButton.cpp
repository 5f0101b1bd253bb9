/*
 * Turns presses on two bcButton arrows, placed on the same canvas as the pair, into steps of one
 * integer. A press on an arrow goes through onArrowDown to press, which steps once and starts the
 * timer while the left button is down. Ticks come back through repeatTick to press as long as the
 * pointer is over the held arrow. The arrow keys take a path of their own, which shows the arrow
 * pressed and steps once per key event without the timer. Both paths end in step, the one place
 * that wraps the value and has the events posted.
 */
#include "toolkit/bitmapcanvas/bcSpinButton.h"

#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "toolkit/bitmapcanvas/bcButton.h"

#include <wx/spinbutt.h>
#include <wx/mousestate.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <algorithm>

// Chained to the plain handler's table: no hover tip and no animation for the pair.
wxBEGIN_EVENT_TABLE(bcSpinButton, wxEvtHandler)
    EVT_LEFT_DOWN(bcSpinButton::OnButtonMouse)
    EVT_LEFT_UP(bcSpinButton::OnButtonMouse)
    EVT_MIDDLE_DOWN(bcSpinButton::OnButtonMouse)
    EVT_MIDDLE_UP(bcSpinButton::OnButtonMouse)
    EVT_RIGHT_DOWN(bcSpinButton::OnButtonMouse)
    EVT_RIGHT_UP(bcSpinButton::OnButtonMouse)
    EVT_MOTION(bcSpinButton::OnButtonMouse)
    EVT_LEFT_DCLICK(bcSpinButton::OnButtonMouse)
    EVT_MIDDLE_DCLICK(bcSpinButton::OnButtonMouse)
    EVT_RIGHT_DCLICK(bcSpinButton::OnButtonMouse)
    EVT_LEAVE_WINDOW(bcSpinButton::OnButtonMouse)
    EVT_ENTER_WINDOW(bcSpinButton::OnButtonMouse)
    EVT_MOUSEWHEEL(bcSpinButton::OnButtonMouse)
wxEND_EVENT_TABLE()

bcSpinButton::bcSpinButton(BitmapCanvasParentBase* parent, int id, const wxPoint& position, const wxSize& size,
                           long style)
{
    Create(parent, id, position, size, style);
}

bool bcSpinButton::Create(BitmapCanvasParentBase* parent, int id, const wxPoint& position, const wxSize& size,
                          long style)
{
    m_min = 0;
    m_max = 100;
    m_value = 0;
    m_downHeld = m_upHeld = m_keyPressed = false;
    // The timer gets an id of its own, so the binding below catches the ticks of this timer only;
    // the destructor unbinds with the same id.
    int timerId = static_cast<int>(wxNewId());
    if (timerId == -1)
        timerId = wxWindow::NewControlId();
    m_timer.SetOwner(this, timerId);
    Bind(wxEVT_TIMER, &bcSpinButton::OnTimer, this, timerId);

    // Neither side goes below 18: wxDefaultSize gives 18 by 18, and 40 by 10 becomes 40 by 18.
    wxSize fitted = size == wxDefaultSize ? wxSize(18, 18) : size;
    fitted.x = std::max(fitted.x, 18);
    fitted.y = std::max(fitted.y, 18);
    init(parent, id, position, fitted, -1, 0);
    m_wrap = (style & wxSP_WRAP) != 0;
    m_arrowKeys = (style & wxSP_ARROW_KEYS) != 0;

    const int upId = static_cast<int>(wxNewId());
    const int downId = static_cast<int>(wxNewId());
    double fontSize = 0;
    if (style & SIDE_BY_SIDE)
    {
        // Each arrow takes half the width, rounded down: 18 by 18 gives two arrows 9 wide and a
        // font size of 0.7 * 18 = 12.6. pointerOver splits the area in the same way, so the two
        // must change together.
        const int half = fitted.x / 2;
        m_downButton = new bcButton(parent, downId, wxString::FromUTF8("\xE2\x97\x84"), position,
                                    wxSize(half, fitted.y), kArrowStyle);
        m_upButton = new bcButton(parent, upId, wxString::FromUTF8("\xE2\x96\xBA"),
                                  wxPoint(position.x + half, position.y), wxSize(half, fitted.y), kArrowStyle);
        m_vertical = false;
        fontSize = 0.7 * fitted.y;
    }
    else
    {
        // Here the font follows the half height: 18 gives two arrows 9 high and a font size of 0.7
        // * 9 = 6.3.
        const int half = fitted.y / 2;
        m_upButton = new bcButton(parent, upId, wxString::FromUTF8("\xE2\x96\xB2"), position,
                                  wxSize(fitted.x, half), kArrowStyle);
        m_downButton = new bcButton(parent, downId, wxString::FromUTF8("\xE2\x96\xBC"),
                                    wxPoint(position.x, position.y + half), wxSize(fitted.x, half), kArrowStyle);
        m_vertical = true;
        fontSize = 0.7 * half;
    }
    for (bcButton* arrow : {m_upButton, m_downButton})
    {
        arrow->setPropertyDouble(BC_THEME_MARGIN, 0, false);
        arrow->setPropertyDouble(BC_THEME_FONT_SIZE, fontSize, true);
    }
    // Routed events carry the host's id, not the arrow's: each arrow gets its own handler.
    m_upButton->Bind(wxEVT_LEFT_DOWN, &bcSpinButton::OnUpArrowDown, this);
    m_downButton->Bind(wxEVT_LEFT_DOWN, &bcSpinButton::OnDownArrowDown, this);
    if (m_arrowKeys)
        for (bcButton* arrow : {m_upButton, m_downButton})
        {
            arrow->Bind(wxEVT_KEY_DOWN, &bcSpinButton::OnKeyDown, this);
            arrow->Bind(wxEVT_KEY_UP, &bcSpinButton::OnKeyUp, this);
        }
    return true;
}

bcSpinButton::~bcSpinButton()
{
    // Stopped before its handler is unbound, so that no new tick is raised for an object on its
    // way out.
    m_timer.Stop();
    Unbind(wxEVT_TIMER, &bcSpinButton::OnTimer, this, m_timer.GetId());
    // The arrows go after the pair on the canvas; one already gone is not touched.
    BitmapCanvasParentBase* canvas = getParent();
    if (!canvas)
        return;
    const auto& children = canvas->getChildren();
    const auto alive = [&children](bcButton* arrow)
    { return arrow && std::find(children.begin(), children.end(), arrow) != children.end(); };
    if (alive(m_upButton))
        m_upButton->Unbind(wxEVT_LEFT_DOWN, &bcSpinButton::OnUpArrowDown, this);
    if (alive(m_downButton))
        m_downButton->Unbind(wxEVT_LEFT_DOWN, &bcSpinButton::OnDownArrowDown, this);
    for (bcButton* arrow : {m_upButton, m_downButton})
        if (alive(arrow))
        {
            // Without wxSP_ARROW_KEYS these two were not bound; Unbind then finds nothing and
            // returns false.
            arrow->Unbind(wxEVT_KEY_DOWN, &bcSpinButton::OnKeyDown, this);
            arrow->Unbind(wxEVT_KEY_UP, &bcSpinButton::OnKeyUp, this);
        }
}

void bcSpinButton::Enable(bool enable)
{
    for (bcButton* arrow : {m_upButton, m_downButton})
        if (arrow)
            arrow->Enable(enable);
}

void bcSpinButton::SetValue(int value)
{
    m_value = value < m_min ? m_min : (value > m_max ? m_max : value);
}

void bcSpinButton::SetRange(int minimum, int maximum)
{
    m_min = minimum;
    m_max = maximum;
    // Passing the old value through SetValue limits it to the new ends: 80 becomes 50 when the
    // range turns into 0 to 50.
    SetValue(m_value);
}

void bcSpinButton::step(bool up)
{
    const int before = m_value;
    // In a range of 0 to 100, up from 100 gives 0 with wrapping and stays at 100 without; down
    // from 0 gives 100 or stays at 0. With equal ends even a wrap changes nothing.
    if (up)
        m_value = m_value + 1 > m_max ? (m_wrap ? m_min : m_max) : m_value + 1;
    else
        m_value = m_value - 1 < m_min ? (m_wrap ? m_max : m_min) : m_value - 1;
    // An end that holds the value is no step.
    if (m_value != before)
        postSpin(up);
}

void bcSpinButton::postSpin(bool up)
{
    const int id = static_cast<int>(getPropertyLong(PROP_ID, 0));
    // Both events carry the value after the step, because step has stored it by now. bcSpinCtrl
    // listens for the thumb track event and takes its number from there.
    wxSpinEvent track(wxEVT_SCROLL_THUMBTRACK, id);
    track.SetPosition(m_value);
    postEvent(track);
    wxSpinEvent line(up ? wxEVT_SCROLL_LINEUP : wxEVT_SCROLL_LINEDOWN, id);
    line.SetPosition(m_value);
    postEvent(line);
}

void bcSpinButton::startRepeat()
{
    // The first press finds the timer stopped and waits 300 ms; a press made by a tick finds it
    // running and restarts it at 40 ms. The long pause thus comes once per hold, as long as the
    // timer is stopped on release.
    m_timer.Start(m_timer.IsRunning() ? kRepeat : kFirstRepeat, wxTIMER_CONTINUOUS);
}

void bcSpinButton::press(bool up)
{
    step(up);
    // Queued events arrive by handler, not in time order: the release of a quick click can
    // have been handled before this press. Only a button still down repeats.
    if (!wxGetMouseState().LeftIsDown())
        return;
    (up ? m_upHeld : m_downHeld) = true;
    startRepeat();
}

void bcSpinButton::OnUpArrowDown(wxMouseEvent& event)
{
    onArrowDown(event, true);
}

void bcSpinButton::OnDownArrowDown(wxMouseEvent& event)
{
    onArrowDown(event, false);
}

void bcSpinButton::onArrowDown(wxMouseEvent& event, bool up)
{
    // Skipped so that the handlers after this one, the arrow's own among them, still get the
    // press.
    event.Skip();
    // A press made up by OnKeyDown ends here, since that method does the step itself.
    if (!m_upButton || !m_downButton || m_synthetic)
        return;
    press(up);
}

void bcSpinButton::OnButtonMouse(wxMouseEvent& event)
{
    event.Skip();
    if (!m_upButton || !m_downButton)
        return;
    // Only the left release has an effect; the other events in the table just pass through.
    if (event.GetEventType() == wxEVT_LEFT_UP)
    {
        m_timer.Stop();
        m_downHeld = m_upHeld = false;
    }
}

bool bcSpinButton::pointerOver(bool up) const
{
    wxWindow* host = getParentWindow();
    if (!host)
        return false;
    const wxRect own = getRect();
    // The pointer is made relative to the pair's corner, so the halves below start at 0. With an
    // odd height of 19 they cover rows 0 to 8 and 9 to 17, and row 18 belongs to neither arrow.
    const wxPoint p = host->ScreenToClient(wxGetMousePosition()) - own.GetPosition();
    const int w = own.width;
    const int h = own.height;
    wxRect area;
    if (m_vertical)
        area = up ? wxRect(0, 0, w, h / 2) : wxRect(0, h / 2, w, h / 2);
    else
        area = up ? wxRect(w / 2, 0, w / 2, h) : wxRect(0, 0, w / 2, h);
    return area.Contains(p);
}

void bcSpinButton::OnTimer(wxTimerEvent& /*event*/)
{
    repeatTick();
}

void bcSpinButton::repeatTick()
{
    if (!m_upButton || !m_downButton)
        return;
    // Released somewhere the pair never heard of it: the arrow is held no more.
    if (!wxGetMouseState().LeftIsDown())
    {
        m_timer.Stop();
        m_downHeld = m_upHeld = false;
        return;
    }
    // Over the other arrow nothing repeats; back over the held one it goes on.
    if (pointerOver(false))
    {
        if (m_downHeld)
            press(false);
    }
    else if (pointerOver(true) && m_upHeld)
        press(true);
}

void bcSpinButton::OnKeyDown(wxKeyEvent& event)
{
    event.Skip();
    if (!m_upButton || !m_downButton)
        return;
    // Stacked arrows answer to the up and down keys, side by side ones to right and left. Another
    // key returns before any state changes.
    const int code = event.GetKeyCode();
    bool up = false;
    if (code == (m_vertical ? WXK_UP : WXK_RIGHT))
        up = true;
    else if (code != (m_vertical ? WXK_DOWN : WXK_LEFT))
        return;
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    // ProcessEvent runs the handlers before it returns, so the flag covers just this made-up
    // press. Without it onArrowDown would step as well, and one key event would count twice.
    m_synthetic = true;
    (up ? m_upButton : m_downButton)->ProcessEvent(down);
    m_synthetic = false;
    m_keyPressed = true;
    step(up);
}

void bcSpinButton::OnKeyUp(wxKeyEvent& event)
{
    event.Skip();
    if (!m_keyPressed || !m_upButton || !m_downButton)
        return;
    // The key code is not looked at: the first key release after an arrow key ends the pressed
    // state. Both arrows get the made-up release, so there is no need to remember which one was
    // pressed.
    m_keyPressed = false;
    for (bcButton* arrow : {m_upButton, m_downButton})
    {
        wxMouseEvent up(wxEVT_LEFT_UP);
        arrow->ProcessEvent(up);
    }
}
