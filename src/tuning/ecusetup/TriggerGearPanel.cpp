/*
 * Draws the trigger wheel from the settings stored in the panel. The caller stores the settings,
 * then calls validate, whose result decides whether a wheel or an error text is painted. A paint
 * goes through drawWheel, which has shape work out the geometry as plain data and then hands that
 * data to the static drawing helpers. They paint into an off-screen context that is copied to the
 * window at the end, so the geometry can be had without drawing anything.
 */
#include "tuning/ecusetup/TriggerGearPanel.h"

#include "foundation/common/DirHelper.h"
#include "toolkit/drawing/wxAgg2.h"
#include "tuning/ecusetup/TriggerWheelMath.h"
#include "foundation/geometry/RealPointArray.h"

#include <wx/dcbuffer.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <cmath>

namespace
{
const double kGearPi = 3.14159265358979323846;
const double kGearUp = 4.71238898038469; // 3π/2: straight up on the screen
const wxColour kGearDark(110, 110, 110, 255);
const wxColour kGearLight(170, 170, 170, 130);
const wxColour kGearRed(255, 0, 0, 255);
const wxColour kGearBlue(0, 0, 180, 255);

wxString gearFontPath()
{
    return DirHelper::getDir(DirHelper::DIR_FONTS, true) + "arial.ttf";
}

// The angle of tooth position n of a wheel of the given positions, position 0 on top.
double gearAngle(int n, int positions)
{
    // Position 18 of 36 gives 3π/2 + π, which comes back by one turn to π/2, straight down.
    // Position n equal to positions lands on the top again. The labels may pass larger numbers
    // that stay above one turn, which does not matter to sine and cosine.
    double angle = kGearUp + 2.0 * kGearPi * n / positions;
    if (angle < 0.0)
        angle += 2.0 * kGearPi;
    if (angle > 2.0 * kGearPi)
        angle -= 2.0 * kGearPi;
    return angle;
}

wxRealPoint gearPoint(double cx, double cy, double radius, double angle)
{
    // Screen y grows downwards, so a growing angle runs clockwise.
    return wxRealPoint(cx + radius * std::cos(angle), cy + radius * std::sin(angle));
}

bool gearHolds(const std::vector<int>& list, int value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}
}

wxBEGIN_EVENT_TABLE(TriggerGearPanel, wxPanel)
    EVT_SIZE(TriggerGearPanel::OnSize)
    EVT_PAINT(TriggerGearPanel::OnPaint)
wxEND_EVENT_TABLE()

TriggerGearPanel::TriggerGearPanel(wxWindow* parent, const wxPoint& position, const wxSize& size)
    : wxPanel(parent, wxID_ANY, position, size, wxTAB_TRAVERSAL | wxNO_BORDER)
{
    // wxBufferedPaintDC paints the whole area itself; this style keeps the system from erasing the
    // background first, which would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
}

void TriggerGearPanel::setTriggerType(bool missingToothWheel, bool singleGap)
{
    m_missingToothWheel = missingToothWheel;
    m_singleGap = singleGap;
}

bool TriggerGearPanel::isEliseWheel() const
{
    return TriggerWheelMath::isEliseWheel(m_teeth, m_missingToothWheel, m_singleGap);
}

bool TriggerGearPanel::validate(bool report)
{
    // The flag is cleared first, so each early return leaves the wheel invalid. A special trigger
    // has no wheel to draw and is refused without a message, whatever report says.
    m_valid = false;
    if (m_specialTrigger != 0)
        return false;
    wxString problem;
    // The test for NaN is needed because both comparisons are false for it. In the two tests
    // below, the cast to unsigned turns a negative count into a huge one, so one comparison covers
    // both ends.
    if (m_tdcAfterTrigger < 0.0 || m_tdcAfterTrigger > 127.5 || std::isnan(m_tdcAfterTrigger))
        problem = "TDC after trigger should be between 0 and 127.5";
    else if (unsigned(m_teeth) > 255)
        problem = "Number of teeth on wheel should be between 0 and 255!";
    else if (unsigned(m_firstTriggerTooth) > 255)
        problem = "First trigger tooth should be between 0 and 255!";
    if (!problem.empty())
    {
        if (report && !m_reporting)
        {
            // Set before the box opens, because the nested check arrives while wxMessageBox is
            // still running.
            m_reporting = true;
            wxMessageBox(problem, "Error", wxOK | wxICON_INFORMATION, nullptr);
            m_reporting = false;
        }
        return false;
    }
    // A first tooth at or past the tooth count makes the wheel invalid too, but without a message.
    // With 36 teeth, 35 is the last one accepted.
    m_valid = m_firstTriggerTooth < m_teeth;
    return m_valid;
}

std::vector<int> TriggerGearPanel::gapPositions(int positions) const
{
    std::vector<int> gaps;
    if (!m_missingToothWheel || positions < 1)
        return gaps;
    const int q = m_firstTriggerTooth;
    if (isEliseWheel())
    {
        // These offsets count backwards from the first trigger tooth, unlike the ordinary gap
        // below, which follows it. A result below 0 is wrapped by one turn.
        for (int offset : {13, 16, 31, 35})
            gaps.push_back(q - offset < 0 ? q - offset + positions : q - offset);
        return gaps;
    }
    // With 36 positions, a first trigger tooth of 34 and two missing teeth, the gap is at 35 and
    // 0: 36 wraps round.
    for (int offset = 1; offset <= (m_singleGap ? 1 : 2); ++offset)
        gaps.push_back(q + offset >= positions ? q + offset - positions : q + offset);
    return gaps;
}

void TriggerGearPanel::OnSize(wxSizeEvent& event)
{
    // The wheel scales with the window, so all of it must be painted again, not just the newly
    // exposed strip.
    Refresh(false);
    event.Skip();
}

void TriggerGearPanel::OnPaint(wxPaintEvent&)
{
    wxBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(wxColour(255, 255, 255, 255)));
    dc.Clear();
    const wxSize size = GetSize();
    // The radii follow the shorter side. In a window of 260 by 260, m is 130, the wheel radius
    // 97.5, the hub 45.5 and a tooth 8.775 high, which leaves room for the labels outside the
    // teeth.
    const int m = std::min(size.x, size.y) / 2;
    const double wheelRadius = 0.75 * m;
    drawWheel(dc, size.x, size.y, 0.35 * m, wheelRadius, 0.09 * wheelRadius);
}

void TriggerGearPanel::drawMessage(const wxString& text, wxAgg2& context)
{
    context.setFontSize(14);
    context.setPenColour(wxColour(160, 0, 0, 255));
    context.drawTextGetRect(text, 10, 16, 0);
}

TriggerGearPanel::Shape TriggerGearPanel::shape(int width, int height, double wheelRadius, double toothHeight) const
{
    Shape shape;
    shape.positions = TriggerWheelMath::positionCount(m_teeth, m_missingToothWheel, m_singleGap);
    // A wheel of no positions has no angles to draw at.
    if (!m_valid || shape.positions < 1)
        return shape;
    shape.drawable = true;
    // Halved as whole numbers, exactly as in drawWheel; otherwise the teeth and the wheel's disc
    // could sit half a pixel apart.
    const double cx = double(width / 2);
    const double cy = double(height / 2);
    // Gaps and cylinder teeth must be known before the three steps below, which read them to
    // choose colours, label texts and arcs.
    shape.gaps = gapPositions(shape.positions);
    shape.cylinders = TriggerWheelMath::toothSequence(m_cylinders, shape.positions, 0, true);
    // The first entry is dropped. Where the spiral needs position 0 in its order, addSpiral puts
    // it in itself.
    if (!shape.cylinders.empty())
        shape.cylinders.erase(shape.cylinders.begin());
    addTeeth(shape, cx, cy, wheelRadius, toothHeight);
    addLabels(shape, cx, cy, wheelRadius, toothHeight);
    addSpiral(shape, wheelRadius);
    return shape;
}

void TriggerGearPanel::addTeeth(Shape& shape, double cx, double cy, double wheelRadius, double toothHeight) const
{
    const int positions = shape.positions;
    const bool narrow = positions <= 14;
    // A tooth is 3 w wide at its root. Up to 14 positions w is fixed at 3 degrees, so teeth stay 9
    // degrees wide. Above that it is a quarter of the pitch: 36 positions give a pitch of 10
    // degrees, a root of 7.5 and a tip of 2.5.
    const double w = narrow ? 0.05235987755982988 : (2.0 * kGearPi / positions) * 0.25;
    const double halfPitch = (360.0 / positions) * kGearPi / 180.0 * 0.5;
    // The mark lies anticlockwise from the top by the TDC angle; 90 degrees puts it at the left.
    // It sits midway between two points just outside the tooth tips.
    const double tdc = kGearUp - m_tdcAfterTrigger * kGearPi / 180.0;
    const wxRealPoint a = gearPoint(cx, cy, 1.08 * (wheelRadius + toothHeight), tdc - 0.03927);
    const wxRealPoint b = gearPoint(cx, cy, 1.08 * (wheelRadius + toothHeight), tdc + 0.03927);
    shape.tdcMark = wxRealPoint((a.x + b.x) / 2, (a.y + b.y) / 2);
    // Positions J and 0 coincide; 0 comes last so its colour is the one seen.
    for (int n = positions; n >= 0; --n)
    {
        Tooth tooth;
        tooth.position = n;
        // The order of the tests decides where roles overlap: position 0 wins over a gap, and a
        // gap wins over a cylinder tooth.
        if (n == 0)
            tooth.kind = TOOTH_ZERO;
        else if (m_missingToothWheel && gearHolds(shape.gaps, n))
            tooth.kind = TOOTH_GAP;
        else if (gearHolds(shape.cylinders, n))
            tooth.kind = TOOTH_CYLINDER;
        const double s = gearAngle(n, positions);
        const wxRealPoint p1 = gearPoint(cx, cy, wheelRadius, s - 1.5 * w);
        const wxRealPoint p4 = gearPoint(cx, cy, wheelRadius, s + 1.5 * w);
        tooth.outline.push_back(p1);
        if (narrow)
        {
            // Parallel sides: few teeth would otherwise become wedges.
            const wxRealPoint out(toothHeight * std::cos(s), toothHeight * std::sin(s));
            tooth.outline.push_back(p1 + out);
            tooth.outline.push_back(p4 + out);
        }
        else
        {
            tooth.outline.push_back(gearPoint(cx, cy, wheelRadius + toothHeight, s - 0.5 * w));
            tooth.outline.push_back(gearPoint(cx, cy, wheelRadius + toothHeight, s + 0.5 * w));
        }
        tooth.outline.push_back(p4);
        // The tooth within half a pitch of TDC carries the mark. Both ends count, so a TDC exactly
        // between two teeth may mark both. No wrap is needed: validate keeps TDC within 0 to 127.5
        // degrees, which puts tdc between 142.5 and 270 degrees.
        tooth.tdc = tdc - halfPitch <= s && s <= tdc + halfPitch;
        shape.teeth.push_back(tooth);
    }
}

void TriggerGearPanel::addLabels(Shape& shape, double cx, double cy, double wheelRadius, double toothHeight) const
{
    const int positions = shape.positions;
    const int q = m_firstTriggerTooth;
    const double rho = wheelRadius + 2 * toothHeight + 1;
    // One turn starting at the first trigger tooth, so i may run past positions; the lookups below
    // therefore also try i less one turn.
    for (int i = q; i < q + positions; ++i)
    {
        // The numbers fall in the clockwise direction. With 36 positions and a first trigger tooth
        // of 5, position 5 is 0, position 11 is 30 and position 21 is 20.
        const int k = i == q ? 0 : q - i + positions;
        Label label;
        label.position = i;
        if (i == 0 || i == positions)
            label.text = "FTT";
        else if (gearHolds(shape.cylinders, i) || gearHolds(shape.cylinders, i - positions))
        {
            label.warn = gearHolds(shape.gaps, i < positions ? i : i - positions);
            label.text = label.warn ? "ATT !" : "ATT";
        }
        else if (k % 10 == 0)
            label.text = wxString::Format("%d", k);
        else
            continue;
        label.anchor = gearPoint(cx, cy, rho, gearAngle(i, positions));
        shape.labels.push_back(label);
    }
}

void TriggerGearPanel::addSpiral(Shape& shape, double wheelRadius) const
{
    const int positions = shape.positions;
    double r = 0.9 * wheelRadius;
    if (m_cylinders == 2)
    {
        shape.circleRadius = r;
        return;
    }
    // No cylinders would divide by zero; treated as a count that does not fit the wheel.
    if (m_cylinders < 1 || (2LL * positions) % m_cylinders != 0)
    {
        shape.message = "Invalid settings";
        return;
    }
    // Each arc lies this much further in: 10 for four cylinders, 5 for eight.
    const int d = 40 / m_cylinders;
    std::vector<int> order = shape.cylinders;
    // An even count goes round twice, with position 0 between the two passes; an odd count goes
    // round once.
    if (m_cylinders % 2 == 0)
    {
        order.push_back(0);
        order.insert(order.end(), shape.cylinders.begin(), shape.cylinders.end());
    }
    double start = kGearUp;
    double sweep = 0.0;
    // The arcs start at the centre's coordinates 0; the drawing moves them to the wheel's centre.
    for (int a : order)
    {
        // This is the angle of position a less one full turn. For a of 18 in 36 it is π/2, so the
        // first sweep is half a turn backwards. That first sweep then serves the later arcs too.
        const double next = kGearUp - (positions - a) * 2.0 * kGearPi / positions;
        if (sweep == 0.0)
            sweep = next - start;
        if (sweep > 0.0)
            sweep = -sweep;
        // More cylinders than the wheel's radius has room for stop at the centre.
        if (r <= 0.0)
            break;
        shape.arcs.push_back({r, start, sweep});
        start = next;
        shape.steps.emplace_back(gearPoint(0, 0, r, start), gearPoint(0, 0, r - d, start));
        r -= d;
    }
    // The loop adds an arc up to each position; this one closes the spiral after the last step,
    // unless the radius is used up.
    if (r > 0.0)
        shape.arcs.push_back({r, start, sweep});
    if (isEliseWheel())
        shape.message = "ELISE trigger";
}

void TriggerGearPanel::drawWheel(wxDC& dc, int width, int height, double hubRadius, double wheelRadius,
                                 double toothHeight)
{
    if (width < 1 || height < 1)
        return;
    wxAgg2 context(width, height, wxColour(0, 0, 0, 0));
    if (!context.isValid())
        return;
    const Shape wheel = shape(width, height, wheelRadius, toothHeight);
    if (!wheel.drawable)
    {
        context.setFont(gearFontPath(), 18, 0, 0);
        context.setPenColour(kGearRed);
        context.drawTextGetRect("Could not display wheel!", 10, 30, 0);
        context.blitTo(dc, 0, 0);
        return;
    }
    const double cx = double(width / 2);
    const double cy = double(height / 2);

    context.setPenColour(wxColour(0, 0, 0));
    context.drawRect(0.5, 0.5, width - 1, height - 1);
    context.getBrush()->setColour(kGearDark);
    context.setPenColour(kGearDark);
    context.getBrush()->setStyle(wxAggBrush::STYLE_SOLID);
    // Later shapes cover earlier ones: the white hub is cut out of the dark disc, and the teeth,
    // labels, spiral and arrow must follow both discs to be seen.
    context.drawCircle(cx, cy, wheelRadius);
    context.getBrush()->setColour(wxColour(255, 255, 255, 255));
    context.setPenColour(wxColour(255, 255, 255, 255));
    context.drawCircle(cx, cy, hubRadius);
    context.setFont(gearFontPath(), 10, 0, 0);

    drawTeeth(context, wheel, cx, cy);
    context.setPenColour(wxColour(255, 191, 149, 180));
    context.getPen()->setWidth(2);
    // The cosine of π/2 is practically 0, so this is a vertical line from the centre to one tooth
    // height beyond the tips, marking the top.
    const double x = cx - std::cos(kGearPi / 2) * (wheelRadius + toothHeight);
    context.drawLine(x, cy, x, cy - (wheelRadius + toothHeight) - toothHeight);
    context.getPen()->setWidth(1);
    drawLabels(context, wheel);
    drawSpiral(context, wheel, cx, cy);
    drawArrow(context, cx, cy, hubRadius);
    context.blitTo(dc, 0, 0);
}

void TriggerGearPanel::drawTeeth(wxAgg2& context, const Shape& shape, double cx, double cy)
{
    // The colours are set anew for every tooth rather than saved and restored: a saved state
    // copies the font, which loads its face again, and that was most of a paint's time.
    for (const Tooth& tooth : shape.teeth)
    {
        wxColour colour = kGearDark;
        int style = 0;
        if (tooth.kind == TOOTH_ZERO)
            colour = kGearRed;
        else if (tooth.kind == TOOTH_GAP)
        {
            colour = kGearLight;
            style = 2;
        }
        else if (tooth.kind == TOOTH_CYLINDER)
            colour = kGearBlue;
        context.getBrush()->setColour(colour);
        context.setPenColour(colour);
        context.getPen()->setStyle(style);
        RealPointArray outline;
        for (const wxRealPoint& point : tooth.outline)
            outline.Add(point);
        context.drawPoints(outline, false);
        // Drawn inside the loop, so teeth that come later paint over the line. The pen it changes
        // is set again for the next tooth, and after the loop for the last one.
        if (tooth.tdc)
        {
            context.setPenColour(wxColour(0, 160, 0, 255));
            context.getPen()->setStyle(wxAggPen::STYLE_SOLID);
            context.drawLine(shape.tdcMark.x, shape.tdcMark.y, cx, cy);
            const wxRealRect extent = context.getTextExtent("TDC", 0, 0, 0);
            context.drawTextGetRect("TDC", shape.tdcMark.x - extent.width, shape.tdcMark.y, 0);
        }
    }
    context.getBrush()->setColour(kGearDark);
    context.setPenColour(kGearDark);
    context.getPen()->setStyle(wxAggPen::STYLE_SOLID);
}

void TriggerGearPanel::drawLabels(wxAgg2& context, const Shape& shape)
{
    context.setPenColour(wxColour(50, 50, 50, 255));
    for (const Label& label : shape.labels)
    {
        if (label.warn)
        {
            context.saveState();
            context.setPenColour(wxColour(255, 0, 0));
            context.getFont()->setWeight(1.4);
        }
        // Measured after the weight is raised, so that a warning is centred by its bold width.
        const wxRealRect extent = context.getTextExtent(label.text, 0, 0, 0);
        context.drawTextGetRect(label.text, label.anchor.x - extent.width / 2, label.anchor.y + extent.height / 2, 0);
        if (label.warn)
            context.restoreState();
    }
}

void TriggerGearPanel::drawSpiral(wxAgg2& context, const Shape& shape, double cx, double cy)
{
    context.setPenColour(kGearBlue);
    // A filled circle or arc would hide the wheel beneath it.
    context.getBrush()->setStyle(wxAggBrush::STYLE_TRANSPARENT);
    if (shape.circleRadius > 0.0)
        context.drawCircle(cx, cy, shape.circleRadius);
    for (const Arc& arc : shape.arcs)
        context.drawArc(cx, cy, arc.radius, arc.start, arc.sweep);
    for (const auto& step : shape.steps)
        context.drawLine(cx + step.first.x, cy + step.first.y, cx + step.second.x, cy + step.second.y);
    if (!shape.message.empty())
        drawMessage(shape.message, context);
}

void TriggerGearPanel::drawArrow(wxAgg2& context, double cx, double cy, double hubRadius)
{
    context.getPen()->setWidth(3);
    context.setPenColour(wxColour(160, 0, 0, 255));
    context.getBrush()->setStyle(wxAggBrush::STYLE_TRANSPARENT);
    const double radius = hubRadius / 2;
    // Half a turn clockwise over the top, from -135 to 45 degrees, so the head belongs at π/4.
    context.drawArc(cx, cy, radius, -2.356194490192345, kGearPi);
    // An open head at the arc's end, its two barbs symmetric about the way back along the arc.
    const double endAngle = kGearPi / 4;
    const wxRealPoint end = gearPoint(cx, cy, radius, endAngle);
    // The arc moves along (-sin, cos) at its end, so the way back is (sin, -cos), here -45
    // degrees. The barbs lie 30 degrees to either side, at -15 and -75.
    const double back = std::atan2(-std::cos(endAngle), std::sin(endAngle));
    const double barb = 0.4 * radius;
    const double spread = kGearPi / 6;
    RealPointArray head;
    head.Add(wxRealPoint(end.x + barb * std::cos(back + spread), end.y + barb * std::sin(back + spread)));
    head.Add(end);
    head.Add(wxRealPoint(end.x + barb * std::cos(back - spread), end.y + barb * std::sin(back - spread)));
    context.strokePath(head, false);
    context.getPen()->setWidth(1);
}
