#include "editors/TriggerGearPanel.h"

#include "common/DirHelper.h"
#include "common/RealPointArray.h"
#include "drawing/wxAgg2.h"
#include "editors/TriggerWheelMath.h"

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
    double angle = kGearUp + 2.0 * kGearPi * n / positions;
    if (angle < 0.0)
        angle += 2.0 * kGearPi;
    if (angle > 2.0 * kGearPi)
        angle -= 2.0 * kGearPi;
    return angle;
}

wxRealPoint gearPoint(double cx, double cy, double radius, double angle)
{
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
    m_valid = false;
    if (m_specialTrigger != 0)
        return false;
    wxString problem;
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
            m_reporting = true;
            wxMessageBox(problem, "Error", wxOK | wxICON_INFORMATION, nullptr);
            m_reporting = false;
        }
        return false;
    }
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
        for (int offset : {13, 16, 31, 35})
            gaps.push_back(q - offset < 0 ? q - offset + positions : q - offset);
        return gaps;
    }
    for (int offset = 1; offset <= (m_singleGap ? 1 : 2); ++offset)
        gaps.push_back(q + offset >= positions ? q + offset - positions : q + offset);
    return gaps;
}

void TriggerGearPanel::OnSize(wxSizeEvent& event)
{
    Refresh(false);
    event.Skip();
}

void TriggerGearPanel::OnPaint(wxPaintEvent&)
{
    wxBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(wxColour(255, 255, 255, 255)));
    dc.Clear();
    const wxSize size = GetSize();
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

void TriggerGearPanel::drawWheel(wxDC& dc, int width, int height, double hubRadius, double wheelRadius,
                                 double toothHeight)
{
    if (width < 1 || height < 1)
        return;
    wxAgg2 context(width, height, wxColour(0, 0, 0, 0));
    if (!context.isValid())
        return;
    const int positions = TriggerWheelMath::positionCount(m_teeth, m_missingToothWheel, m_singleGap);
    // A wheel of no positions has no angles to draw at.
    if (!m_valid || positions < 1)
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
    context.getBrush()->setStyle(0);
    context.drawCircle(cx, cy, wheelRadius);
    context.getBrush()->setColour(wxColour(255, 255, 255, 255));
    context.setPenColour(wxColour(255, 255, 255, 255));
    context.drawCircle(cx, cy, hubRadius);

    context.setFont(gearFontPath(), 10, 0, 0);
    context.getBrush()->setColour(kGearDark);
    context.setPenColour(kGearDark);
    context.getPen()->setStyle(0);

    const std::vector<int> gaps = gapPositions(positions);
    std::vector<int> cylinders = TriggerWheelMath::toothSequence(m_cylinders, positions, 0, true);
    if (!cylinders.empty())
        cylinders.erase(cylinders.begin());

    drawTeeth(context, positions, gaps, cylinders, cx, cy, wheelRadius, toothHeight);

    context.setPenColour(wxColour(255, 191, 149, 180));
    context.getPen()->setWidth(2);
    const double x = cx - std::cos(kGearPi / 2) * (wheelRadius + toothHeight);
    context.drawLine(x, cy, x, cy - (wheelRadius + toothHeight) - toothHeight);
    context.getPen()->setWidth(1);

    drawLabels(context, positions, gaps, cylinders, cx, cy, wheelRadius, toothHeight);
    drawSpiral(context, positions, cylinders, cx, cy, wheelRadius);
    drawArrow(context, cx, cy, hubRadius);
    context.blitTo(dc, 0, 0);
}

void TriggerGearPanel::drawTeeth(wxAgg2& context, int positions, const std::vector<int>& gaps,
                                 const std::vector<int>& cylinders, double cx, double cy, double wheelRadius,
                                 double toothHeight)
{
    const bool narrow = positions <= 14;
    const double w = narrow ? 0.05235987755982988 : (2.0 * kGearPi / positions) * 0.25;
    const double halfPitch = (360.0 / positions) * kGearPi / 180.0 * 0.5;
    const double tdc = kGearUp - m_tdcAfterTrigger * kGearPi / 180.0;
    // Positions J and 0 coincide; 0 comes last so its colour is the one seen. The colours are
    // set anew for every tooth rather than saved and restored: a saved state copies the font,
    // which loads its face again, and that was most of a paint's time.
    for (int n = positions; n >= 0; --n)
    {
        const double s = gearAngle(n, positions);
        wxColour colour = kGearDark;
        int style = 0;
        if (n == 0)
            colour = kGearRed;
        else if (m_missingToothWheel && gearHolds(gaps, n))
        {
            colour = kGearLight;
            style = 2;
        }
        else if (gearHolds(cylinders, n))
            colour = kGearBlue;
        context.getBrush()->setColour(colour);
        context.setPenColour(colour);
        context.getPen()->setStyle(style);

        RealPointArray outline;
        const wxRealPoint p1 = gearPoint(cx, cy, wheelRadius, s - 1.5 * w);
        const wxRealPoint p4 = gearPoint(cx, cy, wheelRadius, s + 1.5 * w);
        outline.Add(p1);
        if (narrow)
        {
            // Parallel sides: few teeth would otherwise become wedges.
            const wxRealPoint out(toothHeight * std::cos(s), toothHeight * std::sin(s));
            outline.Add(p1 + out);
            outline.Add(p4 + out);
        }
        else
        {
            outline.Add(gearPoint(cx, cy, wheelRadius + toothHeight, s - 0.5 * w));
            outline.Add(gearPoint(cx, cy, wheelRadius + toothHeight, s + 0.5 * w));
        }
        outline.Add(p4);
        context.drawPoints(outline, false);

        if (tdc - halfPitch <= s && s <= tdc + halfPitch)
        {
            const wxRealPoint a = gearPoint(cx, cy, 1.08 * (wheelRadius + toothHeight), tdc - 0.03927);
            const wxRealPoint b = gearPoint(cx, cy, 1.08 * (wheelRadius + toothHeight), tdc + 0.03927);
            const wxRealPoint mark((a.x + b.x) / 2, (a.y + b.y) / 2);
            context.setPenColour(wxColour(0, 160, 0, 255));
            context.getPen()->setStyle(0);
            context.drawLine(mark.x, mark.y, cx, cy);
            const wxRealRect extent = context.getTextExtent("TDC", 0, 0, 0);
            context.drawTextGetRect("TDC", mark.x - extent.width, mark.y, 0);
        }
    }
    context.getBrush()->setColour(kGearDark);
    context.setPenColour(kGearDark);
    context.getPen()->setStyle(0);
}

void TriggerGearPanel::drawLabels(wxAgg2& context, int positions, const std::vector<int>& gaps,
                                  const std::vector<int>& cylinders, double cx, double cy, double wheelRadius,
                                  double toothHeight)
{
    context.setPenColour(wxColour(50, 50, 50, 255));
    const int q = m_firstTriggerTooth;
    for (int i = q; i < q + positions; ++i)
    {
        const int k = i == q ? 0 : q - i + positions;
        wxString label;
        bool warn = false;
        if (i == 0 || i == positions)
            label = "FTT";
        else if (gearHolds(cylinders, i) || gearHolds(cylinders, i - positions))
        {
            // A trigger event on a missing tooth cannot be seen by the ECU.
            warn = gearHolds(gaps, i < positions ? i : i - positions);
            label = warn ? "ATT !" : "ATT";
        }
        else if (k % 10 == 0)
            label = wxString::Format("%d", k);
        else
            continue;
        if (warn)
        {
            context.saveState();
            context.setPenColour(wxColour(255, 0, 0));
            context.getFont()->setWeight(1.4);
        }
        const wxRealRect extent = context.getTextExtent(label, 0, 0, 0);
        const double u = gearAngle(i, positions);
        const double rho = wheelRadius + 2 * toothHeight + 1;
        context.drawTextGetRect(label, cx + rho * std::cos(u) - extent.width / 2,
                                cy + rho * std::sin(u) + extent.height / 2, 0);
        if (warn)
            context.restoreState();
    }
}

void TriggerGearPanel::drawSpiral(wxAgg2& context, int positions, const std::vector<int>& cylinders, double cx,
                                  double cy, double wheelRadius)
{
    context.setPenColour(kGearBlue);
    context.getBrush()->setStyle(1);
    double r = 0.9 * wheelRadius;
    if (m_cylinders == 2)
    {
        context.drawCircle(cx, cy, r);
        return;
    }
    // No cylinders would divide by zero; treated as a count that does not fit the wheel.
    if (m_cylinders < 1 || (2LL * positions) % m_cylinders != 0)
    {
        drawMessage("Invalid settings", context);
        return;
    }
    const int d = 40 / m_cylinders;
    std::vector<int> order = cylinders;
    if (m_cylinders % 2 == 0)
    {
        order.push_back(0);
        order.insert(order.end(), cylinders.begin(), cylinders.end());
    }
    double start = kGearUp;
    double sweep = 0.0;
    for (int a : order)
    {
        const double next = kGearUp - (positions - a) * 2.0 * kGearPi / positions;
        if (sweep == 0.0)
            sweep = next - start;
        if (sweep > 0.0)
            sweep = -sweep;
        if (r <= 0.0)
            break;
        context.drawArc(cx, cy, r, start, sweep);
        start = next;
        context.drawLine(gearPoint(cx, cy, r, start), gearPoint(cx, cy, r - d, start));
        r -= d;
    }
    if (r > 0.0)
        context.drawArc(cx, cy, r, start, sweep);
    if (isEliseWheel())
        drawMessage("ELISE trigger", context);
}

void TriggerGearPanel::drawArrow(wxAgg2& context, double cx, double cy, double hubRadius)
{
    context.getPen()->setWidth(3);
    context.setPenColour(wxColour(160, 0, 0, 255));
    context.getBrush()->setStyle(1);
    const double radius = hubRadius / 2;
    context.drawArc(cx, cy, radius, -2.356194490192345, kGearPi);
    // An open head at the arc's end, its two barbs symmetric about the way back along the arc.
    const double endAngle = kGearPi / 4;
    const wxRealPoint end = gearPoint(cx, cy, radius, endAngle);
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
