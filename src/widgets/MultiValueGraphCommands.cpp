// MultiValueGraph, split by concern: the key and toolbar commands, markers and symbol scales.
#include "widgets/MultiValueGraph.h"

#include "bitmapcanvas/bcLabel.h"
#include "bitmapcanvas/SearchResultDialog.h"
#include "common/BuildVariant.h"
#include "common/GeneralEvent.h"
#include "common/Logger.h"
#include "common/wxRealRect.h"
#include "config/ConfigFile.h"
#include "platform/wxKeyBind.h"
#include "widgets/MarkerSettingsDialog.h"
#include "widgets/MVG_ToolbarPanel.h"
#include "widgets/MultiGraphProfile.h"
#include "widgets/SearchDialog.h"
#include "widgets/wxHotKeyManager.h"

#include <wx/stopwatch.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
// The decimal number at the start of the text; false when there is none.
bool graphNavLeadingNumber(const wxString& text, long& number)
{
    // A named copy must hold the bytes, because begin and end point into it until the final
    // comparison.
    const std::string bytes = text.ToStdString();
    const char* begin = bytes.c_str();
    char* end = nullptr;
    // strtol skips leading blanks, takes a sign and stops at the first character that is no digit:
    // "150%" gives 150. With no digits it leaves end at begin and number at 0, so callers must
    // test the result, not the number.
    number = std::strtol(begin, &end, 10);
    return end != begin;
}
} // namespace

// Turns a key press into a command name through the hot key manager and hands it to runKeyCommand.
// The select modifier is looked up apart from the command, so one binding serves both a plain
// cursor move and a selecting one.
void MultiValueGraph::OnKeyDown(wxKeyEvent& event)
{
    // In edit mode no graph command may run, so the key is passed on untouched.
    if (inEditMode())
    {
        event.Skip();
        return;
    }
    // A timing aid for the console variant: the band is built 1000 times and the total logged in
    // milliseconds, so 250 means 0.25 ms for one build. The key is not used up by this and still
    // goes through the command lookup below.
    if (BuildVariant::isConsole() && event.GetKeyCode() == 71)
    {
        Logger::logMessage(0, "start");
        const wxStopWatch watch;
        for (int i = 0; i < 1000; ++i)
            buildSelectionBand();
        Logger::logMessage(0, "time: %i", static_cast<int>(watch.Time()));
    }
    const wxString selText = m_hotKeyManager->GetKeyStringsBySymbol("MG_SELECT_GLOBAL_MODIFIER");
    const wxString modText = wxKeyBind::KeyModifierToString(wxKeyBind::GetKeyModifier(event));
    // Without a bound select modifier no key selects.
    const bool select = !selText.empty() && modText.Contains(selText);
    // The select modifier is passed in so that the lookup can leave it out: with Shift bound,
    // Shift+Left finds the same command as Left.
    const wxString command = m_hotKeyManager->GetKeyEventString(event, selText);
    // The anchor has to be set before the command moves the cursor, or the selection would start
    // at the new place. An anchor that is already set stays, so repeated moves extend the same
    // selection.
    if (select && m_selectionIdx == -1)
        m_selectionIdx = m_cursorIdx;
    // A key that no command took is skipped so that wxWidgets goes on with its normal handling.
    if (!runKeyCommand(command, select))
        event.Skip();
}

// Runs one command by name and returns whether the name was taken, not whether anything changed: a
// command with nothing to do still returns true, so its key goes no further. The select flag
// reaches only the moves made with moveCursorBy; the page and whole-log moves go through
// jumpCursorTo without it.
bool MultiValueGraph::runKeyCommand(const wxString& command, bool select)
{
    // An empty name means that the key has no binding.
    if (command.empty())
        return false;
    const int count = recordCount();
    const int first = firstVisibleIndex();
    const int last = lastVisibleIndex();
    // Branches that find nothing to change clear this; it does not affect the return value.
    bool repaint = true;
    if (command.StartsWith("MG_MOVE_CURSOR_"))
    {
        // The fast step is a multiple of the small one: a small step of 2 with an acceleration of
        // 10 moves by 20 records.
        const int fast = m_cursorAccel * m_cursorSmallStep;
        // The prefix is 15 characters long, so "MG_MOVE_CURSOR_FAST_LEFT" leaves "FAST_LEFT".
        const wxString move = command.Mid(15);
        // A new move needs an entry both in this list and in the chain below. If it is missing
        // from the chain, the last else sends the cursor to the end of the log.
        const bool known = move == "SIMPLE_LEFT" || move == "SIMPLE_RIGHT" || move == "FAST_LEFT" ||
                           move == "FAST_RIGHT" || move == "START" || move == "END" || move == "PAGE_LEFT" ||
                           move == "PAGE_RIGHT" || move == "GRAPH_START" || move == "GRAPH_END";
        if (!known)
            return false;
        // The name is checked before the lock, so an unknown move is refused in either state.
        // While m_locked is off, a known move is used up without moving the cursor or asking for a
        // redraw.
        if (!m_locked)
            return true;
        // moveCursorBy takes a distance and jumpCursorTo a record index. With records 100 to 300
        // shown and the cursor at 250, START moves by -150 to 100, PAGE_LEFT jumps to 50 and
        // PAGE_RIGHT to 450. END stops m_resolution short of the last shown index.
        if (move == "SIMPLE_LEFT")
            moveCursorBy(-m_cursorSmallStep, select);
        else if (move == "SIMPLE_RIGHT")
            moveCursorBy(m_cursorSmallStep, select);
        else if (move == "FAST_LEFT")
            moveCursorBy(-fast, select);
        else if (move == "FAST_RIGHT")
            moveCursorBy(fast, select);
        else if (move == "START")
            moveCursorBy(first - m_cursorIdx, select);
        else if (move == "END")
            moveCursorBy(last - m_cursorIdx - m_resolution, select);
        else if (move == "PAGE_LEFT")
            jumpCursorTo(m_cursorIdx - (last - first));
        else if (move == "PAGE_RIGHT")
            jumpCursorTo(m_cursorIdx + (last - first));
        else if (move == "GRAPH_START")
            jumpCursorTo(m_resolution);
        else
            jumpCursorTo(count - 1);
    }
    else if (command == "MG_MAGNIFY_PLUS" || command == "MG_MAGNIFY_MINUS")
    {
        // When stepMagnify reports false, the scroll bar is left alone and no redraw is asked for.
        if (stepMagnify(command == "MG_MAGNIFY_PLUS" ? m_magnifySteps : -m_magnifySteps))
            updateScrollBar();
        else
            repaint = false;
    }
    else if (command == "MG_SHOW_MAGNIFY_BOX")
    {
    }
    else if (command == "MG_PLAY_PAUSE_LOG")
        togglePlayback();
    else if (command == "MG_MAGNIFY_ALL")
    {
        // The pair holds the magnification first and the resolution second, in the order
        // setMagnifyZoom takes them.
        const std::pair<int, int> all = fitAllMagnifyZoom();
        setMagnifyZoom(all.first, all.second, true);
    }
    else if (command == "MG_MAGNIFY_PREVIOUS")
        repaint = magnifyPrevious();
    else if (command == "MG_MAGNIFY_SELECTION")
    {
        // An index of -1 means that there is no selection, so there is no range to fit.
        if (m_selectionIdx == -1)
            repaint = false;
        else
            fitToRange(m_selectionIdx, m_cursorIdx);
    }
    else if (command == "MG_JUMP_TO_ZOOM_BOX")
    {
        // Only the keyboard focus moves, to the tool bar's zoom box; the graph itself stays as it
        // is.
        m_toolbar->setToolState("setfocus_to_zoombox", wxVariant(true));
        repaint = false;
    }
    else if (command == "MG_MAGNIFY_PLUS_FAST")
        scaleMagnify(2.0);
    else if (command == "MG_MAGNIFY_MINUS_FAST")
        scaleMagnify(0.5);
    else if (command == "MG_SYMBOL_MAGNIFY_PLUS" || command == "MG_SYMBOL_MAGNIFY_MINUS")
    {
        // The symbol commands work on the selected symbol and do nothing without one.
        if (m_selectedSymbol.empty())
            repaint = false;
        else if (count >= m_minRecordCount)
        {
            // The step is added, not multiplied: 1.0 goes to 1.2 and then 1.4. For a name the
            // profile lacks, getSymbolScale gives 0.0, but setSymbolScale then finds no symbol to
            // write to either.
            const double step = command == "MG_SYMBOL_MAGNIFY_PLUS" ? 0.2 : -0.2;
            setSymbolScale(m_selectedSymbol, getSymbolScale(m_selectedSymbol) + step);
            // The new scale is only stored in the profile so far; the prepared columns and value
            // boxes have to be rebuilt to show it.
            refreshSymbols();
        }
    }
    else if (command == "MG_SYMBOL_MAGNIFY_RESET")
    {
        if (m_selectedSymbol.empty())
            repaint = false;
        else
        {
            setSymbolScale(m_selectedSymbol, 1.0);
            refreshSymbols();
        }
    }
    else if (command == "MG_SYMBOL_MAGNIFY_RESET_ALL")
    {
        // An empty name stands for every symbol in every node, and a scale of 1.0 removes the
        // stored entries.
        setSymbolScale(wxString(), 1.0);
        refreshSymbols();
    }
    else if (command == "MG_SYMBOL_OFFSET_PLUS" || command == "MG_SYMBOL_OFFSET_MINUS" ||
             command == "MG_SYMBOL_OFFSET_RESET")
    {
        if (m_selectedSymbol.empty())
            repaint = false;
        else if (command == "MG_SYMBOL_OFFSET_PLUS")
            shiftSelectedSymbol(-1);
        else if (command == "MG_SYMBOL_OFFSET_MINUS")
            shiftSelectedSymbol(1);
        else
        {
            // Zero means no shift; the index operator adds the entry if the symbol had none.
            m_symbolShifts[m_selectedSymbol] = 0;
            refreshSymbols();
        }
    }
    else if (command == "MG_SYMBOL_OFFSET_RESET_ALL")
    {
        // The entries stay in the map with a shift of zero.
        for (auto& shift : m_symbolShifts)
            shift.second = 0;
        refreshSymbols();
    }
    else if (command == "MG_HELP")
    {
        // The label is centred anew on each use, so it fits the current graph area even after a
        // resize. The label size is rounded up to whole pixels: a width of 99.2 counts as 100, and
        // in an area 400 wide starting at x 10 the label is put at x 160.
        const wxRealSize size = m_helpLabel->getSize();
        m_helpLabel->setPosition(m_graphRect.x + (m_graphRect.width - static_cast<int>(std::ceil(size.width))) / 2,
                                 m_graphRect.y + (m_graphRect.height - static_cast<int>(std::ceil(size.height))) / 2);
        m_helpLabel->Show(!m_helpLabel->IsShown());
    }
    else if (command == "MG_SHOW_HIDE_TOOLBAR")
        toggleToolbar();
    else if (command == "MG_TAB_SELECT_SYMBOLS" || command == "MG_TAB_SELECT_SYMBOLS_PREV")
    {
        // An empty name means that there is no symbol to go to, and the present selection is kept.
        const wxString name = command == "MG_TAB_SELECT_SYMBOLS" ? nextSymbol() : previousSymbol();
        if (!name.empty())
            selectSymbol(name);
    }
    else if (command == "MG_JUMP_PREV_MARKER")
        jumpToMarker(false);
    else if (command == "MG_JUMP_NEXT_MARKER")
        jumpToMarker(true);
    else if (command == "MG_OPEN_DESC_EDITOR_ALL")
        openDescEditor(static_cast<int>(MVG_DESC_EDITOR_ALL));
    else if (command == "MG_OPEN_DESC_EDITOR_SELECTED_NODE")
        openDescEditor(static_cast<int>(MVG_DESC_EDITOR_NODE));
    else if (command == "MG_OPEN_DESC_EDITOR_SELECTED_SYMBOL")
        openDescEditor(static_cast<int>(MVG_DESC_EDITOR_SYMBOL));
    else if (command == "MG_MARKER_SETTINGS_DIALOG")
        repaint = openMarkerSettings();
    else if (command == "MG_OPEN_SEARCH_DLG")
        searchInLog(wxString());
    else if (command == "MG_CLEAR_SEARCH_RESULT")
    {
        // The summary bar is drawn again after the ranges are gone, so that it no longer shows
        // them.
        m_searchResults.Empty();
        drawSummaryBar(-1);
    }
    else if (command == "MG_LOCK_UNLOCK")
    {
        // The length is noted only when the lock goes on, so the test must come before the flag is
        // flipped. Unlocking leaves the noted length alone.
        if (!m_locked)
            m_lockedLength = count;
        m_locked = !m_locked;
    }
    else
        return false;
    // This only raises a flag; the command itself paints nothing on the screen.
    if (repaint)
        m_needsRedraw = true;
    return true;
}

// Each entry gives a key string, a command name and a description. The names must match those
// tested in runKeyCommand exactly, or the key is passed on as unhandled. Several keys may share a
// command. The last entry is no command: it binds a bare modifier, which OnKeyDown reads by its
// symbol.
std::vector<wxHotKeyManager::Binding> MultiValueGraph::defaultHotKeys()
{
    const int ctrl = wxKeyBind::MOD_CONTROL;
    const int alt = wxKeyBind::MOD_ALT;
    // Shift is the select modifier: it is taken out of every key before the lookup, so no
    // other command may need it.
    return {
        {wxHotKeyManager::KeyString(WXK_LEFT), "MG_MOVE_CURSOR_SIMPLE_LEFT", "Cursor left"},
        {wxHotKeyManager::KeyString(WXK_NUMPAD_LEFT), "MG_MOVE_CURSOR_SIMPLE_LEFT", "Cursor left"},
        {wxHotKeyManager::KeyString(WXK_RIGHT), "MG_MOVE_CURSOR_SIMPLE_RIGHT", "Cursor right"},
        {wxHotKeyManager::KeyString(WXK_NUMPAD_RIGHT), "MG_MOVE_CURSOR_SIMPLE_RIGHT", "Cursor right"},
        {wxHotKeyManager::KeyString(WXK_LEFT, ctrl), "MG_MOVE_CURSOR_FAST_LEFT", "Cursor left fast"},
        {wxHotKeyManager::KeyString(WXK_RIGHT, ctrl), "MG_MOVE_CURSOR_FAST_RIGHT", "Cursor right fast"},
        {wxHotKeyManager::KeyString(WXK_HOME), "MG_MOVE_CURSOR_START", "Cursor to the first shown record"},
        {wxHotKeyManager::KeyString(WXK_END), "MG_MOVE_CURSOR_END", "Cursor to the last shown record"},
        {wxHotKeyManager::KeyString(WXK_PAGEUP), "MG_MOVE_CURSOR_PAGE_LEFT", "Page left"},
        {wxHotKeyManager::KeyString(WXK_NUMPAD_PAGEUP), "MG_MOVE_CURSOR_PAGE_LEFT", "Page left"},
        {wxHotKeyManager::KeyString(WXK_PAGEDOWN), "MG_MOVE_CURSOR_PAGE_RIGHT", "Page right"},
        {wxHotKeyManager::KeyString(WXK_NUMPAD_PAGEDOWN), "MG_MOVE_CURSOR_PAGE_RIGHT", "Page right"},
        {wxHotKeyManager::KeyString(WXK_HOME, ctrl), "MG_MOVE_CURSOR_GRAPH_START", "Cursor to the start of the log"},
        {wxHotKeyManager::KeyString(WXK_END, ctrl), "MG_MOVE_CURSOR_GRAPH_END", "Cursor to the end of the log"},
        {wxHotKeyManager::KeyString(WXK_UP), "MG_MAGNIFY_PLUS", "Zoom in"},
        {wxHotKeyManager::KeyString('+'), "MG_MAGNIFY_PLUS", "Zoom in"},
        {wxHotKeyManager::KeyString(WXK_NUMPAD_ADD), "MG_MAGNIFY_PLUS", "Zoom in"},
        {wxHotKeyManager::KeyString(WXK_DOWN), "MG_MAGNIFY_MINUS", "Zoom out"},
        {wxHotKeyManager::KeyString('-'), "MG_MAGNIFY_MINUS", "Zoom out"},
        {wxHotKeyManager::KeyString(WXK_NUMPAD_SUBTRACT), "MG_MAGNIFY_MINUS", "Zoom out"},
        {wxHotKeyManager::KeyString(WXK_UP, ctrl), "MG_MAGNIFY_PLUS_FAST", "Zoom in fast"},
        {wxHotKeyManager::KeyString(WXK_DOWN, ctrl), "MG_MAGNIFY_MINUS_FAST", "Zoom out fast"},
        {wxHotKeyManager::KeyString('M'), "MG_SHOW_MAGNIFY_BOX", "Show the zoom"},
        {wxHotKeyManager::KeyString('A'), "MG_MAGNIFY_ALL", "Zoom to the whole log"},
        {wxHotKeyManager::KeyString(WXK_BACK), "MG_MAGNIFY_PREVIOUS", "Previous zoom"},
        {wxHotKeyManager::KeyString('S'), "MG_MAGNIFY_SELECTION", "Zoom to the selection"},
        {wxHotKeyManager::KeyString('Z'), "MG_JUMP_TO_ZOOM_BOX", "Go to the zoom box"},
        {wxHotKeyManager::KeyString(WXK_UP, alt), "MG_SYMBOL_MAGNIFY_PLUS", "Scale the selected symbol up"},
        {wxHotKeyManager::KeyString(WXK_DOWN, alt), "MG_SYMBOL_MAGNIFY_MINUS", "Scale the selected symbol down"},
        {wxHotKeyManager::KeyString(WXK_HOME, alt), "MG_SYMBOL_MAGNIFY_RESET", "Reset the selected symbol's scale"},
        {wxHotKeyManager::KeyString(WXK_HOME, ctrl | alt), "MG_SYMBOL_MAGNIFY_RESET_ALL", "Reset every symbol's scale"},
        {wxHotKeyManager::KeyString(WXK_PAGEUP, alt), "MG_SYMBOL_OFFSET_PLUS", "Move the selected symbol up"},
        {wxHotKeyManager::KeyString(WXK_PAGEDOWN, alt), "MG_SYMBOL_OFFSET_MINUS", "Move the selected symbol down"},
        {wxHotKeyManager::KeyString(WXK_END, alt), "MG_SYMBOL_OFFSET_RESET", "Reset the selected symbol's offset"},
        {wxHotKeyManager::KeyString(WXK_END, ctrl | alt), "MG_SYMBOL_OFFSET_RESET_ALL", "Reset every symbol's offset"},
        {wxHotKeyManager::KeyString(WXK_F1), "MG_HELP", "Show/hide help"},
        {wxHotKeyManager::KeyString(WXK_SPACE), "MG_PLAY_PAUSE_LOG", "Play/pause the log"},
        {wxHotKeyManager::KeyString('T'), "MG_SHOW_HIDE_TOOLBAR", "Show/hide the toolbar"},
        {wxHotKeyManager::KeyString(WXK_TAB), "MG_TAB_SELECT_SYMBOLS", "Select the next symbol"},
        {wxHotKeyManager::KeyString('N', ctrl), "MG_TAB_SELECT_SYMBOLS", "Select the next symbol"},
        // Ctrl+Tab turns the window's pages before any window sees it.
        {wxHotKeyManager::KeyString('P', ctrl), "MG_TAB_SELECT_SYMBOLS_PREV", "Select the previous symbol"},
        {wxHotKeyManager::KeyString(WXK_PAGEUP, ctrl), "MG_JUMP_PREV_MARKER", "Previous marker"},
        {wxHotKeyManager::KeyString(WXK_PAGEDOWN, ctrl), "MG_JUMP_NEXT_MARKER", "Next marker"},
        {wxHotKeyManager::KeyString('E'), "MG_OPEN_DESC_EDITOR_ALL", "Descriptor editor"},
        {wxHotKeyManager::KeyString('E', ctrl), "MG_OPEN_DESC_EDITOR_SELECTED_NODE", "Descriptor editor on the selected node"},
        {wxHotKeyManager::KeyString('E', ctrl | alt), "MG_OPEN_DESC_EDITOR_SELECTED_SYMBOL", "Descriptor editor on the selected symbol"},
        {wxHotKeyManager::KeyString('K'), "MG_MARKER_SETTINGS_DIALOG", "Marker settings"},
        {wxHotKeyManager::KeyString('F', ctrl), "MG_OPEN_SEARCH_DLG", "Search in the log"},
        {wxHotKeyManager::KeyString(WXK_DELETE), "MG_CLEAR_SEARCH_RESULT", "Clear the search result"},
        {wxHotKeyManager::KeyString('L'), "MG_LOCK_UNLOCK", "Lock/unlock the cursor keys"},
        {wxKeyBind::KeyModifierToString(wxKeyBind::MOD_SHIFT), "MG_SELECT_GLOBAL_MODIFIER",
         "Select while held with a cursor key"},
    };
}

// While a zoom by key is pending, the log is moved to the cursor only on release, so holding the
// key down does not seek at every step. The event is passed on in either case.
void MultiValueGraph::OnKeyUp(wxKeyEvent& event)
{
    if (m_keyZoomPending)
    {
        seekLogToCursor();
        m_keyZoomPending = false;
    }
    event.Skip();
}

// Brings the prepared picture up to date after a symbol's scale or shift has changed: the columns,
// then the value boxes, then the column layer. It does not set m_needsRedraw, which is left to the
// caller.
void MultiValueGraph::refreshSymbols()
{
    rebuildColumns();
    refreshValueBoxes(false, true);
    composeColumnLayer(true);
}

// Collects the records of all shown marker kinds and jumps to the nearest one strictly before or
// after the cursor, wrapping round at the ends. With markers at 10, 50 and 90 and the cursor at
// 50, forward goes to 90 and back to 10; forward from 90 wraps to 10.
void MultiValueGraph::jumpToMarker(bool forward)
{
    std::vector<int> records;
    for (const auto& kind : m_markerRecords)
    {
        // A kind without settings counts as hidden, just like one whose "show" is off.
        const auto settings = m_markers.find(kind.first);
        if (settings == m_markers.end() || !readFlag(settings->second, "show", false))
            continue;
        records.insert(records.end(), kind.second.begin(), kind.second.end());
    }
    // Without shown markers the cursor and the selection both stay, and front and back below are
    // never taken from an empty list.
    if (records.empty())
        return;
    // The records were appended kind by kind, so they need sorting for the binary searches.
    // Duplicates do no harm: both searches step past every record equal to the cursor.
    std::sort(records.begin(), records.end());
    int target = 0;
    if (forward)
    {
        const auto after = std::upper_bound(records.begin(), records.end(), m_cursorIdx);
        target = after != records.end() ? *after : records.front();
    }
    else
    {
        const auto atOrAfter = std::lower_bound(records.begin(), records.end(), m_cursorIdx);
        // The element before the first one at or after the cursor is the last that lies below it.
        // When that first one is the beginning, nothing lies below and the search wraps to the
        // last marker.
        target = atOrAfter != records.begin() ? *(atOrAfter - 1) : records.back();
    }
    // A marker jump does not extend a selection, so the old anchor is dropped.
    m_selectionIdx = -1;
    jumpCursorTo(target);
}

// Writes the scale straight into the current profile's symbol properties. A given name changes
// only the first symbol that bears it; an empty name changes them all. Without a profile nothing
// happens.
void MultiValueGraph::setSymbolScale(const wxString& name, double scale)
{
    MultiGraphProfile* profile = getProfile();
    if (profile == nullptr)
        return;
    for (size_t n = 0; n < profile->nodes.size(); ++n)
    {
        MultiGraphNode& node = profile->nodes[n];
        for (size_t s = 0; s < node.symbols.size(); ++s)
        {
            wxVariantHash& symbol = node.symbols[s];
            if (!name.empty() && readText(symbol, "name") != name)
                continue;
            // A scale of 1.0 is the default and is stored as a missing entry, which getSymbolScale
            // reads back as 1.0. The tolerance is needed because adding and taking away 0.2 may
            // miss 1.0 by a rounding error.
            if (std::fabs(scale - 1.0) < 0.001)
                symbol.erase("scale");
            else
                symbol["scale"] = scale;
            if (!name.empty())
                return;
        }
    }
}

// Returns 0.0 when there is no profile or no symbol of that name, which tells this apart from a
// known symbol without a scale of its own, which gives 1.0.
double MultiValueGraph::getSymbolScale(const wxString& name) const
{
    MultiGraphProfile* profile = getProfile();
    if (profile == nullptr)
        return 0.0;
    for (size_t n = 0; n < profile->nodes.size(); ++n)
    {
        const MultiGraphNode& node = profile->nodes[n];
        for (size_t s = 0; s < node.symbols.size(); ++s)
        {
            const wxVariantHash& symbol = node.symbols[s];
            if (readText(symbol, "name") != name)
                continue;
            const auto found = symbol.find("scale");
            double scale = 1.0;
            // A null value or one that does not convert to a number counts as no scale.
            if (found == symbol.end() || found->second.IsNull() || !found->second.Convert(&scale))
                return 1.0;
            return scale;
        }
    }
    return 0.0;
}

// Runs a command from the tool bar, with its argument as text. False means an unknown command, a
// number that cannot be read or a missing selection. Unlike in runKeyCommand, each branch asks for
// its own redraw.
bool MultiValueGraph::onToolbarCommand(const wxString& command, const wxString& value)
{
    if (command == "setzoom")
    {
        int magnify = 1;
        int resolution = 1;
        long number = 0;
        // The text has two forms. With a slash, the number after it is the resolution and the
        // magnification stays 1: "1/4" gives 1 and 4. Without one it is a percentage and the
        // resolution stays 1: "300%" gives 3 and 1.
        const int slash = value.Find('/');
        const bool parsed = slash != wxNOT_FOUND ? graphNavLeadingNumber(value.Mid(slash + 1), number)
                                                 : graphNavLeadingNumber(value, number);
        if (!parsed || number == -1)
        {
            Logger::logMessage(0, "MultiValueGraph: zoom text %s refused", value);
            return false;
        }
        // The division drops the remainder, so 250 gives a magnification of 2.
        if (slash != wxNOT_FOUND)
            resolution = static_cast<int>(number);
        else
            magnify = static_cast<int>(number / 100);
        setMagnifyZoom(magnify, resolution, true);
        m_needsRedraw = true;
        return true;
    }
    if (command == "deltazoom")
    {
        long delta = 0;
        // The number may carry a sign, so "-2" steps the other way.
        if (!graphNavLeadingNumber(value, delta))
            return false;
        stepMagnify(static_cast<int>(delta));
        m_needsRedraw = true;
        return true;
    }
    if (command == "fittosel")
    {
        if (m_selectionIdx == -1)
            return false;
        fitToRange(m_selectionIdx, m_cursorIdx);
        m_needsRedraw = true;
        return true;
    }
    if (command == "openmarkersdlg")
    {
        openMarkerSettings();
        return true;
    }
    if (command == "opendesceditor")
    {
        openDescEditor(nullptr);
        return true;
    }
    if (command == "openthemeeditor")
    {
        openThemeEditor();
        return true;
    }
    if (command == "refreshlockedlen")
    {
        // The count is read again from the real-time history; without a history the old count
        // stays, and the view is reset all the same.
        if (m_logHistory != nullptr)
            m_recordCount = m_logHistory->getRecordCount(LogHistoryBase::LHK_REALTIME);
        resetView();
        return true;
    }
    if (command == "startsearch")
    {
        searchInLog(wxString());
        return true;
    }
    Logger::logMessage(0, "MultiValueGraph: tool bar command %s not handled", command);
    return false;
}

void MultiValueGraph::OnToolbarButton(wxCommandEvent& /*event*/)
{
    toggleToolbar();
    m_needsRedraw = true;
    // The click may have left the focus on the button, and the graph needs it back to receive its
    // keys.
    SetFocus();
}

// The dialog's changes reach m_markers only on OK. The result tells the key command whether to
// redraw.
bool MultiValueGraph::openMarkerSettings()
{
    MarkerSettingsDialog dialog(this, m_markers);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    dialog.applyTo(m_markers);
    return true;
}

// Runs the modal search dialog, keeps the ranges it found and lists them in a second window. Until
// a search succeeds, the earlier results stay untouched.
void MultiValueGraph::searchInLog(const wxString& symbol)
{
    ConfigFile* settings = getConfigFile(0);
    wxArrayString history;
    loadHistory("/MultiGraph", history, settings);
    wxArrayString names;
    // Without a profile the dialog still opens, with an empty list of names.
    if (MultiGraphProfile* profile = getProfile())
        profile->getSymbolNames(names);

    SearchDialog dialog(this, m_logHistory, "Search in log with expression...", history, names);
    // An empty symbol leaves the dialog's expression alone; the key and tool bar commands both
    // call it that way.
    if (!symbol.empty())
        dialog.setExpression(symbol);
    if (m_selectionIdx != m_cursorIdx)
        dialog.setRange(RangeList::Range(std::min(m_selectionIdx, m_cursorIdx), std::max(m_selectionIdx, m_cursorIdx)));
    if (dialog.ShowModal() != SearchDialog::SEARCH_DLG_FOUND)
    {
        SetFocus();
        return;
    }
    m_searchResults.Empty();
    for (size_t i = 0; i < dialog.m_foundRanges.GetCount(); ++i)
        m_searchResults.Add(dialog.m_foundRanges[i]);
    // The expressions are saved only after a search that found something, under the same path they
    // were loaded from.
    saveHistory("/MultiGraph", dialog.m_expressions, settings);
    drawSummaryBar(-1);
    m_needsRedraw = true;
    if (m_searchResults.IsEmpty())
        return;
    // A fresh id ties the handler to this result window alone, so general events with other ids do
    // not reach it.
    const int id = wxWindow::NewControlId();
    auto* results = new SearchResultDialog(this, id, m_searchResults, "Search result");
    Bind(wxEVT_GENERAL, &MultiValueGraph::OnSearchResultSelected, this, id);
    results->m_target = this;
    // The list is not modal, so it outlives this method; that is why it is made with new and given
    // the graph as its parent.
    results->Show();
}
