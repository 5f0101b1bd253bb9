/*
 * Shows a value as a pointer on a round dial and lets keys and mouse drags change it. Input is
 * turned into a value within the range and handed to store, which repaints on a change. The
 * setters that alter the look drop the cached bitmaps, and the next OnPaint builds them again
 * through createBitmaps. Halo, grip ring and pointer are drawn at each paint, because they depend
 * on focus, value or capture. Ticks, labels and snapping rely on steps that divide the range
 * evenly, which normaliseTicks establishes.
 */
#include "toolkit/bitmapcanvas/bcKnobControl.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "toolkit/drawing/wxAgg2.h"
#include "toolkit/drawing/wxAggBrush.h"
#include "toolkit/drawing/wxAggPen.h"
#include "foundation/geometry/wxRealRect.h"

#include <wx/brush.h>
#include <wx/colour.h>
#include <wx/dcbuffer.h>
#include <wx/settings.h>
#include <wx/validate.h>
#include <wx/window.h>

#include <algorithm>
#include <cmath>

wxBEGIN_EVENT_TABLE(bcKnobControl, wxControl)
    EVT_PAINT(bcKnobControl::OnPaint)
    EVT_SET_FOCUS(bcKnobControl::OnFocus)
    EVT_KILL_FOCUS(bcKnobControl::OnFocus)
    EVT_KEY_DOWN(bcKnobControl::OnKeyDown)
    EVT_LEFT_DOWN(bcKnobControl::OnLeftDown)
    EVT_LEFT_UP(bcKnobControl::OnLeftUp)
    EVT_MOTION(bcKnobControl::OnMotion)
    EVT_SIZE(bcKnobControl::OnSize)
    EVT_MOUSE_CAPTURE_LOST(bcKnobControl::OnCaptureLost)
wxEND_EVENT_TABLE()

namespace
{
double radians(double degrees)
{
    return degrees * M_PI / 180.0;
}

// The point at angle a and radius r about (cx, cy), y growing downwards on the screen.
wxRealPoint onCircle(double cx, double cy, double r, double a)
{
    // The sine is subtracted because y grows downwards: angle 90 gives (cx, cy - r), the top of
    // the dial.
    return wxRealPoint(cx + r * std::cos(radians(a)), cy - r * std::sin(radians(a)));
}

// Quotients of steps that divide the range come out a hair below the whole number.
int wholeCount(double quotient)
{
    // In doubles 0.3 / 0.1 is slightly less than 3; without the small addition the floor would
    // give 2 steps instead of 3.
    return static_cast<int>(std::floor(quotient + 1e-9));
}

// Forces the brush back to solid, which matters after a gradient or after drawGripRing has made it
// transparent. Pen width and pen style stay as they were.
void setColours(wxAgg2& context, const wxColour& pen, const wxColour& brush)
{
    context.getPen()->setColour(pen);
    context.getBrush()->setStyle(wxAggBrush::STYLE_SOLID);
    context.getBrush()->setColour(brush);
}
}

bcKnobControl::bcKnobControl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
{
    Create(parent, id, pos, size, 0, wxDefaultValidator, wxControlNameStr);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // Fills in the tick counts for the default settings: range 100 with steps 20 and 10 gives 4
    // inner major ticks and 1 minor tick between neighbours.
    normaliseTicks();
}

bcKnobControl::~bcKnobControl()
{
    dropBitmaps();
}

// The control owns both bitmaps. The null pointers tell OnPaint to render again and make a second
// call harmless.
void bcKnobControl::dropBitmaps()
{
    delete m_scaleBitmap;
    m_scaleBitmap = nullptr;
    delete m_pointerBitmap;
    m_pointerBitmap = nullptr;
}

// Does no limiting of its own, so callers must pass a value already within the range. The cached
// bitmaps survive, since neither contains the pointer's position.
void bcKnobControl::store(double value)
{
    if (value == m_value)
        return;
    m_value = value;
    Refresh(false);
}

void bcKnobControl::SetValue(double value)
{
    // Limits the value but does not snap it, even when snapping is on.
    store(std::clamp(value, m_min, m_max));
}

bool bcKnobControl::setRange(double minimum, double maximum)
{
    // Written as a negation so that NaN, which fails every comparison, is refused as well.
    if (!(minimum < maximum))
    {
        Logger::logMessage(0, "%s in line:%d range %g to %g refused: the minimum must be below the maximum",
                           __PRETTY_FUNCTION__, __LINE__, minimum, maximum);
        return false;
    }
    // Steps wider than the new range shrink to it rather than block the change.
    if (m_majorStep > maximum - minimum)
        m_majorStep = maximum - minimum;
    m_min = minimum;
    m_max = maximum;
    // Reads m_min and m_max, so it has to follow their assignment. Going from 0..100 to 0..10 with
    // the default steps leaves both steps at 10 and no inner ticks.
    normaliseTicks();
    m_value = std::clamp(m_value, m_min, m_max);
    dropBitmaps();
    Refresh(false);
    return true;
}

bool bcKnobControl::setSteps(double minorStep, double majorStep)
{
    if (!(minorStep >= 0.0) || !(majorStep >= 0.0) || majorStep > m_max - m_min)
    {
        Logger::logMessage(0, "%s in line:%d steps %g and %g refused for the range %g to %g", __PRETTY_FUNCTION__,
                           __LINE__, minorStep, majorStep, m_min, m_max);
        return false;
    }
    // These are only the requested steps; normaliseTicks may widen them, and the getters then
    // return the widened ones.
    m_minorStep = minorStep;
    m_majorStep = majorStep;
    normaliseTicks();
    dropBitmaps();
    Refresh(false);
    return true;
}

bool bcKnobControl::setKeyStep(double step)
{
    if (!(step > 0.0))
        return false;
    m_keyStep = step;
    return true;
}

// The angles are taken as given. getSweep uses their absolute difference, so the scale finishes at
// the end angle when that is the larger of the two and less than a full turn away.
void bcKnobControl::setAngles(double startAngle, double endAngle)
{
    m_startAngle = startAngle;
    m_endAngle = endAngle;
    dropBitmaps();
    Refresh(false);
}

void bcKnobControl::setClockwise(bool clockwise)
{
    m_clockwise = clockwise;
    dropBitmaps();
    Refresh(false);
}

void bcKnobControl::setKnobStyle(int style)
{
    m_knobStyle = style;
    // The shaded bodies of styles 2 and 3 are part of the scale bitmap and the dot's colours
    // depend on the style, so both bitmaps are out of date.
    dropBitmaps();
    Refresh(false);
}

void bcKnobControl::setPointerStyle(int style)
{
    m_pointerStyle = style;
    dropBitmaps();
    Refresh(false);
}

void bcKnobControl::setRingStyle(int style)
{
    m_ringStyle = style;
    dropBitmaps();
    Refresh(false);
}

void bcKnobControl::setShowNumbers(bool show)
{
    m_showNumbers = show;
    // Numbers also change the body's radius and move the ticks inwards, not just the labels.
    dropBitmaps();
    Refresh(false);
}

void bcKnobControl::setSnap(bool snap)
{
    // The present value stays where it is; snapping first applies to the next key step, addValue
    // or end of a drag.
    m_snap = snap;
}

// Relies on a range above 0, which setRange guarantees. Steps are widened, never narrowed, until
// they fit a whole number of times: for range 100 with steps 30 and 7, the major step becomes 100
// / 3 = 33.3 and the minor one 33.3 / 4 = 8.33, giving 3 minor ticks between majors. Running it
// again changes nothing of substance, so callers may repeat it freely.
void bcKnobControl::normaliseTicks()
{
    const double range = m_max - m_min;
    if (m_majorStep == 0.0)
        m_majorStep = range;
    m_majorStep = range / std::max(1, wholeCount(range / m_majorStep));
    if (m_minorStep == 0.0 || m_minorStep > m_majorStep)
        m_minorStep = m_majorStep;
    const int n = std::max(1, wholeCount(m_majorStep / m_minorStep));
    m_minorCount = n - 1;
    m_minorStep = m_majorStep / n;
    // Counts only the major ticks between the two ends; drawScale adds the ends back.
    m_majorCount = wholeCount(range / m_majorStep) - 1;
}

double bcKnobControl::getSweep() const
{
    const double sweep = std::fabs(m_endAngle - m_startAngle);
    // With the default angles 225 and 315 the clockwise way round is 360 - 90 = 270 degrees.
    return m_clockwise ? 360.0 - sweep : sweep;
}

double bcKnobControl::angleForValue(double value) const
{
    // By default the value 50 turns half of 270 degrees, and 225 - 135 = 90 points straight up.
    const double turn = getSweep() * (value - m_min) / (m_max - m_min);
    return m_clockwise ? m_startAngle - turn : m_startAngle + turn;
}

double bcKnobControl::getRadius() const
{
    const wxSize size = GetSize();
    return std::min(size.GetWidth(), size.GetHeight()) / 2.0;
}

double bcKnobControl::getBodyRadius() const
{
    // The body ends where the ticks begin: drawScale uses the same 0.65 and 0.9 as their inner
    // ends.
    return (m_showNumbers ? 0.65 : 0.9) * getRadius();
}

std::vector<wxString> bcKnobControl::scaleLabels()
{
    normaliseTicks();
    std::vector<wxString> labels;
    // Allows for rounding in k * m_majorStep, which could otherwise put the last multiple just
    // above the maximum and lose its label. The defaults give six labels, 0 to 100.
    const double slack = 1e-9 * (m_max - m_min);
    for (int k = 0;; ++k)
    {
        const double v = m_min + k * m_majorStep;
        if (v > m_max + slack)
            break;
        labels.push_back(wxString::Format("%.0f", v));
    }
    return labels;
}

double bcKnobControl::angleAt(int x, int y) const
{
    const double R = getRadius();
    const double dx = R - x;
    const double dy = R - y;
    if (dx * dx + dy * dy > R * R || (dx == 0.0 && dy == 0.0))
        return 0.0;
    // Works out the angle within a quarter turn first; the side of the centre then picks the
    // quarter. For R = 50 the point (85, 15) gives 45 and (85, 85) gives 360 - 45 = 315. A dx of 0
    // is set apart to avoid dividing by it.
    const double phi = dx == 0.0 ? 90.0 : std::atan(std::fabs(dy / dx)) * 180.0 / M_PI;
    if (x > R)
        return y > R ? 360.0 - phi : phi;
    return y > R ? 180.0 + phi : 180.0 - phi;
}

double bcKnobControl::snapped(double value) const
{
    // Steps are counted from the minimum, not from 0: with minimum 5 and step 10, the value 27
    // becomes 25.
    const double n = std::round((value - m_min) / m_minorStep);
    return std::clamp(m_min + m_minorStep * n, m_min, m_max);
}

void bcKnobControl::addValue(double delta)
{
    // With snapping on and a step of 10, adding 4 to 50 comes back to 50, so nothing changes and
    // nothing is repainted.
    double value = std::clamp(m_value + delta, m_min, m_max);
    if (m_snap)
        value = snapped(value);
    store(value);
}

void bcKnobControl::OnSize(wxSizeEvent&)
{
    dropBitmaps();
    Refresh(false);
}

void bcKnobControl::OnFocus(wxFocusEvent&)
{
    // The halo in OnPaint depends on the focus, so gaining and losing it both need a repaint.
    Refresh(false);
}

void bcKnobControl::OnKeyDown(wxKeyEvent& event)
{
    // Applies to the arrow keys only; the page keys move by the minor step whether or not snapping
    // is on.
    const double step = m_snap ? m_minorStep : m_keyStep;
    double value = m_value;
    switch (event.GetKeyCode())
    {
    case WXK_LEFT:
    case WXK_DOWN:
        value = m_value - step <= m_min ? m_min : m_value - step;
        break;
    case WXK_RIGHT:
    case WXK_UP:
        value = m_value + step >= m_max ? m_max : m_value + step;
        break;
    case WXK_PAGEUP:
        value = m_value + m_minorStep >= m_max ? m_max : m_value + m_minorStep;
        break;
    case WXK_PAGEDOWN:
        value = m_value - m_minorStep <= m_min ? m_min : m_value - m_minorStep;
        break;
    default:
        // Passes on keys the knob has no use for, so that others can handle them.
        event.Skip();
        return;
    }
    // Also brings a value that was off the steps back onto them: 47 plus a step of 10 is 57, which
    // becomes 60.
    if (m_snap)
        value = snapped(value);
    store(value);
}

void bcKnobControl::OnLeftDown(wxMouseEvent& event)
{
    // A press only notes the angle and the value does not jump to it; OnMotion then works with
    // differences. An angle of 0 means there is nothing to grab, so no drag starts.
    m_lastAngle = angleAt(event.GetX(), event.GetY());
    SetFocus();
    if (m_lastAngle != 0.0)
    {
        m_dragging = true;
        // Held so that a drag leaving the window still ends with its release.
        if (!HasCapture())
            CaptureMouse();
    }
    Refresh(false);
}

void bcKnobControl::OnLeftUp(wxMouseEvent&)
{
    m_dragging = false;
    if (HasCapture())
    {
        // Released before the repaint, because OnPaint draws the body as pressed for as long as
        // the capture is held.
        ReleaseMouse();
        // The value moves freely during the drag and is snapped once at its end. Snapping at each
        // motion would swallow movements of less than half a step.
        if (m_snap)
            m_value = snapped(m_value);
    }
    Refresh(false);
}

void bcKnobControl::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    // The capture is already gone when this event arrives, so there is nothing to release.
    m_dragging = false;
    Refresh(false);
}

void bcKnobControl::OnMotion(wxMouseEvent& event)
{
    if (!m_dragging)
    {
        event.Skip();
        return;
    }
    const double a = angleAt(event.GetX(), event.GetY());
    if (a == 0.0)
    {
        // Forgets the last angle when the mouse leaves the dial or hits its centre. The next
        // usable point only sets a new starting angle, so the value does not jump on return.
        m_lastAngle = 0.0;
        event.Skip();
        return;
    }
    if (m_lastAngle == 0.0)
    {
        m_lastAngle = a;
        event.Skip();
        return;
    }
    // On a clockwise scale the angle falls as the value rises, hence the swapped order.
    double delta = m_clockwise ? m_lastAngle - a : a - m_lastAngle;
    // A difference above half a turn means that the mouse crossed the 0 direction. Clockwise from
    // 10 to 350 gives -340, which becomes +20.
    if (std::fabs(delta) > 180.0)
        delta = -(delta > 0.0 ? 1.0 : -1.0) * (360.0 - std::fabs(delta));
    // Turns degrees into value units: with a sweep of 270 and a range of 100, 27 degrees are worth
    // 10.
    const double value = std::clamp(m_value + delta * (m_max - m_min) / getSweep(), m_min, m_max);
    // Updated even when the value is held at an end, so turning back takes effect at once.
    m_lastAngle = a;
    store(value);
}

void bcKnobControl::drawGripRing(wxAgg2& context, double startAngle, double radius, double width, int segments,
                                 const wxColour& colour)
{
    const double R = getRadius();
    const double s = 360.0 / segments;
    const wxColour grey(128, 128, 128);
    // Keeps the arcs from being filled. The brush is left this way, so later filled shapes must
    // set its style again.
    context.getBrush()->setStyle(wxAggBrush::STYLE_TRANSPARENT);
    for (int k = 0; k <= segments; ++k)
    {
        const double a = startAngle + k * s;
        // Counter-clockwise on the screen is a negative sweep in the context's angles.
        context.getPen()->setColour(colour);
        context.getPen()->setWidth(width);
        // Places the wide stroke so that its outer edge lies one pixel inside the radius: radius
        // 65 and width 3.75 give 62.125, and half the width more is 64.
        const double arc = radius - width / 2.0 - 1.0;
        context.drawEllipseArc(R, R, arc, arc, radians(-a), radians(-0.6 * s));
        context.getPen()->setColour(grey);
        context.getPen()->setWidth(1.0);
        context.drawEllipseArc(R, R, radius, radius, radians(-a), radians(-0.6 * s));
        context.drawLine(onCircle(R, R, radius, a), onCircle(R, R, radius - width, a));
    }
}

void bcKnobControl::drawScale(wxAgg2& context, double R)
{
    normaliseTicks();
    const double S = getSweep();
    const double range = m_max - m_min;
    const double majorAngle = m_majorStep * S / range;
    const double minorAngle = m_minorStep * S / range;
    const double d = m_clockwise ? -1.0 : 1.0;
    const wxColour black(0, 0, 0, 255);
    setColours(context, black, black);

    double inner = 0.9;
    double outer = 1.0;
    if (m_showNumbers)
    {
        const wxString font = DirHelper::getDir(DirHelper::DIR_FONTS, true) + "arial.ttf";
        // Without the font the labels are left out, but the ticks still move inwards to match
        // getBodyRadius.
        if (context.setFont(font, static_cast<int>(R / 40.0 * 4.0) + 3, 0.0, 0.0))
        {
            const std::vector<wxString> labels = scaleLabels();
            for (size_t k = 0; k < labels.size(); ++k)
            {
                const wxRealPoint at = onCircle(R, R, 0.8 * R, m_startAngle + d * static_cast<double>(k) * majorAngle);
                const wxRealRect box = context.getTextExtent(labels[k], 0.0, 0.0, 0.0);
                // Centres the label on its point; the box's own offset is taken off because the
                // measured box need not begin at 0.
                context.drawText(at.x - (box.x + box.width / 2.0), at.y - (box.y + box.height / 2.0), labels[k],
                                 0.0);
            }
        }
        inner = 0.65;
        outer = 0.73;
    }

    const int majors = m_majorCount + 2;
    // The ticks are laid out counter-clockwise for both directions, so a clockwise scale begins at
    // its end angle. As the steps divide the range, they fall on the same places as when counted
    // from the start.
    const double first = m_clockwise ? m_endAngle : m_startAngle;
    int drawnMajors = 0;
    // Ends with the last major tick, so no minor tick lies beyond the scale. The defaults give 6
    // lines and 5 dots, from 315 up to 315 + 10 * 27 = 585, which is 225 again.
    for (int i = 0; majors > 0 && drawnMajors < majors; ++i)
    {
        const double a = first + i * minorAngle;
        if (i % (m_minorCount + 1) == 0)
        {
            context.getPen()->setWidth(R / 40.0);
            context.drawLine(onCircle(R, R, outer * R, a), onCircle(R, R, inner * R, a));
            ++drawnMajors;
        }
        else
        {
            context.getPen()->setWidth(1.0);
            context.drawCircle(onCircle(R, R, (inner + outer) / 2.0 * R, a), 0.2 * (outer - inner) * R);
        }
    }
}

void bcKnobControl::drawBody(wxAgg2& context, double R, double K)
{
    // Other styles have no cached body; OnPaint draws the flat ones and their pointers itself.
    if (m_knobStyle != 2 && m_knobStyle != 3)
        return;
    const double w = m_ringStyle == 1 ? 0.054 * K + 0.5 : 0.0;
    const double r = K - w;
    context.getPen()->setWidth(1.0);
    if (m_knobStyle == 2)
    {
        context.drawCircle(R, R, r);
        context.drawShadedCircle(wxColour(255, 255, 255), wxColour(160, 160, 160), 135.0, R, R, r);
    }
    else
    {
        const wxColour dark(20, 20, 20);
        setColours(context, dark, dark);
        context.drawCircle(R, R, r);
        wxAggBrush* brush = context.getBrush();
        brush->setStyle(wxAggBrush::STYLE_GRADIENT);
        brush->setColour(wxColour(210, 210, 210, 210));
        // Both highlight colours are partly transparent, so the dark disc shows through.
        brush->setColour2(wxColour(30, 30, 30, 120));
        brush->setGradientAngle(90.0);
        context.drawEllipse(R, R - r + 0.4 * r, 0.65 * r, 0.4 * r);
        brush->setGradientAngle(270.0);
        context.drawEllipse(R, R - r + 1.6 * r, 0.6 * r, 0.15 * r);
    }

    // Just large enough for a dot of radius 0.15 * K: for K = 65 that is 19.5 across in a square
    // of 20. The dot has its own bitmap because it moves with the value while the body stays.
    const int dotSide = static_cast<int>(0.3 * K) + 1;
    wxAgg2 dot(dotSide, dotSide, wxColour(0, 0, 0, 0));
    if (dot.isValid())
    {
        if (m_pointerStyle == 2)
        {
            dot.getPen()->setStyle(wxAggPen::STYLE_TRANSPARENT);
            wxAggBrush* brush = dot.getBrush();
            brush->setStyle(wxAggBrush::STYLE_GRADIENT);
            brush->setGradientAngle(225.0);
            brush->setColour(m_knobStyle == 2 ? wxColour(255, 255, 255) : wxColour(60, 60, 60));
            brush->setColour2(m_knobStyle == 2 ? wxColour(160, 160, 160) : wxColour(90, 90, 90));
            dot.drawCircle(dotSide / 2.0, dotSide / 2.0, 0.15 * K);
        }
        delete m_pointerBitmap;
        m_pointerBitmap = dot.getBitmap(wxDefaultRect);
    }
}

void bcKnobControl::createBitmaps()
{
    const double R = getRadius();
    const double K = getBodyRadius();
    const int side = static_cast<int>(2.0 * R);
    wxAgg2 context(side, side, wxColour(0, 0, 0, 0));
    // On failure m_scaleBitmap stays as it was; when it is null, the next paint tries again.
    if (!context.isValid())
        return;
    drawScale(context, R);
    drawBody(context, R, K);
    delete m_scaleBitmap;
    m_scaleBitmap = context.getBitmap(wxDefaultRect);
}

void bcKnobControl::OnPaint(wxPaintEvent&)
{
    wxBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();

    const double R = getRadius();
    const double K = getBodyRadius();
    wxAgg2 context(GetSize(), wxColour(0, 0, 0, 0));
    if (!context.isValid())
        return;
    normaliseTicks();
    const double theta = angleForValue(m_value);

    if (wxWindow::FindFocus() == this)
    {
        const wxColour halo(240, 240, 240);
        setColours(context, halo, halo);
        context.getPen()->setWidth(5.0);
        // Painted first as a disc reaching K + 5; the body covers its middle and leaves only the
        // rim as the focus mark.
        context.drawCircle(R, R, K + 2.5);
    }

    const wxColour base = m_knobStyle == 0 || m_knobStyle == 2 ? wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)
                                                               : wxColour(20, 20, 20);
    const double w = m_ringStyle == 1 ? 0.05 * K + 0.5 : 0.0;
    const wxColour grey(128, 128, 128);
    context.getPen()->setWidth(1.0);
    setColours(context, grey, grey);
    // Lies under the flat body and shows as a one-pixel grey rim once the pressed body is drawn
    // smaller.
    context.drawCircle(R, R, K - w);

    // Drawn from the pointer's angle at each paint, so the ridges turn with the value. It cannot
    // be part of the cached scale.
    if (m_ringStyle == 1)
        drawGripRing(context, theta, K, w, static_cast<int>(K / 6.0) + 4,
                     m_knobStyle == 2 ? wxColour(160, 160, 160) : base);

    if (!m_scaleBitmap)
        createBitmaps();
    if (m_scaleBitmap && m_scaleBitmap->IsOk())
        context.drawBitmap(*m_scaleBitmap, wxPoint(0, 0));

    // Pressed while dragging: the body sits a pixel deeper.
    const double inset = HasCapture() ? 1.0 : 0.0;
    if (m_knobStyle == 0 || m_knobStyle == 1)
    {
        setColours(context, base, base);
        context.getPen()->setWidth(1.0);
        context.drawCircle(R, R, K - w - inset);
        const wxColour pointer = m_knobStyle == 1 ? wxColour(255, 255, 255) : wxColour(20, 20, 20);
        if (m_pointerStyle == 1)
        {
            context.getPen()->setColour(pointer);
            context.getPen()->setWidth(K / 25.0);
            context.drawLine(onCircle(R, R, K, theta), onCircle(R, R, K / 2.0, theta));
        }
        else if (m_pointerStyle == 2)
        {
            setColours(context, pointer, base);
            context.getPen()->setWidth(1.0);
            context.drawCircle(onCircle(R, R, 0.7 * K, theta), 0.15 * K);
        }
    }
    else if (m_knobStyle == 2 || m_knobStyle == 3)
    {
        const wxColour pointer = wxSystemSettings::GetColour(m_knobStyle == 2 ? wxSYS_COLOUR_ACTIVEBORDER
                                                                               : wxSYS_COLOUR_BTNSHADOW);
        if (m_pointerStyle == 1)
        {
            context.getPen()->setColour(pointer);
            context.getPen()->setWidth(K / 25.0);
            context.drawLine(onCircle(R, R, K, theta), onCircle(R, R, K / 2.0, theta));
        }
        else if (m_pointerStyle == 2 && m_pointerBitmap && m_pointerBitmap->IsOk())
        {
            // The bitmap is placed by its top left corner, hence the 0.15 * K taken off the dot's
            // centre. With R = 100, K = 65 and the pointer straight up, the centre (100, 54.5)
            // gives the corner (90, 44).
            const wxRealPoint at = onCircle(R, R, 0.7 * K, theta);
            context.drawBitmap(*m_pointerBitmap,
                               wxPoint(static_cast<int>(at.x - 0.15 * K), static_cast<int>(at.y - 0.15 * K)));
        }
    }

    context.blitTo(dc, 0, 0);
}
