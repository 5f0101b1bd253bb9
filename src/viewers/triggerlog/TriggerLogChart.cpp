/*
 * Chooses the time window, has the base chart lay out the plot and axes, then draws traces, legend
 * and cursor line before presenting the picture. drawTrace() turns times into pixel columns from
 * m_xMin, m_xMax and m_plotRect, so it can run only after drawEvents() has set the range and
 * computed the layout. The times of each type must ascend, since both the start of the view and
 * the next tick are found by binary search.
 */
#include "viewers/triggerlog/TriggerLogChart.h"

#include "toolkit/drawing/wxAgg2.h"
#include "viewers/triggerlog/TriggerLogGraphColors.h"

#include <algorithm>
#include <cmath>

const wxColour TriggerLogChart::kCursorColour(255, 255, 59, 143);

TriggerLogChart::TriggerLogChart(wxDC* dc, wxWindow* owner) : StatChart(dc, owner)
{
}

namespace
{
const double kTracePenWidth = 2;
}

// One event type's base line with a tick at each of its events in view: an event a pixel or
// more right of the last tick drawn gets one. A log holds far more events than the plot has
// pixels, so the next such event is searched for rather than each one visited, and ticks
// closer than the pen's width, which overlap, are drawn as one wide stroke.
void TriggerLogChart::drawTrace(int type, const DoubleArray& times)
{
    const auto colour = TriggerLogGraphColors::eventColors.find(type);
    if (colour == TriggerLogGraphColors::eventColors.end())
        return;
    const double left = m_plotRect.x, top = m_plotRect.y, width = m_plotRect.width, height = m_plotRect.height;
    const double xMin = m_xMin, xMax = m_xMax;
    m_canvas->setPenColour(colour->second);
    m_canvas->setPenWidth(kTracePenWidth);
    const double offset = TriggerLogGraphColors::eventOffsets[type];
    // y grows downward: with top 0, height 400 and offset 0 the base line is at 300 and the ticks
    // reach up to 100. A larger offset lifts the whole trace.
    const double base = top + 0.75 * height - offset;
    const double tickTop = top + 0.25 * height - offset;
    const size_t n = times.size();
    const auto column = [&](size_t k) { return (times[k] - xMin) * width / (xMax - xMin) + left; };
    const auto inView = [&](size_t k) { return k < n && times[k] <= xMax; };
    // The times ascend, so their columns do: the first index from `from` on that is past the
    // view or whose column is a pixel or more right of x.
    const auto nextTick = [&](size_t from, double x) {
        const auto stops = [&](size_t k) { return k >= n || times[k] > xMax || std::fabs(x - column(k)) >= 1; };
        if (stops(from))
            return from;
        // The step doubles, probing 1, 3, 7, 15 events ahead, until a probe stops; the bisection
        // then narrows the gap. Throughout, below does not stop and above does, and n always
        // stops, so the search ends within the array.
        size_t below = from, above = from + 1, step = 1;
        while (!stops(above))
        {
            below = above;
            step *= 2;
            above = std::min(n, below + step);
        }
        while (above - below > 1)
        {
            const size_t mid = below + (above - below) / 2;
            if (stops(mid))
                above = mid;
            else
                below = mid;
        }
        return above;
    };
    // The first event in view.
    size_t lo = 0, hi = n;
    while (lo < hi)
    {
        const size_t mid = (lo + hi) / 2;
        if (times[mid] < xMin)
            lo = mid + 1;
        else
            hi = mid;
    }
    // x0 is where the next piece of base line begins and also the first reference for ticks, so
    // events less than a pixel from the left edge get none.
    double x0 = left;
    size_t i = nextTick(lo, x0);
    while (inView(i))
    {
        const double first = column(i);
        double last = first;
        i = nextTick(i + 1, last);
        // Ticks at columns 100, 101.5 and 103 join into one run: a stroke 5 wide centred on 101.5,
        // covering 99 to 104 just as the separate ticks would.
        while (inView(i) && column(i) - last < kTracePenWidth)
        {
            last = column(i);
            i = nextTick(i + 1, last);
        }
        m_canvas->drawLine(x0, base, last, base);
        if (last == first)
            m_canvas->drawLine(first, base, first, tickTop);
        else
        {
            m_canvas->setPenWidth(last - first + kTracePenWidth);
            m_canvas->drawLine((first + last) / 2, base, (first + last) / 2, tickTop);
            // The next base line piece needs the normal width again.
            m_canvas->setPenWidth(kTracePenWidth);
        }
        x0 = last;
    }
    // The base line runs on to the right edge only if the log reaches the end of the view;
    // otherwise it ends at the last tick drawn.
    const double lastTime = n > 0 ? times[n - 1] : 0.0;
    if (lastTime >= xMax)
        m_canvas->drawLine(x0, base, left + width, base);
}

void TriggerLogChart::drawEvents(const TriggerTimeMap& events, double start, double end, double cursor, bool follow)
{
    if (events.empty() || m_canvas == nullptr)
        return;
    bool anyData = false;
    // Times ascend, so the last one is the largest; a type whose events are all at time 0 does not
    // count as data.
    for (const auto& entry : events)
        if (entry.second.size() > 0 && entry.second[entry.second.size() - 1] > 0)
            anyData = true;

    m_xFormat = "%.3f";
    m_yFormat = "%.3f";
    const double span = end - start;
    double from = start, to = end;
    const auto secondary = events.find(2);
    if (follow && secondary != events.end() && secondary->second.size() > 0)
    {
        const double t = secondary->second[secondary->second.size() - 1];
        if (t >= start)
        {
            // The newest event sits at four fifths of the width: with a span of 10 and t = 25 the
            // view is 17 to 27. For t = 5 it would begin at -3, so it is moved to 0 to 10. An
            // event before start leaves the requested window as it is.
            from = t - 0.8 * span;
            to = t + 0.2 * span;
            if (from < 0)
            {
                from = 0;
                to = span;
            }
        }
    }

    if (!anyData)
    {
        m_canvas->saveState();
        m_canvas->setPenColour(TriggerLogGraphColors::textColor);
        m_canvas->setFontSize(54);
        m_canvas->drawTextGetRect("No data to display", 50, 260, 0);
        m_canvas->restoreState();
        present();
        return;
    }

    const bool showX = m_showXLabels, showY = m_showYLabels;
    m_xMin = static_cast<float>(from);
    m_xMax = static_cast<float>(to);
    m_yMin = 0;
    m_yMax = 6;
    m_yDivisions = 4;
    m_showXLabels = true;
    m_showYLabels = false;
    // drawTrace() divides by this difference. The test is on the stored floats, since two distinct
    // doubles can round to the same float.
    if (m_xMin == m_xMax)
        return;
    computeLayout();
    drawAxes();

    const std::vector<int>& listed = TriggerLogGraphColors::eventIds;
    for (const auto& entry : events)
        if (std::find(listed.begin(), listed.end(), entry.first) != listed.end())
            drawTrace(entry.first, entry.second);

    const double left = m_plotRect.x, top = m_plotRect.y;
    const double fontWidth = m_canvas->getFontWidth();
    int line = 0;
    for (const auto& entry : events)
    {
        const auto name = TriggerLogGraphColors::eventNames.find(entry.first);
        if (name == TriggerLogGraphColors::eventNames.end())
            continue;
        // Counted only for types that have a name, so skipped types leave no gap in the legend.
        // The legend goes by names and the traces by eventIds, each with its own test.
        ++line;
        m_canvas->setPenColour(TriggerLogGraphColors::eventColors[entry.first]);
        m_canvas->setFontWidth(15);
        m_canvas->drawTextGetRect(name->second + wxString::Format("(%d)", static_cast<int>(entry.second.size())),
                                  left + 10, top + 15.0 * line, 0);
    }
    m_canvas->setFontWidth(fontWidth);
    m_canvas->setPenWidth(1);
    // Drawn after the traces and legend so that it lies on top of them.
    drawMarkerLine(cursor, kCursorColour);
    present();
    m_showXLabels = showX;
    m_showYLabels = showY;
}
