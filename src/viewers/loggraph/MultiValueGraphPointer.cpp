// MultiValueGraph, split by concern: the pointer, its state word and what its buttons do.
#include "viewers/loggraph/MultiValueGraph.h"

#include "foundation/common/Logger.h"
#include "viewers/loggraph/GraphColumn.h"
#include "viewers/loggraph/MVG_ToolbarPanel.h"

#include <algorithm>

void MultiValueGraph::setStockCursor(int id)
{
    m_cursorId = id;
    showCursorById(id);
}

// Returns the name of the first title region that contains the point. An empty string means that
// no title was hit.
wxString MultiValueGraph::symbolTitleAt(const wxPoint& point) const
{
    for (const auto& entry : m_symbolTitleRegions)
    {
        if (entry.second.Contains(point) == wxInRegion)
            return entry.first;
    }
    return wxString();
}

// Recomputes the hover bits and the cursor shape for one position. The tests run from the graph to
// the summary markers and a later hit overrides the shape of an earlier one, so their order is the
// priority. Drag bits are kept while the pointer stays inside the graph. Outside it the whole word
// is cleared first, which also ends a running drag.
void MultiValueGraph::updatePointerState(const wxPoint& point)
{
    // Both far edges are inclusive: with x 10 and width 100 the graph covers 10 to 109.
    const bool inGraph = point.x >= m_graphRect.x && point.x <= m_graphRect.x + m_graphRect.width - 1 &&
                         point.y >= m_graphRect.y && point.y <= m_graphRect.y + m_graphRect.height - 1;
    int shape = -2;
    if (inGraph)
    {
        m_pointerState |= MGCS_OVER_GRAPH;
        shape = wxCURSOR_IBEAM;
    }
    else
        m_pointerState = 0;

    // The selection ends can be grabbed only inside the graph, and not while a new selection is
    // being drawn.
    if ((m_pointerState & MGCS_OVER_GRAPH) != 0 && hasSelection() && (m_pointerState & MGCS_IN_SELECT) == 0)
    {
        const GraphColumn* farEnd = columnAtIndex(m_selectionIdx);
        const GraphColumn* cursorEnd = columnAtIndex(m_cursorIdx);
        const int sx = farEnd != nullptr ? farEnd->x : -1;
        const int cx = cursorEnd != nullptr ? cursorEnd->x : -1;
        // An end is grabbed from its column x rightwards by half the cursor width: with a width of
        // 10 and a column at 200, 200 to 205 count.
        const int zone = m_sizeCursorWidth / 2;
        // While this end is dragged its hover bit is left alone. OnLeftUp tests that bit on
        // release, when the pointer may be outside the zone.
        if ((m_pointerState & MGCS_IN_SELECT_RESIZE_START) == 0)
        {
            if (sx <= point.x && point.x <= sx + zone)
                m_pointerState |= MGCS_OVER_SELECT_RESIZE_START;
            else
                m_pointerState &= ~MGCS_OVER_SELECT_RESIZE_START;
        }
        if ((m_pointerState & MGCS_IN_SELECT_RESIZE_CURRENT) == 0)
        {
            if (cx <= point.x && point.x <= cx + zone)
                m_pointerState |= MGCS_OVER_SELECT_RESIZE_CURRENT;
            else
                m_pointerState &= ~MGCS_OVER_SELECT_RESIZE_CURRENT;
        }
        if ((m_pointerState & (MGCS_OVER_SELECT_RESIZE_START | MGCS_OVER_SELECT_RESIZE_CURRENT)) != 0)
            shape = wxCURSOR_SIZEWE;
    }

    if ((m_pointerState & MGCS_OVER_HELPPANEL) == 0)
    {
        const wxString title = symbolTitleAt(point);
        if (!title.empty())
        {
            m_hoverSymbol = title;
            shape = wxCURSOR_HAND;
            m_pointerState |= MGCS_OVER_SYMBOL_TITLE;
        }
        else
            m_pointerState &= ~MGCS_OVER_SYMBOL_TITLE;
    }

    // The summary bar lies below the graph after the separator: with bottom 199, separator 4 and
    // bar size 20 it takes y 204 to 223.
    const int bottom = m_graphRect.y + m_graphRect.height - 1;
    if (bottom + m_cellSeparator < point.y && point.y <= bottom + m_cellSeparator + m_summaryBarSize)
    {
        m_pointerState |= MGCS_OVER_SUMMARY_BAR;
        shape = wxCURSOR_CROSS;
    }
    else
        m_pointerState &= ~MGCS_OVER_SUMMARY_BAR;

    // The marker highlight ends whenever the pointer is over no marker, wherever it went.
    bool overMarker = false;
    if ((m_pointerState & MGCS_OVER_SUMMARY_BAR) != 0)
    {
        // Markers are tested only over the bar, and where rectangles overlap the first entry wins.
        for (const auto& entry : m_summaryMarkerRects)
        {
            const wxRect& rect = entry.second;
            if (point.x >= rect.x && point.x <= rect.x + rect.width && point.y >= rect.y &&
                point.y <= rect.y + rect.height)
            {
                shape = wxCURSOR_HAND;
                m_hoverSummaryMarker = entry.first;
                overMarker = true;
                break;
            }
        }
    }
    if (overMarker)
        m_pointerState |= MGCS_OVER_SUMMARY_MARKER;
    else
        m_pointerState &= ~MGCS_OVER_SUMMARY_MARKER;
    if (shape != m_cursorId)
        setStockCursor(shape);
}

// Moves the log's own cursor to the graph's, provided that the toolbar's refreshgauges state is on
// and the history has a file name.
void MultiValueGraph::seekLogToCursor()
{
    if (m_logHistory == nullptr || !m_toolbar->getToolState("refreshgauges").GetBool())
        return;
    if (!m_logHistory->getFileName().empty())
        m_logHistory->setCursor(m_cursorIdx, true);
}

// Puts the cursor on the column nearest to x and does nothing if there is none. With
// anchorSelection the other end of the selection moves to the same record. Later calls without it
// move the cursor end alone, which is how a drag widens the selection.
void MultiValueGraph::setCursorAtX(int x, bool anchorSelection, bool seekLog)
{
    GraphColumn* column = nearestColumnToX(x);
    if (column == nullptr)
        return;
    m_cursorIdx = column->recordIndex;
    updateValueBoxes(column->getRecord(), false, false);
    buildSelectionBand();
    if (anchorSelection)
        m_selectionIdx = m_cursorIdx;
    updateSelectionInfo();
    requestRedraw();
    if (seekLog)
        seekLogToCursor();
    drawSummaryBar(-1);
}

void MultiValueGraph::selectSymbol(const wxString& name)
{
    drawBackdrop(name);
    requestRedraw();
}

void MultiValueGraph::OnEnterWindow(wxMouseEvent& event)
{
    // A drag cut off by leaving the window is not resumed on return.
    m_pointerState = 0;
    event.Skip();
}

void MultiValueGraph::OnLeaveWindow(wxMouseEvent& event)
{
    m_pointerState = 0;
    // This id differs from every shape updatePointerState() picks, so the next motion over the
    // graph sets its cursor again.
    setStockCursor(-5);
    event.Skip();
}

// Refreshes the pointer state first, then lets the running drag follow the pointer. Drawing a new
// selection returns early, while dragging an existing end goes on to the marker highlight below.
void MultiValueGraph::OnMotion(wxMouseEvent& event)
{
    event.Skip();
    if (recordCount() < m_minRecordCount)
        return;
    if (inEditMode())
    {
        setStockCursor(-4);
        return;
    }
    const wxPoint point = event.GetPosition();
    updatePointerState(point);
    if ((m_pointerState & MGCS_IN_SELECT) != 0)
    {
        // The log is not sought during the drag; OnLeftUp does that once at the end.
        setCursorAtX(point.x, false, false);
        return;
    }
    const auto followEnd = [this] {
        buildSelectionBand();
        updateSelectionInfo();
        drawSummaryBar(-1);
        requestRedraw();
    };
    if ((m_pointerState & MGCS_IN_SELECT_RESIZE_START) != 0)
    {
        // Without a column under the pointer the end keeps its last record.
        if (GraphColumn* column = columnAtX(point.x))
            m_selectionIdx = column->recordIndex;
        followEnd();
    }
    if ((m_pointerState & MGCS_IN_SELECT_RESIZE_CURRENT) != 0)
    {
        if (GraphColumn* column = columnAtX(point.x))
        {
            m_cursorIdx = column->recordIndex;
            updateValueBoxes(column->getRecord(), false, false);
        }
        followEnd();
    }
    if ((m_pointerState & MGCS_OVER_SUMMARY_MARKER) != 0)
    {
        drawSummaryBar(m_hoverSummaryMarker);
        updateHoverToolTip(m_hoverSummaryMarker);
        requestRedraw();
    }
    else if (m_hoverSummaryMarker != -1)
    {
        // The reset to -1 makes this cleanup run once after leaving a marker and not on each
        // further motion.
        m_hoverSummaryMarker = -1;
        drawSummaryBar(-1);
        updateHoverToolTip(-1);
        requestRedraw();
    }
}

// Acts on the hover bits left by the last motion; only the coordinates come from this event. A
// title click returns at once, and inside the graph the selection start wins over the cursor end
// where their grab zones overlap. Shift moves the cursor end and keeps the other one.
void MultiValueGraph::OnLeftDown(wxMouseEvent& event)
{
    event.Skip();
    if (recordCount() < m_minRecordCount || inEditMode())
        return;
    SetFocus();
    const wxPoint point = event.GetPosition();
    m_mouseDownX = point.x;
    m_mouseDownY = point.y;
    if ((m_pointerState & MGCS_OVER_HELPPANEL) != 0)
        return;
    if ((m_pointerState & MGCS_OVER_SYMBOL_TITLE) != 0)
    {
        Logger::logMessage(0, "m_hoverSymbol=%s", m_hoverSymbol);
        selectSymbol(m_hoverSymbol);
        return;
    }
    if ((m_pointerState & MGCS_OVER_GRAPH) != 0)
    {
        if ((m_pointerState & MGCS_OVER_SELECT_RESIZE_START) != 0)
            m_pointerState |= MGCS_IN_SELECT_RESIZE_START;
        else if ((m_pointerState & MGCS_OVER_SELECT_RESIZE_CURRENT) != 0)
            m_pointerState |= MGCS_IN_SELECT_RESIZE_CURRENT;
        else if (event.ShiftDown())
            setCursorAtX(point.x, false, true);
        else if ((m_pointerState & MGCS_IN_SELECT) == 0)
        {
            // The old selection is dropped first, then both ends are set to the clicked record.
            m_selectionIdx = -1;
            setCursorAtX(point.x, true, true);
            m_pointerState |= MGCS_IN_SELECT;
        }
    }
    if ((m_pointerState & MGCS_OVER_SUMMARY_BAR) != 0)
    {
        int target = 0;
        if ((m_pointerState & MGCS_OVER_SUMMARY_MARKER) != 0)
            target = m_hoverSummaryMarker;
        else
        {
            m_selectionIdx = -1;
            // At least 1, as the next line divides by it.
            const int width = std::max(GetClientSize().GetWidth(), 1);
            // The click's share of the window width picks the record: x 250 of 500 with 1000
            // records gives 500.
            target = static_cast<int>(recordCount() * (static_cast<double>(point.x) / width));
            m_cursorIdx = target;
            seekLogToCursor();
            drawSummaryBar(-1);
        }
        // Centres the target: with 400 to 600 visible and target 500 the view scrolls to 400.
        scrollTo(target - (lastVisibleIndex() - firstVisibleIndex()) / 2);
        requestRedraw();
    }
}

// Ends the drag. A new selection, or a release with Shift held, sets the cursor end a last time
// and now seeks the log; a dragged selection end just stays where the last motion put it.
void MultiValueGraph::OnLeftUp(wxMouseEvent& event)
{
    if (recordCount() < m_minRecordCount || inEditMode())
    {
        event.Skip();
        return;
    }
    const int x = event.GetPosition().x;
    if ((m_pointerState & MGCS_OVER_GRAPH) != 0)
    {
        if ((m_pointerState & MGCS_OVER_SELECT_RESIZE_START) != 0)
            m_pointerState &= ~MGCS_IN_SELECT_RESIZE_START;
        else if ((m_pointerState & MGCS_OVER_SELECT_RESIZE_CURRENT) != 0)
            m_pointerState &= ~MGCS_IN_SELECT_RESIZE_CURRENT;
        else if (event.ShiftDown() || (m_pointerState & MGCS_IN_SELECT) != 0)
            setCursorAtX(x, false, true);
    }
    // Every release ends whatever drag runs, with Shift held too.
    m_pointerState &= ~(MGCS_IN_SELECT | MGCS_IN_SELECT_RESIZE_START | MGCS_IN_SELECT_RESIZE_CURRENT);
    m_mouseDownX = -1;
    m_mouseDownY = -1;
}
