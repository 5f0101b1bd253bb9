// TriggerLogGraph, split by concern: the keys that move the cursor, page, zoom and select, and their help.
#include "viewers/triggerlog/TriggerLogGraph.h"

#include "viewers/triggerlog/TriggerLogChart.h"

#include <algorithm>

namespace
{
// One handler shared by all graphs. As a function-local static it is built on first use, so it can
// be set from any start-up code without depending on the order of initialisation.
std::function<void(const wxString&)>& helpHandler()
{
    static std::function<void(const wxString&)> handler;
    return handler;
}
}

// Replaces the handler for every graph at once. An empty function turns F2 into a key that is
// swallowed and does nothing.
void TriggerLogGraph::setHelpHandler(std::function<void(const wxString&)> handler)
{
    helpHandler() = std::move(handler);
}

wxString TriggerLogGraph::helpText()
{
    // The arrows lie outside ASCII, so the text is decoded explicitly as UTF-8; a plain conversion
    // would go by the current locale and could garble them.
    return wxString::FromUTF8("Controls\n\n\u2191\u2193        - Zoom in/out"
                              "\n\u2190 \u2192   - Move cursor left/right"
                              "\nCtrl + \u2190 \u2192   - Navigate left/right (small steps)"
                              "\nPgUp/PgDn - Navigate left/right (big steps)"
                              "\nShift + \u2190 \u2192   - Selection "
                              "\nEnter - Zoom selection"
                              "\nBackspace - Return from zoom to previous zoom level"
                              "\nSpace - Center cursor (if possible)"
                              "\nF1        - Show/hide this help window"
                              "\nF2        - Advanced help");
}

// The divisor that makes one cursor step equal one pixel of the chart. Before there is a bitmap
// the client width stands in, held to at least 1 so that handleKey never divides by zero.
int TriggerLogGraph::stepWidthPixels() const
{
    if (m_chartBitmap && m_chartBitmap->GetWidth() > 0)
        return m_chartBitmap->GetWidth();
    return std::max(1, GetClientSize().GetWidth());
}

// Runs after keyMoveCursor has moved the cursor. The first Shift step puts both ends at the
// cursor, and later ones move only the end. The test is for Shift alone, so any other combination
// drops the selection, with -1 for none.
void TriggerLogGraph::keySelection(int modifiers)
{
    if (modifiers == wxMOD_SHIFT)
    {
        if (m_keySelecting)
            m_selectionEnd = m_cursor;
        else
        {
            m_keySelecting = true;
            m_selectionStart = m_selectionEnd = m_cursor;
        }
    }
    else
    {
        m_keySelecting = false;
        m_selectionStart = m_selectionEnd = -1;
    }
    // The end may lie left of the start when selecting backwards: start 500 and end 300 are passed
    // on as 300 and 500. The members keep their order, so the anchor survives a change of
    // direction.
    m_chart->setSelection(std::min(m_selectionStart, m_selectionEnd), std::max(m_selectionStart, m_selectionEnd));
    setChartInfo();
}

void TriggerLogGraph::OnKeyDown(wxKeyEvent& event)
{
    const int code = event.GetKeyCode();
    if (code == WXK_LEFT || code == WXK_RIGHT)
    {
        // Auto-repeat sends further key-down events while the key is held, so the watch is started
        // only on the first; restarting it each time would keep the hold time near zero.
        if (!m_keyHeld)
        {
            m_keyHeld = true;
            m_keyHoldWatch.Start();
        }
        else
        {
            const long held = m_keyHoldWatch.Time();
            // Tested from the longest time down, as the first match wins: 3000 ms gives 12, 5000
            // ms gives 16. Up to 1500 ms the factor is left as it is.
            if (held > 4000)
                m_cursorAccel = 16;
            else if (held > 2500)
                m_cursorAccel = 12;
            else if (held > 1500)
                m_cursorAccel = 8;
        }
    }
    // Skipping lets the key go on to become the character event that does the actual move; this
    // handler only measures time.
    event.Skip();
}

void TriggerLogGraph::OnKeyUp(wxKeyEvent& event)
{
    const int code = event.GetKeyCode();
    if (code == WXK_LEFT || code == WXK_RIGHT)
    {
        m_keyHeld = false;
        m_keyHoldWatch.Pause();
        m_cursorAccel = 1.0;
    }
    event.Skip();
}

void TriggerLogGraph::OnChar(wxKeyEvent& event)
{
    // A key the hook acted on and passed on comes back as a character event: once is enough.
    if (event.GetEventType() == wxEVT_CHAR_HOOK)
    {
        handleKey(event);
        // Only a skipped hook event is followed by a character event, so only then is the key
        // remembered. Remembering a consumed key would swallow its next real press.
        m_hookedKey = event.GetSkipped() ? event.GetKeyCode() : 0;
        return;
    }
    if (event.GetKeyCode() == m_hookedKey)
    {
        m_hookedKey = 0;
        event.Skip();
        return;
    }
    handleKey(event);
}

void TriggerLogGraph::handleKey(wxKeyEvent& event)
{
    const int code = event.GetKeyCode();
    const int modifiers = event.GetModifiers();
    // The time covered by one pixel, times the acceleration: a view of 10000 across 1000 pixels
    // steps by 10, or by 160 at factor 16.
    const double e = (m_viewEnd - m_viewStart) / stepWidthPixels() * m_cursorAccel;
    bool moved = false;
    switch (code)
    {
    case WXK_F1:
        toggleHelp();
        break;
    case WXK_F2:
        if (helpHandler())
            helpHandler()("Analyze/record trigger log");
        // Returning without Skip consumes the key, as Space does below; no character event
        // follows, and OnChar sees that through GetSkipped.
        return;
    case WXK_RIGHT:
    case WXK_LEFT:
        keyMoveCursor(code == WXK_RIGHT, e, modifiers);
        moved = true;
        break;
    case WXK_UP:
        m_follow = false;
        zoom(true);
        break;
    case WXK_DOWN:
        m_follow = false;
        zoom(false);
        break;
    case WXK_PAGEUP:
    case WXK_PAGEDOWN:
        keyPage(code == WXK_PAGEDOWN);
        moved = true;
        break;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        zoomToSelection(true);
        break;
    case WXK_BACK:
        popZoom();
        break;
    case WXK_SPACE:
        centreViewOnCursor();
        return;
    default:
        break;
    }
    if (moved)
    {
        m_needsRedraw = true;
        Refresh(false);
    }
    event.Skip();
}

// The view, moved past the end of the log, is put back before it; likewise after its start.
void TriggerLogGraph::keepViewBeforeEnd(int width)
{
    if (m_viewEnd > m_totalTime)
    {
        // A view of 950 to 1150 in a log of 1000 becomes 800 to 1000: the width is kept and only
        // the position changes.
        m_viewStart = m_totalTime - width;
        m_viewEnd = m_totalTime;
    }
}

void TriggerLogGraph::keepViewAfterStart(int width)
{
    if (m_viewStart < 0)
    {
        m_viewStart = 0;
        m_viewEnd = width;
    }
}

void TriggerLogGraph::keepViewInLog(bool forward, int width)
{
    if (forward)
        keepViewBeforeEnd(width);
    else
        keepViewAfterStart(width);
}

// Left or right: with Control the view moves half its width and the cursor goes to its
// middle; otherwise the cursor steps and the view follows it half a width at a time.
void TriggerLogGraph::keyMoveCursor(bool right, double step, int modifiers)
{
    m_follow = false;
    const int width = static_cast<int>(m_viewEnd - m_viewStart);
    // Halved as a whole number before the sign is applied, so steps left and right are equally
    // long: a width of 1001 gives 500 and -500.
    const int half = right ? width / 2 : -(width / 2);
    if (modifiers == wxMOD_CONTROL)
    {
        m_viewStart += half;
        m_viewEnd += half;
        keepViewInLog(right, width);
        m_cursor = (m_viewStart + m_viewEnd) * 0.5;
        return;
    }
    m_cursor += right ? step : -step;
    // With a view of 0 to 1000 and a log of 1200, a step from 1000 to 1010 shifts the view to 500
    // to 1500, and keepViewInLog then pulls it back to 200 to 1200, which still shows the cursor.
    if (right ? m_cursor > m_viewEnd : m_cursor < m_viewStart)
    {
        m_viewStart += half;
        m_viewEnd += half;
        syncScrollBar();
    }
    m_cursor = right ? std::min(m_cursor, m_totalTime) : std::max(m_cursor, 0.0);
    keepViewInLog(right, width);
    keySelection(modifiers);
}

// Page up or down: a whole view's width, the cursor in the middle.
void TriggerLogGraph::keyPage(bool forward)
{
    m_follow = false;
    const int width = static_cast<int>(m_viewEnd - m_viewStart);
    m_viewStart += forward ? width : -width;
    m_viewEnd += forward ? width : -width;
    keepViewInLog(forward, width);
    // Taken after the view has been put back inside the log, so that the cursor sits in the middle
    // of what is really shown.
    m_cursor = (m_viewStart + m_viewEnd) * 0.5;
    syncScrollBar();
}

// Space: the view centred on the cursor, when it fits in the log.
void TriggerLogGraph::centreViewOnCursor()
{
    const double d = (m_viewStart + m_viewEnd) * 0.5 - m_cursor;
    // All or nothing: with a view of 0 to 1000 and the cursor at 300, d is 200 and the start would
    // be -200, so nothing moves. With the cursor at 600, d is -100 and the view becomes 100 to
    // 1100 if the log reaches that far.
    if (d != 0 && m_viewEnd - d <= m_totalTime && m_viewStart - d >= 0)
    {
        m_viewStart -= d;
        m_viewEnd -= d;
        syncScrollBar();
        m_needsRedraw = true;
        Refresh(false);
    }
}
