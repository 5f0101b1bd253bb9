// MultiValueGraph, split by concern: magnify, zoom, scrolling, the cursor's moves and playback.
#include "viewers/loggraph/MultiValueGraph.h"

#include "toolkit/bitmapcanvas/AggStatusLine.h"
#include "foundation/events/GeneralEvent.h"
#include "viewers/loggraph/GraphColumn.h"
#include "viewers/loggraph/MVG_ToolbarPanel.h"
#include "ecudata/realtime/LiveReading.h"

#include <wx/thread.h>
#include <wx/time.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

int MultiValueGraph::firstVisibleIndex() const
{
    return m_columns.empty() ? -1 : m_columns.front()->recordIndex;
}

int MultiValueGraph::lastVisibleIndex() const
{
    return m_columns.empty() ? -1 : m_columns.back()->recordIndex;
}

int MultiValueGraph::visibleColumnCount() const
{
    // A graph narrower than one column still shows one.
    const int cw = std::max(columnWidth(), 1);
    return std::max(GetClientSize().GetWidth() / cw, 1);
}

int MultiValueGraph::viewSpan() const
{
    return (visibleColumnCount() + 1) * std::max(m_resolution, 1);
}

int MultiValueGraph::startViewEnd() const
{
    // A span's worth of columns from the log's start would push its first records out to the
    // left; ending here keeps the log's first record in the first shown column.
    const int r = std::max(m_resolution, 1);
    return (visibleColumnCount() - 1) * r;
}

wxString MultiValueGraph::magnifyText() const
{
    return wxString::Format("Magnify: %i%%, Zoom: 1/%i", m_magnifyRatio * 100, m_resolution);
}

// The records stepping down from the first column's predecessor to from, in ascending order,
// with the predecessor of the lowest: new columns in front keep the spacing of the others. The
// log's first record gets a column of its own, a part step before the next one when the steps
// do not end on it, drawn from itself.
static void columnIndexesBefore(int first, int from, int step, std::vector<int>& indexes)
{
    int index = first - step;
    for (; index >= from; index -= step)
        indexes.push_back(index);
    if (index < 0 && from <= 0 && (indexes.empty() ? first > 0 : indexes.back() > 0))
        indexes.push_back(0);
    if (!indexes.empty())
        indexes.push_back(std::max(index, 0));
    std::reverse(indexes.begin(), indexes.end());
}

bool MultiValueGraph::setMagnifyZoom(int magnify, int resolution, bool remember)
{
    const int count = recordCount();
    if (count < m_minRecordCount)
        return false;
    const int width = GetClientSize().GetWidth();
    const int minData = std::max(m_minDataSize, 1);
    const int c = width / minData;
    // Up to the resolution at which the whole log fits the width (fitAllMagnifyZoom).
    const int rmax = std::max(static_cast<int>(std::ceil(static_cast<double>(count) / (c + 1))),
                              static_cast<int>(std::ceil(static_cast<double>(count - 1) / std::max(c - 1, 1))));
    m_resolution = std::max(std::min(resolution, rmax), 1);
    m_magnifyRatio = std::max(std::min(magnify, m_maxMagnify), 1);

    const int span = viewSpan();
    int end = 0;
    if (hasSelection())
    {
        const int lo = std::min(m_selectionIdx, m_cursorIdx);
        const int hi = std::max(m_selectionIdx, m_cursorIdx);
        end = (span - (hi - lo)) / 2 + hi;
    }
    else
        end = static_cast<int>(span * 0.5) + m_cursorIdx;
    int start = end - span;
    const int last = count - 1;
    // The log's first record has a column too, drawn from itself.
    if (start < 0)
    {
        start = 0;
        end = startViewEnd();
    }
    if (end > last)
    {
        start = last - span;
        end = last;
    }
    if (start > last)
        start = last;
    if (start < 0)
        start = 0;
    if (end > last)
        end = last;
    if (end < start)
        end = start;

    replaceColumns(start, end);
    composeColumnLayer(true);
    dropColumnsLeftOfView();
    snapCursorToColumn();
    if (m_selectionIdx != -1 && m_selectionIdx >= start && m_selectionIdx <= end)
    {
        if (GraphColumn* column = nearestColumnToIndex(m_selectionIdx))
            m_selectionIdx = column->recordIndex;
    }
    buildSelectionBand();
    updateSelectionInfo();
    updateScrollBar();
    if (m_statusBar != nullptr)
        m_statusBar->setItemText("magnify", magnifyText());
    drawTimeRuler();
    m_keyZoomPending = true;
    updateZoomBox();
    if (remember)
        m_magnifyHistory.emplace_back(m_magnifyRatio, m_resolution);
    return true;
}

bool MultiValueGraph::stepMagnify(int delta)
{
    int magnify = m_magnifyRatio + delta;
    int resolution = m_resolution;
    if (magnify < 1 || m_resolution > 1)
    {
        magnify = 1;
        resolution = std::max(m_resolution - delta, 1);
    }
    return setMagnifyZoom(magnify, resolution, true);
}

bool MultiValueGraph::scaleMagnify(double factor)
{
    if (factor <= 0.0)
        return false;
    double magnify = m_magnifyRatio * factor;
    double resolution = m_resolution;
    if (magnify < 1 || m_resolution > 1)
    {
        magnify = 1;
        resolution = m_resolution / factor;
    }
    return setMagnifyZoom(static_cast<int>(magnify), std::max(static_cast<int>(resolution), 1), true);
}

bool MultiValueGraph::magnifyPrevious()
{
    if (m_magnifyHistory.size() < 2)
        return false;
    const std::pair<int, int> below = m_magnifyHistory[m_magnifyHistory.size() - 2];
    m_magnifyHistory.pop_back();
    return setMagnifyZoom(below.first, below.second, false);
}

bool MultiValueGraph::fitToRange(int a, int b)
{
    const int count = recordCount();
    if (count < m_minRecordCount)
        return false;
    if (static_cast<unsigned>(a) >= static_cast<unsigned>(count) ||
        static_cast<unsigned>(b) >= static_cast<unsigned>(count) || a == b)
        return false;
    const int width = GetClientSize().GetWidth();
    int lo = std::min(a, b);
    int hi = std::max(a, b);
    const int fewest = static_cast<int>(std::ceil(static_cast<double>(width) / std::max(m_maxMagnify, 1)));
    if (hi - lo + 1 < fewest)
    {
        lo = lo + (hi - lo + 1) / 2 - fewest / 2;
        hi = lo + fewest;
    }
    const int n = hi - lo + 1;
    const int minData = std::max(m_minDataSize, 1);
    const int fitting = std::max(width / minData, 1);
    int magnify = 1;
    int resolution = 1;
    if (static_cast<long long>(minData) * n > width)
    {
        // Rounded up: a truncated resolution would leave the range's ends out of view.
        resolution = (n + fitting - 1) / fitting;
        magnify = minData;
    }
    else
        magnify = fitting / n;
    setMagnifyZoom(magnify, resolution, true);
    return true;
}

std::pair<int, int> MultiValueGraph::fitAllMagnifyZoom() const
{
    // Columns at the smallest width, from the first record to the last: a resolution taken
    // from the current column width and one step more left most of the width empty.
    const int count = recordCount();
    const int width = GetClientSize().GetWidth();
    const int minData = std::max(m_minDataSize, 1);
    const int columns = std::max(width / minData, 2);
    if (count <= columns)
        return {std::min(std::max(width / std::max(count, 1), 1), std::max(m_maxMagnify, 1)), 1};
    return {1, static_cast<int>(std::ceil(static_cast<double>(count - 1) / (columns - 1)))};
}

void MultiValueGraph::moveCursorBy(int steps, bool extendSelection)
{
    const int count = recordCount();
    if (count < m_minRecordCount)
        return;
    const int r = std::max(m_resolution, 1);
    const int old = m_cursorIdx;
    const int delta = steps * r;
    const int first = firstVisibleIndex();
    const int last = lastVisibleIndex();
    const int span = viewSpan();
    const int margin = static_cast<int>(span * 0.05);
    const bool outside = (old < first && old > 0) || (old > last && old < count - 1);
    const CursorStep step{count, r, first, last, span, margin};

    m_cursorIdx = old + delta;
    // At the log's start only while no record lies left of the view: the first record is one
    // to reach too.
    const bool atStart = first <= 0;
    const bool atEnd = count - r <= last;
    const bool nearLeft = m_cursorIdx < first + margin;
    const bool nearRight = m_cursorIdx > last - margin;

    enum class Move
    {
        None,
        Left,
        Right,
        Recentre
    } move = Move::None;
    if (outside)
        move = Move::Recentre;
    else
    {
        if (m_cursorIdx <= 0)
            m_cursorIdx = 0;
        else if (m_cursorIdx > count - 1)
            // No record stands at the record count itself: a step past the last stays on it.
            m_cursorIdx = count - 1;
        if (atStart && !nearRight)
            move = Move::None;
        else if (atEnd)
            move = nearLeft ? Move::Left : Move::None;
        else
            move = nearLeft ? Move::Left : (nearRight ? Move::Right : Move::None);
    }

    if (move == Move::Left)
    {
        m_cursorIdx = old + delta;
        if (!stepViewLeft(step))
            return;
    }
    else if (move == Move::Right)
    {
        m_cursorIdx = old + delta;
        if (!stepViewRight(step))
            return;
    }
    else if (move == Move::Recentre)
        recentreView(step);
    finishCursorMove(move != Move::None, extendSelection);
}

void MultiValueGraph::clampCursorView(const CursorStep& step, int& newStart, int& newEnd)
{
    newStart = std::max(std::min(newStart, step.count - 1), 0);
    newEnd = std::max(std::min(newEnd, step.count - 1), newStart);
    m_cursorIdx = std::max(std::min(m_cursorIdx, newEnd), newStart);
}

bool MultiValueGraph::stepViewLeft(const CursorStep& step)
{
    int newEnd = step.last - 4 * step.margin;
    int amount = 4 * step.margin;
    if (newEnd < step.span)
    {
        // Down to the log's first record, which a part step may reach.
        amount = step.first;
        newEnd = step.span;
    }
    int newStart = newEnd - step.span;
    if (step.first <= 0 || (newStart > 0 && step.r > amount))
        return false;
    clampCursorView(step, newStart, newEnd);
    std::vector<int> indexes;
    columnIndexesBefore(step.first, newStart, step.r, indexes);
    LogRecordMaps records;
    if (indexes.size() >= 2 && m_logHistory != nullptr)
        m_logHistory->getRecordsAt(indexes, records);
    std::vector<GraphColumn*> fresh;
    renderColumns(records, &fresh);
    while (!m_columns.empty() && m_columns.back()->recordIndex > newEnd)
    {
        delete m_columns.back();
        m_columns.pop_back();
    }
    m_columns.insert(m_columns.begin(), fresh.begin(), fresh.end());
    return true;
}

bool MultiValueGraph::stepViewRight(const CursorStep& step)
{
    int newEnd = step.last + 4 * step.margin;
    int amount = 4 * step.margin;
    if (newEnd >= step.count)
    {
        amount = step.count - step.last - 1;
        newEnd = step.count - 1;
    }
    int newStart = newEnd - step.span;
    if (step.r > amount)
        return false;
    clampCursorView(step, newStart, newEnd);
    LogRecordMaps records;
    fetchRecords(step.last + step.r, newEnd, records);
    std::vector<GraphColumn*> fresh;
    renderColumns(records, &fresh);
    size_t below = 0;
    while (below < m_columns.size() && m_columns[below]->recordIndex < newStart)
        delete m_columns[below++];
    m_columns.erase(m_columns.begin(), m_columns.begin() + static_cast<long>(below));
    m_columns.insert(m_columns.end(), fresh.begin(), fresh.end());
    return true;
}

void MultiValueGraph::recentreView(const CursorStep& step)
{
    const int half = step.span / 2;
    m_cursorIdx = std::max(std::min(m_cursorIdx, step.count - half - 1), half);
    snapCursorToColumn();
    int newStart = m_cursorIdx - half;
    int newEnd = newStart + step.span;
    clampCursorView(step, newStart, newEnd);
    replaceColumns(newStart, newEnd);
}

void MultiValueGraph::finishCursorMove(bool viewMoved, bool extendSelection)
{
    layoutColumns();
    dropColumnsLeftOfView();
    // The cursor never stands on a record whose column fell off the left edge.
    if (!m_columns.empty() && m_cursorIdx < firstVisibleIndex())
        m_cursorIdx = firstVisibleIndex();
    if (!m_columns.empty() && m_cursorIdx > lastVisibleIndex())
        m_cursorIdx = lastVisibleIndex();
    snapCursorToColumn();
    if (!extendSelection)
        m_selectionIdx = -1;
    m_keyZoomPending = true;
    buildSelectionBand();
    updateSelectionInfo();
    refreshValueBoxes(false, false);
    updateScrollBar();
    drawSummaryBar(-1);
    if (viewMoved)
    {
        drawTimeRuler();
        composeColumnLayer(false);
    }
}

void MultiValueGraph::jumpCursorTo(int index)
{
    const int count = recordCount();
    if (count < m_minRecordCount)
        return;
    const int r = std::max(m_resolution, 1);
    const int d = index - m_cursorIdx;
    m_cursorIdx = index;
    const int first = firstVisibleIndex();
    const int last = lastVisibleIndex();
    const int width = r * (visibleColumnCount() + 1);
    int start = 0;
    int end = 0;
    if (last + d <= count - 1)
    {
        start = first + d;
        end = last + d;
    }
    else
    {
        start = count - 1 - width;
        end = count - 1;
    }
    if (start < 0)
    {
        start = 0;
        end = startViewEnd();
    }
    // A log shorter than the view ends it early.
    end = std::min(end, count - 1);
    m_cursorIdx = std::max(std::min(m_cursorIdx, end), start);
    replaceColumns(start, end);
    composeColumnLayer(true);
    if (GraphColumn* column = snapCursorToColumn())
        updateValueBoxes(column->getRecord(), false, true);
    updateScrollBar();
    drawTimeRuler();
    drawSummaryBar(-1);
    m_keyZoomPending = true;
}

bool MultiValueGraph::scrollTo(int target)
{
    const int count = recordCount();
    const int first = firstVisibleIndex();
    if (count < m_minRecordCount || target == first)
        return false;
    const int r = std::max(m_resolution, 1);
    const int last = lastVisibleIndex();
    if (std::abs(target - first) < r)
        target = target < first ? first - r : first + r;
    target = std::min(target, count - 1 - (last - first));
    target = std::max(target, 0);
    moveColumns(target, last + (target - first));
    composeColumnLayer(true);
    drawTimeRuler();
    updateScrollBar();
    return true;
}

void MultiValueGraph::OnMouseWheel(wxMouseEvent& event)
{
    const int rotation = event.GetWheelRotation();
    if (recordCount() < m_minRecordCount || inEditMode() || rotation == 0 || m_columns.empty())
    {
        event.Skip();
        return;
    }
    // Towards the user, or to the right on a horizontal wheel, is later in the log.
    const bool horizontal = event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL;
    const bool forward = horizontal ? rotation > 0 : rotation < 0;
    const int delta = std::max(event.GetWheelDelta(), 1);
    const int notches = std::max(std::abs(rotation) / delta, 1);
    if (event.ControlDown() && !horizontal)
    {
        // Away from the user zooms in.
        for (int i = 0; i < notches; ++i)
            stepMagnify(forward ? -m_magnifySteps : m_magnifySteps);
        updateScrollBar();
    }
    else
    {
        // A tenth of the shown records per notch; scrollTo moves at least one column.
        const int first = firstVisibleIndex();
        const int step = std::max((lastVisibleIndex() - first) / 10, 1) * notches;
        if (!scrollTo(forward ? first + step : first - step))
            return;
        buildSelectionBand();
        drawSummaryBar(-1);
    }
    requestRedraw();
}

void MultiValueGraph::followRecord(int index)
{
    const int count = recordCount();
    if (count < m_minRecordCount || index < 0 || index >= count || index == m_cursorIdx || m_columns.empty())
        return;
    const int r = std::max(m_resolution, 1);
    const int first = firstVisibleIndex();
    const int last = lastVisibleIndex();
    const bool cursorShown = m_cursorIdx >= first && m_cursorIdx <= last;
    if (cursorShown && index > m_cursorIdx && index <= last)
    {
        // Forward by whole columns within the view, which scrolls on ahead of the cursor as
        // it nears the right edge.
        const int steps = (index - m_cursorIdx) / r;
        if (steps > 0)
            moveCursorBy(steps, false);
    }
    else
    {
        if (index < first || index > last)
            scrollTo(index - (last - first) / 2);
        m_selectionIdx = -1;
        m_cursorIdx = index;
        if (GraphColumn* column = snapCursorToColumn())
            updateValueBoxes(column->getRecord(), false, true);
        buildSelectionBand();
        updateSelectionInfo();
        drawSummaryBar(-1);
        updateScrollBar();
    }
    // The history is where the replay put it, or the replay moves it itself.
    m_keyZoomPending = false;
    requestRedraw();
}

void MultiValueGraph::refresh(DoubleHash* values)
{
    // The ring-buffer inputs push from their own threads; the view is the GUI thread's.
    if (values == nullptr || m_logHistory == nullptr || !wxThread::IsMain())
        return;
    // Live data grows the history: the graph shows it as it comes, with the frame the gauges
    // show. Not from within the push: starting the graph sorts the manager's viewer list.
    if (m_logHistory->getFileName().empty() && !isPlaying() && !m_liveLengthPending)
    {
        m_liveLengthPending = true;
        const int period = liveTakePeriodMs();
        const long long wait = m_liveTakenAtMs + period - wxGetLocalTimeMillis().GetValue();
        if (wait > 0 && wait <= period)
            m_liveTakeTimer.StartOnce(static_cast<int>(wait));
        else
            CallAfter(&MultiValueGraph::takeLiveRecords);
    }
    if (!m_initialized)
        return;
    // A withdrawn index names no record: the cursor stays where it is.
    double reading = 0.0;
    if (!LiveReading::read(values, "rtidx", reading) || !LiveValue::isLive(reading))
        return;
    const int index = static_cast<int>(reading);
    // Moving the cursor here leaves the value; only a replayed record changes it. What it
    // holds when the graph starts may be left from an earlier input.
    const bool known = m_liveIndexKnown;
    m_liveIndexKnown = true;
    if (!known || index == m_lastLiveIndex)
    {
        m_lastLiveIndex = index;
        return;
    }
    m_lastLiveIndex = index;
    if (!isPlaying() && !m_searchRunning && !m_logHistory->getFileName().empty())
        followRecord(index);
}

void MultiValueGraph::withdrawValues()
{
    // A log's records are what they are whatever the link does.
    if (m_logHistory == nullptr || !m_logHistory->getFileName().empty())
        return;
    // Also when withdrawn already: frames that reached the history between two withdrawals,
    // and that the graph takes in only later, are no sign of a live link either.
    m_withdrawnRecords = m_logHistory->getRecordCount(LogHistoryBase::LHK_REALTIME);
    if (m_liveWithdrawn)
        return;
    m_liveWithdrawn = true;
    m_withdrawnAtMs = wxGetLocalTimeMillis().GetValue();
    m_withdrawnAt = m_cursorIdx;
    if (!m_initialized)
        return;
    refreshValueBoxes(false, true);
    requestRedraw();
}

bool MultiValueGraph::showsWithdrawnValues() const
{
    if (!m_liveWithdrawn || m_logHistory == nullptr || !m_logHistory->getFileName().empty())
        return false;
    // What the boxes read when the link went, the newest record then (a graph that followed the
    // records may stand a step behind it, or have had no cursor yet) and the newest now stood for
    // live values; a record the user moves back to is history to look at.
    const int step = std::max(m_resolution, 1);
    return m_cursorIdx == m_withdrawnAt || m_cursorIdx + step > recordCount() - 1 ||
           m_cursorIdx + step >= m_withdrawnRecords - 1;
}

void MultiValueGraph::OnLiveTakeTimer(wxTimerEvent& /*event*/)
{
    takeLiveRecords();
}

int MultiValueGraph::liveTakePeriodMs() const
{
    return std::min(std::max(kLiveTakePeriodMs, kLiveTakeShare * m_liveTakeCostMs), kLiveTakeLongestPeriodMs);
}

void MultiValueGraph::takeLiveRecords()
{
    const long long began = wxGetLocalTimeMillis().GetValue();
    m_liveTakenAtMs = began;
    takeLiveLength();
    m_liveTakeCostMs = static_cast<int>(std::max(wxGetLocalTimeMillis().GetValue() - began, 0LL));
}

void MultiValueGraph::takeLiveLength()
{
    m_liveLengthPending = false;
    // The view's steps below each set the scroll bar; the newest record's place is what shows.
    const ScrollBarHold hold(*this);
    if (m_logHistory == nullptr || !m_logHistory->getFileName().empty() || isPlaying())
    {
        // The breaks were the live session's.
        if (m_logHistory != nullptr && !m_logHistory->getFileName().empty())
            m_liveBreaks.clear();
        if (m_livePaused)
        {
            m_livePaused = false;
            updateSelectionInfo();
        }
        return;
    }
    const int count = m_logHistory->getRecordCount(LogHistoryBase::LHK_REALTIME);
    if (count == recordCount())
        return;
    // Records that came after the values were withdrawn: the link is live again; the view's
    // refresh below renders the boxes anew. Records stored before it, which the graph takes in
    // only now, are no sign of a live link.
    const size_t breaks = m_liveBreaks.size();
    if (count > m_withdrawnRecords)
    {
        // Records came again after a break in a session: the ruler marks where. A new session
        // (the history emptied) has no break of the old one.
        if (m_liveWithdrawn && m_withdrawnRecords > 0 && m_withdrawnRecords <= recordCount())
        {
            const long long away = wxGetLocalTimeMillis().GetValue() - m_withdrawnAtMs;
            m_liveBreaks.push_back({m_withdrawnRecords, static_cast<double>(away) / 1000.0});
            // A line that drops now and then for hours keeps the newest breaks only: the
            // ruler walks them at every draw.
            if (m_liveBreaks.size() > kMaxLiveBreaks)
                m_liveBreaks.erase(m_liveBreaks.begin());
        }
        m_liveWithdrawn = false;
    }
    if (count < recordCount())
        m_liveBreaks.clear();
    if (!m_initialized)
    {
        if (count >= m_minRecordCount)
            InitGauge();
        return;
    }
    // A view of the whole session takes in the new records too; one that reached the newest
    // record moves on with them; one the user took elsewhere stays where it is.
    const int previous = recordCount();
    const int step = std::max(m_resolution, 1);
    const bool atEnd = m_columns.empty() || lastVisibleIndex() + step >= previous - 1;
    const bool whole = atEnd && (m_columns.empty() || firstVisibleIndex() <= step);
    m_recordCount = count;
    // A marker added while the link runs lands on the next record that came; the summary bar
    // is drawn anew below in every case.
    loadMarkerRecords();
    if (whole)
    {
        m_resolution = 0;
        m_magnifyRatio = 1;
        initView();
    }
    // A hovered or selected symbol goes with a full reset, as it always did.
    const bool follows = atEnd && count >= m_minRecordCount;
    const bool paused = m_livePaused;
    m_livePaused = !follows && count >= m_minRecordCount;
    m_followLive = !m_livePaused;
    if (m_livePaused != paused)
        updateSelectionInfo();
    const unsigned summaries = m_summaryDraws;
    if (m_hoverSymbol.empty() && m_selectedSymbol.empty())
        takeInGrownHistory(whole, !follows);
    else
        resetView();
    // Moving the cursor draws the summary bar again; when it did not move, the count did.
    if (follows)
        followRecord(count - 1);
    if (m_summaryDraws == summaries)
        drawSummaryBar(-1);
    // A break's mark goes on the ruler now, not when the view next moves.
    if (m_liveBreaks.size() != breaks)
        drawTimeRuler();
    // The time box and the status line have asked for their paint at once: the rest of the
    // graph goes into the same paint, not into a second one a tick later.
    if (m_needsRedraw && m_refreshTimer.IsRunning())
    {
        m_refreshTimer.Stop();
        m_needsRedraw = false;
        refreshAroundToolbar();
    }
}

void MultiValueGraph::takeInGrownHistory(bool columnsRedrawn, bool summaryBar)
{
    // Only the records changed: the theme, the layout, the backdrop, the cursor and marker
    // pictures and the shown columns stay as they are (a view of the whole session has just
    // drawn its columns again); what hangs on the record count is drawn anew.
    // The ruler hangs on the columns only: a view that moves on draws it as it moves.
    refreshValueBoxes(true, true);
    if (summaryBar)
        drawSummaryBar(-1);
    if (columnsRedrawn)
        drawTimeRuler();
    buildSelectionBand();
    requestRedraw();
    updateScrollBar();
}

void MultiValueGraph::togglePlayback()
{
    if (isPlaying())
    {
        m_playTimer.Stop();
        return;
    }
    const int count = recordCount();
    if (count < m_minRecordCount || m_columns.empty())
        return;
    const int r = std::max(m_resolution, 1);
    // At the end of the log a replay starts again at its start.
    if (m_cursorIdx + r > count - 1 || m_cursorIdx < 0)
    {
        followRecord(0);
        seekLogToCursor();
    }
    schedulePlayStep();
}

void MultiValueGraph::schedulePlayStep()
{
    const int count = recordCount();
    const int next = m_cursorIdx + std::max(m_resolution, 1);
    if (m_logHistory == nullptr || next > count - 1)
        return;
    const std::unique_ptr<DoubleHash> now = m_logHistory->getRecord(m_cursorIdx);
    const std::unique_ptr<DoubleHash> then = m_logHistory->getRecord(next);
    const int recorded = recordTimeMs(then.get()) - recordTimeMs(now.get());
    // Never faster than the graph repaints.
    m_playTimer.StartOnce(std::max(recorded, m_refreshPeriod));
}

void MultiValueGraph::OnPlayTimer(wxTimerEvent& /*event*/)
{
    const int next = m_cursorIdx + std::max(m_resolution, 1);
    if (next > recordCount() - 1)
        return;
    followRecord(next);
    seekLogToCursor();
    schedulePlayStep();
}

bool MultiValueGraph::fillWidthWithShortLog()
{
    const int count = recordCount();
    if (count < m_minRecordCount || m_columns.empty() || m_columns.front()->x <= 0)
        return false;
    const int r = std::max(m_resolution, 1);
    // Records still to be shown at either end: the view is not at the log's size yet.
    if (firstVisibleIndex() > 0 || lastVisibleIndex() + r <= count - 1)
        return false;
    const int width = GetClientSize().GetWidth();
    const int minSize = std::max(m_minDataSize, 1);
    int magnify = m_magnifyRatio;
    int resolution = r;
    if (resolution > 1)
    {
        // As many columns as the width holds at the current column width, or more.
        const int wanted = (width + columnWidth() - 1) / std::max(columnWidth(), 1);
        resolution = std::max((count - 1) / std::max(wanted, 1), 1);
    }
    if (resolution == 1 && (count - 1) * std::max(magnify, minSize) < width)
        magnify = (width + count - 2) / (count - 1);
    magnify = std::min(std::max(magnify, 1), std::max(m_maxMagnify, 1));
    if (magnify == m_magnifyRatio && resolution == r)
        return false;
    return setMagnifyZoom(magnify, resolution, true);
}

void MultiValueGraph::adjustColumnsToWidth()
{
    const int count = recordCount();
    if (count < m_minRecordCount)
        return;
    const int r = std::max(m_resolution, 1);
    const int first = firstVisibleIndex();
    const int last = lastVisibleIndex();
    const int need = viewSpan();
    const int have = last - first + r;
    int wantStart = last - need;
    if (have < need && !m_columns.empty())
    {
        wantStart = std::max(std::min(std::max(wantStart, 0), count - 1), 0);
        LogRecordMaps records;
        std::vector<GraphColumn*> fresh;
        if (first - r <= wantStart)
        {
            const int from = std::max(std::min(last + r, count - 1), r);
            int to = std::max(std::min(last + r + (need - have), count - 1), from);
            // No more than the width holds, or the first columns would fall off the left edge.
            to = std::min(to, first + (visibleColumnCount() - 1) * r);
            // At the log's end nothing follows the last column.
            if (from > last && to >= from)
            {
                fetchRecords(from, to, records);
                renderColumns(records, &fresh);
                m_columns.insert(m_columns.end(), fresh.begin(), fresh.end());
            }
        }
        else
        {
            std::vector<int> indexes;
            columnIndexesBefore(first, wantStart, r, indexes);
            if (indexes.size() >= 2 && m_logHistory != nullptr)
                m_logHistory->getRecordsAt(indexes, records);
            renderColumns(records, &fresh);
            m_columns.insert(m_columns.begin(), fresh.begin(), fresh.end());
        }
    }
    else if (have > need)
    {
        size_t below = 0;
        while (below < m_columns.size() && m_columns[below]->recordIndex < last - need)
            delete m_columns[below++];
        m_columns.erase(m_columns.begin(), m_columns.begin() + static_cast<long>(below));
    }
    if (GetClientSize().GetHeight() != m_lastClientHeight)
        rebuildColumns();
    composeColumnLayer(true);
    // A log that the grown width shows whole does not fill it at its old column width.
    fillWidthWithShortLog();
}

void MultiValueGraph::initZoomBox()
{
    wxArrayString entries;
    for (int n = m_maxMagnify; n >= 1; --n)
        entries.Add(wxString::Format("%i%%", n * 100));
    const int fitting = GetClientSize().GetWidth() / std::max(m_minDataSize, 1) + 1;
    const int largest = static_cast<int>(std::ceil(static_cast<double>(recordCount()) / fitting));
    for (int i = 2; i <= largest; ++i)
        entries.Add(wxString::Format("1/%i", i));
    m_toolbar->setToolState("zoomboxinit", wxVariant(entries));
}

void MultiValueGraph::updateZoomBox()
{
    const wxString text = m_resolution > 1 ? wxString::Format("1/%i", m_resolution)
                                           : wxString::Format("%i%%", m_magnifyRatio * 100);
    m_toolbar->setToolState("setzoom", wxVariant(text));
}

void MultiValueGraph::OnScroll(wxScrollEvent& event)
{
    if (scrollTo(event.GetPosition()))
    {
        requestRedraw();
        SetFocus();
    }
}

void MultiValueGraph::OnSearchResultSelected(GeneralEvent& event)
{
    const wxVariantHash& values = event.getValues();
    const auto start = values.find("start_idx");
    if (start == values.end() || values.find("end_idx") == values.end())
        return;
    long index = 0;
    if (!start->second.Convert(&index))
        return;
    m_selectionIdx = -1;
    jumpCursorTo(static_cast<int>(index));
    requestRedraw();
}
