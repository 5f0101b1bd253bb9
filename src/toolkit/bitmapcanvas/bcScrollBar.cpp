/*
 * Draws a scroll bar as one image and turns mouse input into position changes and scroll events.
 * DrawWidget works out button size, track length and thumb rectangle as it paints, and the mouse
 * handlers test the pointer against these stored values, so they go by the layout last drawn.
 * OnMouse asks the arrows, the thumb and the track in turn. A press on an arrow or the track
 * starts the repeat timer, whose firings build a mouse event from the current pointer and send it
 * through OnMouse again. The pressed and paging flags tell a button held since a press on that
 * part from one pressed elsewhere.
 */
#include "toolkit/bitmapcanvas/bcScrollBar.h"

#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "toolkit/drawing/wxAgg2.h"
#include "toolkit/drawing/wxAggBrush.h"
#include "toolkit/drawing/wxAggPen.h"
#include "toolkit/drawing/wxHSLColor.h"
#include "foundation/geometry/RealPointArray.h"
#include "foundation/geometry/wxRealSize.h"

#include <wx/colour.h>
#include <wx/scrolbar.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

// Defined before the event table below, which takes the id when the program starts.
const int bcScrollBar::REPEAT_TIMER_ID = static_cast<int>(wxNewId());

// All mouse events share one handler, which sorts them by event type and pointer position. The
// timer entry matches by id, so the timer must be built with REPEAT_TIMER_ID.
wxBEGIN_EVENT_TABLE(bcScrollBar, BitmapCanvasWidgetBase)
    EVT_LEFT_DOWN(bcScrollBar::OnMouse)
    EVT_LEFT_UP(bcScrollBar::OnMouse)
    EVT_MIDDLE_DOWN(bcScrollBar::OnMouse)
    EVT_MIDDLE_UP(bcScrollBar::OnMouse)
    EVT_RIGHT_DOWN(bcScrollBar::OnMouse)
    EVT_RIGHT_UP(bcScrollBar::OnMouse)
    EVT_MOTION(bcScrollBar::OnMouse)
    EVT_LEFT_DCLICK(bcScrollBar::OnMouse)
    EVT_MIDDLE_DCLICK(bcScrollBar::OnMouse)
    EVT_RIGHT_DCLICK(bcScrollBar::OnMouse)
    EVT_LEAVE_WINDOW(bcScrollBar::OnMouse)
    EVT_ENTER_WINDOW(bcScrollBar::OnMouse)
    EVT_MOUSEWHEEL(bcScrollBar::OnMouse)
    EVT_TIMER(bcScrollBar::REPEAT_TIMER_ID, bcScrollBar::OnTimer)
wxEND_EVENT_TABLE()

namespace
{
// The arrow buttons' shade: the thumb colour with its lightness moved by delta and not held
// within 0..1. A grey wraps as a 16-bit channel would (-0.4 gives 154), which is the pressed
// look the bar has always had; the shared colour class clamps instead.
wxColour arrowShade(const wxColour& thumb, double delta)
{
    wxHSLColor hsl(thumb);
    hsl.m_l += delta;
    // Without saturation the three channels are equal and follow from the lightness alone. A black
    // thumb gives 0.4 * 255 = 102 for the unpressed button. The signed cast comes before the mask
    // so that a negative lightness keeps its low byte.
    if (std::fabs(hsl.m_s) < 0.00001)
    {
        const auto grey = static_cast<unsigned char>(static_cast<int16_t>(std::trunc(hsl.m_l * 255.0)) & 0xff);
        return wxColour(grey, grey, grey, thumb.Alpha());
    }
    return hsl.ToColour();
}

RealPointArray triangle(double x1, double y1, double x2, double y2, double x3, double y3)
{
    RealPointArray points;
    points.Add(wxRealPoint(x1, y1));
    points.Add(wxRealPoint(x2, y2));
    points.Add(wxRealPoint(x3, y3));
    return points;
}

// The context keeps its brush and pen from one shape to the next, so DrawWidget calls this or
// setSolid before each change of look.
void setOutlinedGradient(wxAgg2& context, const wxColour& first, const wxColour& second)
{
    wxAggBrush* brush = context.getBrush();
    brush->setStyle(wxAggBrush::STYLE_GRADIENT);
    brush->setColour(first);
    brush->setColour2(second);
    brush->setGradientAngle(90.0);
    wxAggPen* pen = context.getPen();
    pen->setColour(wxColour(255, 255, 255, 255));
    pen->setWidth(1.0);
}

// The pen takes the fill's colour, so no separate outline shows. Its width is left alone and stays
// at the 1.0 set for the first button.
void setSolid(wxAgg2& context, const wxColour& colour)
{
    context.getBrush()->setStyle(wxAggBrush::STYLE_SOLID);
    context.getBrush()->setColour(colour);
    context.getPen()->setColour(colour);
}
}

// The thumb rectangle starts empty and outside the bar. The timer names this bar as its owner,
// which brings its events to the table above.
bcScrollBar::bcScrollBar(BitmapCanvasParentBase* parent, int id, const wxPoint& position, const wxSize& size,
                         long style)
    : m_repeatTimer(this, REPEAT_TIMER_ID), m_thumbRect(-1.0, -1.0, 0.0, 0.0, -1.0)
{
    Create(parent, id, position, size, style);
}

// Only a style equal to wxSB_VERTICAL makes a vertical bar; every other value gives a horizontal
// one. The state is set before DrawWidget because drawing reads the range, page, position and
// pressed flags.
void bcScrollBar::Create(BitmapCanvasParentBase* parent, int id, const wxPoint& position, const wxSize& size,
                         long style)
{
    init(parent, id, position, size, -1, 0);
    m_orientation = style == wxSB_VERTICAL ? wxVERTICAL : wxHORIZONTAL;
    m_range = 10;
    m_pageSize = 1;
    m_position = 0;
    m_firstArrowPressed = false;
    m_secondArrowPressed = false;
    m_paging = false;
    m_dragging = false;
    m_pageDirection = 0;
    DrawWidget();
}

// The page size plays no part: with range 10 and page 4 the last position is still 9, not 6.
int bcScrollBar::lastPosition() const
{
    return std::max(0, m_range - 1);
}

// Passes the present range and page on, so the position is held within the range there. No scroll
// event is posted.
void bcScrollBar::SetThumbPosition(int position)
{
    SetScrollbar(position, m_thumbSize, m_range, m_pageSize);
}

void bcScrollBar::SetScrollbar(int position, int thumbSize, int range, int pageSize)
{
    (void)thumbSize;
    // The range must be stored before the position, since lastPosition reads it. With a new range
    // of 5 a position of 8 becomes 4. lastPosition is never negative, which std::clamp needs for
    // its bounds.
    m_range = std::max(0, range);
    m_pageSize = std::max(0, pageSize);
    m_position = std::clamp(position, 0, lastPosition());
    refresh(true);
}

// Gives the thumb's ends along the track, counted from the track's start, and stores its length in
// m_thumbSize. The thumb is centred on the position's share of the track: with a track of 200,
// range 10, page 1 and position 5 the length is 20 and the ends are 90 and 110.
void bcScrollBar::computeThumb(double& start, double& end)
{
    start = end = 0.0;
    // An empty range or page has no thumb, and a bar too short for its buttons no track.
    if (m_range <= 0 || m_pageSize <= 0 || m_trackLength <= 0.0)
    {
        m_thumbSize = 0;
        return;
    }
    const double L = m_trackLength;
    int length = static_cast<int>(L / (static_cast<double>(m_range) / m_pageSize));
    // A small page in a large range would leave a thumb too short to grab, so 6 pixels is the
    // least.
    if (length <= 5)
        length = 6;
    m_thumbSize = length;
    start = (static_cast<double>(m_position) / m_range) * L - (length / 2);
    end = start + length;
    // Near either end the centred thumb would stick out, so it is moved back at full length. With
    // a track of 200 and length 20, position 0 gives -10 to 10, which becomes 0 to 20.
    if (start < 0.0)
    {
        start = 0.0;
        end = length;
    }
    if (end >= L)
    {
        end = L;
        start = L - length;
    }
}

// Besides painting, this stores the button size and track length that computeThumb and the hit
// tests need. It must therefore run after a change of size before the mouse handling fits the new
// layout.
void bcScrollBar::DrawWidget()
{
    const wxRealSize size = getSize();
    const double w = size.width;
    const double h = size.height;
    wxAgg2 context(static_cast<int>(std::floor(w)), static_cast<int>(std::floor(h)), wxColour(0, 0, 0, 0));
    if (!context.isValid())
        return;

    wxColour track = getPropertyColour(PROP_TRACK_COLOUR, wxColour(148, 148, 148, 255));
    wxColour thumb = getPropertyColour(PROP_THUMB_COLOUR, wxColour(0, 0, 0, 255));
    wxColour arrow = getPropertyColour(PROP_ARROW_COLOUR, wxColour(224, 224, 224, 255));
    // A disabled bar shows fixed greys, whatever colours its properties hold.
    if (!IsEnabled())
    {
        track = wxColour(190, 190, 190, 255);
        thumb = wxColour(210, 210, 210, 255);
        arrow = wxColour(190, 190, 190, 255);
    }

    const bool horizontal = m_orientation == wxHORIZONTAL;
    // The buttons are squares on the bar's shorter side. A horizontal bar of 200 by 20 has buttons
    // of 20 and a track of 160; one of 30 by 20 gets a track of -10, which means neither track nor
    // thumb.
    const double t = w <= h ? w : h;
    m_buttonSize = t;
    m_trackLength = horizontal ? w - 2.0 * t : h - 2.0 * t;
    const double L = m_trackLength;

    const auto drawButton = [&](double x, double y, bool pressed)
    {
        // A pressed button gets the darkened shade and also swaps the gradient's two colours, so
        // that it looks sunk in.
        const wxColour shade = arrowShade(thumb, pressed ? -0.4 : 0.4);
        if (pressed)
            setOutlinedGradient(context, shade, thumb);
        else
            setOutlinedGradient(context, thumb, shade);
        context.drawRoundedRect(x, y, t, t, 2.0);
    };

    // The first button sits at the origin in both orientations; only its triangle turns, pointing
    // left or up.
    drawButton(0.0, 0.0, m_firstArrowPressed);
    setSolid(context, arrow);
    if (horizontal)
        context.drawPoints(triangle(0.33 * t, 0.5 * t, 0.66 * t, 0.33 * t, 0.66 * t, 0.66 * t), false);
    else
        context.drawPoints(triangle(0.5 * t, 0.33 * t, 0.33 * t, 0.66 * t, 0.66 * t, 0.66 * t), false);

    setSolid(context, track);
    if (L > 0.0)
    {
        if (horizontal)
            context.drawRoundedRect(t, 0.0, L, t, 2.0);
        else
            context.drawRoundedRect(0.0, t, t, L, 2.0);
    }

    if (horizontal)
        drawButton(w - t, 0.0, m_secondArrowPressed);
    else
        drawButton(0.0, h - t, m_secondArrowPressed);
    setSolid(context, arrow);
    if (horizontal)
        context.drawPoints(triangle(w - 0.33 * t, 0.5 * t, w - 0.66 * t, 0.33 * t, w - 0.66 * t, 0.66 * t), false);
    else
        context.drawPoints(triangle(0.5 * t, h - 0.33 * t, 0.33 * t, h - 0.66 * t, 0.66 * t, h - 0.66 * t), false);

    // The thumb comes after the track so that it lies on top of it.
    drawThumb(context, t, thumb, arrow);

    cacheImage(context);
}

// The thumb with its grip, t pixels across; none while the bar has nothing to scroll.
void bcScrollBar::drawThumb(wxAgg2& context, double t, const wxColour& thumb, const wxColour& arrow)
{
    const bool horizontal = m_orientation == wxHORIZONTAL;
    double s = 0.0;
    double e = 0.0;
    computeThumb(s, e);
    // m_thumbSize is fresh here because computeThumb has just set it. The rectangle stored below
    // is in the bar's coordinates, hence the added button size t: a start of 90 with buttons of 20
    // lies at 110.
    if (m_thumbSize > 0)
    {
        context.getBrush()->setStyle(wxAggBrush::STYLE_SOLID);
        context.getBrush()->setColour(thumb);
        context.getPen()->setColour(arrow);
        context.getPen()->setWidth(1.0);
        if (horizontal)
            m_thumbRect.Set(t + s, 0.0, e - s, t);
        else
            m_thumbRect.Set(0.0, t + s, t, e - s);
        context.drawRoundedRect(m_thumbRect, 2.0);

        // The middle of the thumb; the two grip lines run across the bar, 1.3 to either side of
        // it.
        const double c = (t + s) + m_thumbSize * 0.5;
        context.getPen()->setColour(arrow);
        context.getPen()->setWidth(0.8);
        if (horizontal)
        {
            context.drawLine(c - 1.3, 0.33 * t, c - 1.3, 0.66 * t);
            context.drawLine(c + 1.3, 0.33 * t, c + 1.3, 0.66 * t);
        }
        else
        {
            context.drawLine(0.33 * t, c - 1.3, 0.66 * t, c - 1.3);
            context.drawLine(0.33 * t, c + 1.3, 0.66 * t, c + 1.3);
        }
    }
    else
        m_thumbRect.Set(-1.0, -1.0, 0.0, 0.0);
}

// The event carries the bar's own id, but the host window as its event object.
void bcScrollBar::post(wxEventType type, int position)
{
    wxScrollEvent event(type, getId(), position, m_orientation);
    event.SetEventObject(getParentWindow());
    postEvent(event);
}

// The first repeat waits 300 ms, so that a short click makes one step. The timer is already
// running when its own firing comes back here, and from then on the steps follow at 40 ms.
void bcScrollBar::restartArrowRepeat()
{
    startRepeat(isRepeatRunning() ? ARROW_REPEAT_MS : FIRST_REPEAT_MS);
}

namespace
{
// A press now, or the button still held over a part that was already pressed.
bool pressedOrHeld(const wxMouseEvent& event, bool mark)
{
    // The mark keeps a button that was pressed elsewhere and moved here from setting this part
    // off. The repeat timer's event is not a press, so it counts through the second half.
    return event.GetEventType() == wxEVT_LEFT_DOWN || (mark && event.LeftIsDown());
}
}

void bcScrollBar::OnMouse(wxMouseEvent& event)
{
    if (!IsEnabled())
    {
        event.Skip();
        return;
    }
    dropUnseenRelease(event);

    // A release anywhere ends paging: the next press in the track decides its direction anew.
    if (event.GetEventType() == wxEVT_LEFT_UP && m_paging)
    {
        m_paging = false;
        m_pageDirection = 0;
        stopRepeat();
    }

    // The first part that answers true ends the search. The thumb must be asked before the track,
    // since it lies within it. A part that answers false may still have done work, such as an
    // arrow that stops its repeat once the pointer has left it.
    if (mouseOnFirstArrow(event) || mouseOnSecondArrow(event) || mouseOnThumb(event) || mouseOnTrack(event))
        return;

    // The pointer is on no part of the bar. Paging ends for good here: coming back with the button
    // still held does not resume it.
    if (m_paging && isRepeatRunning())
    {
        stopRepeat();
        m_paging = false;
    }
    m_pageDirection = 0;
    event.Skip();
}

void bcScrollBar::dropUnseenRelease(const wxMouseEvent& event)
{
    // A motion without the button means the press was released where we could not see it
    // (outside the bar): nothing may stay pressed or grabbed.
    if (event.GetEventType() == wxEVT_MOTION && !event.LeftIsDown() &&
        (m_firstArrowPressed || m_secondArrowPressed || m_dragging || m_paging))
    {
        // Only the arrows look different while pressed, so the end of a drag or of paging needs no
        // redraw. This must be read before the flags are cleared.
        const bool redraw = m_firstArrowPressed || m_secondArrowPressed;
        m_firstArrowPressed = m_secondArrowPressed = m_dragging = m_paging = false;
        m_pageDirection = 0;
        stopRepeat();
        if (redraw)
            refresh(true);
    }
}

bool bcScrollBar::mouseOnFirstArrow(wxMouseEvent& event)
{
    const double t = m_buttonSize;
    return mouseOnArrow(event, wxRealRect(0.0, 0.0, t, t), m_firstArrowPressed, -1);
}

bool bcScrollBar::mouseOnSecondArrow(wxMouseEvent& event)
{
    const double t = m_buttonSize;
    const double L = m_trackLength;
    // The second button starts where the track ends: with buttons of 20 and a track of 160 at 180,
    // which is where DrawWidget paints it.
    const wxRealRect second =
        m_orientation == wxHORIZONTAL ? wxRealRect(t + L, 0.0, t, t) : wxRealRect(0.0, t + L, t, t);
    return mouseOnArrow(event, second, m_secondArrowPressed, 1);
}

// Handles either arrow; pressed refers to that arrow's own flag. The result is true whenever the
// pointer is on the arrow, even if nothing changed.
bool bcScrollBar::mouseOnArrow(wxMouseEvent& event, const wxRealRect& arrow, bool& pressed, int step)
{
    const bool leftUp = event.GetEventType() == wxEVT_LEFT_UP;
    if (arrow.Contains(event.GetX(), event.GetY()))
    {
        if (pressedOrHeld(event, pressed))
        {
            pressed = true;
            const bool up = step < 0;
            const int end = up ? 0 : lastPosition();
            const int position = m_position + step;
            // A step past the end changes nothing and posts nothing. With range 10, position 8
            // steps to 9 and posts wxEVT_SCROLL_BOTTOM; the next step would be 10, so the bar
            // stays at 9 in silence while the button is held.
            if (up ? position < end : position > end)
                m_position = end;
            else
            {
                m_position = position;
                refresh(true);
                if (up)
                    post(position == end ? wxEVT_SCROLL_TOP : wxEVT_SCROLL_LINEUP, position);
                else
                    post(position == end ? wxEVT_SCROLL_BOTTOM : wxEVT_SCROLL_LINEDOWN, position);
            }
            event.Skip();
            restartArrowRepeat();
        }
        else if (leftUp)
        {
            stopRepeat();
            pressed = false;
            refresh(true);
        }
        return true;
    }
    // When the pointer leaves with the button held, the repeat pauses but the flag stays. Coming
    // back resumes the steps, with the longer first delay again.
    if (pressed)
    {
        if (isRepeatRunning())
            stopRepeat();
        // Released elsewhere the arrow must not stay drawn pressed.
        if (leftUp)
        {
            pressed = false;
            refresh(true);
        }
    }
    return false;
}

// A press on the thumb only starts the drag. While the pointer stays on the thumb the position
// does not change; it follows the pointer once that has left the thumb's rectangle.
bool bcScrollBar::mouseOnThumb(const wxMouseEvent& event)
{
    const wxEventType type = event.GetEventType();
    const bool leftUp = type == wxEVT_LEFT_UP;
    if (m_thumbSize > 0 && m_thumbRect.Contains(event.GetX(), event.GetY()))
    {
        if (type == wxEVT_LEFT_DOWN && !m_dragging)
            m_dragging = true;
        else if (leftUp)
        {
            m_dragging = false;
            post(wxEVT_SCROLL_THUMBRELEASE, m_position);
        }
        // This also halts paging: when the thumb has reached the pointer, the timer's events end
        // here and step no further.
        return true;
    }

    if (m_dragging)
    {
        if (type == wxEVT_MOTION && event.ButtonIsDown(wxMOUSE_BTN_ANY))
        {
            const double t = m_buttonSize;
            const double L = m_trackLength;
            const double p = m_orientation == wxHORIZONTAL ? event.GetX() : event.GetY();
            // Maps the pointer's place on the track to a position. With buttons of 20, a track of
            // 160 and range 10, a pointer at 100 gives 10 * 80 / 160 = 5. At 180 it gives 10,
            // which the clamp below brings to 9, and before the track it gives 0.
            const int position = L > 0.0 ? static_cast<int>(m_range * ((p - t) / L)) : 0;
            m_position = std::clamp(position, 0, lastPosition());
            post(wxEVT_SCROLL_THUMBTRACK, m_position);
            refresh(true);
            return true;
        }
        // A drag that ends beyond the track's end still ends.
        if (leftUp)
        {
            m_dragging = false;
            post(wxEVT_SCROLL_THUMBRELEASE, m_position);
        }
    }
    return false;
}

// Pages towards the pointer and answers true for any event on the track, whether or not it makes a
// step.
bool bcScrollBar::mouseOnTrack(const wxMouseEvent& event)
{
    const double x = event.GetX();
    const double y = event.GetY();
    const double t = m_buttonSize;
    const double L = m_trackLength;
    const bool horizontal = m_orientation == wxHORIZONTAL;
    const double p = horizontal ? x : y;
    const wxRealRect track = horizontal ? wxRealRect(t, 0.0, L, t) : wxRealRect(0.0, t, t, L);
    if (!(L > 0.0 && track.Contains(x, y)))
        return false;

    if (!pressedOrHeld(event, m_paging))
    {
        stopRepeat();
        m_pageDirection = 0;
        return true;
    }
    const double thumbStart = horizontal ? m_thumbRect.x : m_thumbRect.y;
    const double thumbLength = horizontal ? m_thumbRect.width : m_thumbRect.height;
    // The direction, 2 for back and 1 for forward, is chosen at the press and kept while the
    // button is held. Otherwise the thumb would turn round and swing to and fro once it had passed
    // the pointer. Without a thumb the rectangle starts at -1, so the press counts as forward.
    if (m_pageDirection == 0)
        m_pageDirection = p < thumbStart ? 2 : 1;
    int position = m_position;
    if (m_pageDirection == 2)
    {
        // The thumb now lies wholly before the pointer, so paging back has gone far enough. The
        // timer runs on, but makes no step while this holds.
        if (p > thumbStart + thumbLength)
            return true;
        position = std::max(0, m_position - m_pageSize);
    }
    else
    {
        if (thumbStart > p)
            return true;
        position = m_position + m_pageSize;
        // With range 10 and page 4, position 7 would go to 11 and is held at 9.
        if (position >= m_range)
            position = lastPosition();
    }
    m_paging = true;
    // As with the arrows, the first repeat waits longer; a timer already running means this step
    // is itself a repeat.
    if (isRepeatRunning())
    {
        stopRepeat();
        startRepeat(PAGE_REPEAT_MS);
    }
    else
        startRepeat(FIRST_REPEAT_MS);
    m_position = position;
    // A step that lands on either end is reported as top or bottom instead of as a page step.
    if (m_pageDirection == 1)
        post(position == lastPosition() ? wxEVT_SCROLL_BOTTOM : wxEVT_SCROLL_PAGEDOWN, position);
    else
        post(position == 0 ? wxEVT_SCROLL_TOP : wxEVT_SCROLL_PAGEUP, position);
    refresh(true);
    return true;
}

void bcScrollBar::OnTimer(wxTimerEvent&)
{
    repeatStep();
}

void bcScrollBar::repeatStep()
{
    wxWindow* host = getParentWindow();
    if (!host)
        return;
    // A timer event carries no mouse data, so the pointer and its buttons are asked for here.
    const wxMouseState state = pointerState();
    if (!state.LeftIsDown())
    {
        // The release went elsewhere (outside the host): the repeat ends with the button.
        stopRepeat();
        const bool marked = m_firstArrowPressed || m_secondArrowPressed;
        m_firstArrowPressed = false;
        m_secondArrowPressed = false;
        m_paging = false;
        m_pageDirection = 0;
        if (marked)
            refresh(true);
        return;
    }
    // The host maps the screen point itself: frame borders differ between window managers.
    const wxPoint client = host->ScreenToClient(state.GetPosition());
    const wxRealPoint own = getPosition();
    // The empty event type is neither press, release nor motion, so OnMouse can take it only as a
    // button held. That is why the left button must be set. The position is made relative to the
    // bar: a client point of 130, 45 with the bar at 100, 40 becomes 30, 5.
    wxMouseEvent event(wxEVT_NULL);
    event.SetLeftDown(true);
    event.SetPosition(wxPoint(client.x - static_cast<int>(own.x), client.y - static_cast<int>(own.y)));
    OnMouse(event);
}

void bcScrollBar::startRepeat(int ms)
{
    // Continuous, so the timer keeps firing even when a step does nothing, as while the pointer
    // rests on the thumb. Starting a running timer begins its interval anew.
    m_repeatTimer.Start(ms, wxTIMER_CONTINUOUS);
}

void bcScrollBar::stopRepeat()
{
    if (m_repeatTimer.IsRunning())
        m_repeatTimer.Stop();
}

bool bcScrollBar::isRepeatRunning() const
{
    return m_repeatTimer.IsRunning();
}

wxMouseState bcScrollBar::pointerState() const
{
    return wxGetMouseState();
}
