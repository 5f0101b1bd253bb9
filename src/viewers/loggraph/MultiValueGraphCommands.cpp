// MultiValueGraph, split by concern: the key and toolbar commands, markers and symbol scales.
#include "viewers/loggraph/MultiValueGraph.h"

#include "toolkit/bitmapcanvas/SearchResultDialog.h"
#include "toolkit/bitmapcanvas/bcLabel.h"
#include "foundation/common/BuildVariant.h"
#include "foundation/common/Logger.h"
#include "foundation/config/ConfigFile.h"
#include "foundation/events/GeneralEvent.h"
#include "toolkit/gaugestores/MultiGraphProfile.h"
#include "foundation/geometry/wxRealRect.h"
#include "toolkit/hotkeymanager/wxHotKeyManager.h"
#include "viewers/loggraph/MVG_ToolbarPanel.h"
#include "viewers/loggraph/MarkerSettingsDialog.h"
#include "viewers/loggraph/SearchDialog.h"
#include "foundation/platform/wxKeyBind.h"

#include <wx/stopwatch.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
// The decimal number at the start of the text; false when there is none.
bool leadingNumber(const wxString& text, long& number)
{
    // The copy stays alive for the whole function because begin and end point into its buffer.
    const std::string bytes = text.ToStdString();
    const char* begin = bytes.c_str();
    char* end = nullptr;
    number = std::strtol(begin, &end, 10);
    // strtol leaves end at begin when it finds no digits, so "abc" gives false with number set to
    // 0. Text after the digits is ignored: "400%" gives 400 and true. Leading blanks and a sign
    // are accepted, so "-2" gives -2.
    return end != begin;
}
} // namespace

// Turns a key into a command name and runs it. A key that ends in a plain return is used up here;
// Skip passes it on to the other handlers, which also happens at once when keys are disabled or an
// edit is in progress.
void MultiValueGraph::OnKeyDown(wxKeyEvent& event)
{
    if (!m_keysEnabled || inEditMode())
    {
        event.Skip();
        return;
    }
    if (BuildVariant::isConsole() && event.GetKeyCode() == 71)
    {
        // Timing aid for console builds: the logged figure is the milliseconds for 1000 calls, so
        // 250 means 0.25 ms for one buildSelectionBand. The key is not used up here and still goes
        // through the command lookup below.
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
    // The select modifier is handed over so that it drops out of the key text. A cursor key
    // therefore finds the same command with or without it, and the difference travels in the
    // select flag.
    const wxString command = m_hotKeyManager->GetKeyEventString(event, selText);
    // The anchor has to be set before the command moves the cursor, or the starting record would
    // be lost. An anchor that already exists is kept, so further moves with the modifier held
    // stretch the same selection.
    if (select && m_selectionIdx == -1)
        m_selectionIdx = m_cursorIdx;
    if (runKeyCommand(command, select))
        return;
    // Tab is the keyboard's way on to the next window, whatever the graph binds to it.
    if (command.empty() && wxHotKeyManager::isGlobalKey(event) && HandleAsNavigationKey(event))
        return;
    event.Skip();
}

// Looks the command up and runs it. The result says whether the key was taken, not whether
// anything changed: the command's own return value only decides about the redraw. Zooming to a
// selection when there is none, for instance, redraws nothing but still uses up the key.
bool MultiValueGraph::runKeyCommand(const wxString& command, bool select)
{
    const std::map<wxString, KeyCommand>& commands = keyCommands();
    const auto found = commands.find(command);
    if (found == commands.end())
        return false;
    // Unlocked, the cursor keys are taken and do nothing.
    if (found->second.movesCursor && !m_locked)
        return true;
    if (found->second.run(*this, select))
        requestRedraw();
    return true;
}

// Answers just the key bound to the jump to the end of the log, and only while there is a paused
// notice. The event is const and is not skipped here, so the caller must act on the result. It can
// arrive before a hot key manager exists, hence the null test, which OnKeyDown does not make.
bool MultiValueGraph::followTheEcuByKey(const wxKeyEvent& event)
{
    if (pausedNotice().empty() || !m_keysEnabled || inEditMode() || m_hotKeyManager == nullptr)
        return false;
    const wxString selText = m_hotKeyManager->GetKeyStringsBySymbol("MG_SELECT_GLOBAL_MODIFIER");
    if (m_hotKeyManager->GetKeyEventString(event, selText) != "MG_MOVE_CURSOR_GRAPH_END")
        return false;
    // Passing false for select makes this a plain jump even when the select modifier is held.
    return runKeyCommand("MG_MOVE_CURSOR_GRAPH_END", false);
}

// Adds the step to the current scale rather than multiplying by it: 1.0 with a step of 0.2 becomes
// 1.2, then 1.4. Returns false without a selected symbol, which spares the redraw.
bool MultiValueGraph::scaleSelectedSymbol(double step)
{
    if (m_selectedSymbol.empty())
        return false;
    // With fewer records than the minimum the scale stays as it is, yet the result is still true
    // and a redraw follows.
    if (recordCount() >= m_minRecordCount)
    {
        setSymbolScale(m_selectedSymbol, getSymbolScale(m_selectedSymbol) + step);
        refreshSymbols();
    }
    return true;
}

// Negative steps move the symbol up and positive ones down, which is why the PLUS command passes
// -1 and the MINUS command 1.
bool MultiValueGraph::offsetSelectedSymbol(int steps)
{
    if (m_selectedSymbol.empty())
        return false;
    shiftSelectedSymbol(steps);
    return true;
}

// The joined table is built on the first call and then shared by every graph. That works because
// the commands capture nothing and get their graph as an argument; a capture of one graph's state
// would break it.
const std::map<wxString, MultiValueGraph::KeyCommand>& MultiValueGraph::keyCommands()
{
    static const std::map<wxString, KeyCommand> commands = [] {
        std::map<wxString, KeyCommand> all = cursorAndZoomCommands();
        const std::map<wxString, KeyCommand> rest = symbolAndToolCommands();
        // insert keeps an entry that is already there, so if a name stood in both tables the one
        // from cursorAndZoomCommands would win.
        all.insert(rest.begin(), rest.end());
        return all;
    }();
    return commands;
}

// Each entry pairs a name with a flag and a function. The flag marks cursor moves, which
// runKeyCommand ignores while the graph is unlocked; the function returns true when the graph
// needs a redraw. Entries that leave the bool unnamed do not extend a selection.
std::map<wxString, MultiValueGraph::KeyCommand> MultiValueGraph::cursorAndZoomCommands()
{
    using G = MultiValueGraph;
    return {
        // The cursor keys.
        {"MG_MOVE_CURSOR_SIMPLE_LEFT",
         {true, [](G& g, bool select) { g.moveCursorBy(-g.m_cursorSmallStep, select); return true; }}},
        {"MG_MOVE_CURSOR_SIMPLE_RIGHT",
         {true, [](G& g, bool select) { g.moveCursorBy(g.m_cursorSmallStep, select); return true; }}},
        {"MG_MOVE_CURSOR_FAST_LEFT", {true, [](G& g, bool select) {
             // With an acceleration of 10 and a small step of 2 this moves by -20.
             g.moveCursorBy(-g.m_cursorAccel * g.m_cursorSmallStep, select);
             return true;
         }}},
        {"MG_MOVE_CURSOR_FAST_RIGHT", {true, [](G& g, bool select) {
             g.moveCursorBy(g.m_cursorAccel * g.m_cursorSmallStep, select);
             return true;
         }}},
        // Onto the first and the last shown record at every resolution: the move counts in
        // columns.
        {"MG_MOVE_CURSOR_START", {true, [](G& g, bool select) {
             // With the first shown record at 100, the cursor at 500 and a resolution of 4, this
             // is (100 - 500) / 4 = -100 columns. The max keeps a resolution of 0 from dividing by
             // zero.
             g.moveCursorBy((g.firstVisibleIndex() - g.m_cursorIdx) / std::max(g.m_resolution, 1), select);
             return true;
         }}},
        {"MG_MOVE_CURSOR_END", {true, [](G& g, bool select) {
             // The same sum towards the other edge. The division truncates towards zero, so a
             // distance of 10 records at resolution 4 counts as 2 columns, not 3.
             g.moveCursorBy((g.lastVisibleIndex() - g.m_cursorIdx) / std::max(g.m_resolution, 1), select);
             return true;
         }}},
        {"MG_MOVE_CURSOR_PAGE_LEFT", {true, [](G& g, bool) {
             // A page is the distance between the first and last shown record. With 400 to 600
             // shown and the cursor at 500, the target is 500 - 200 = 300. This one counts in
             // records, not columns.
             g.jumpCursorTo(g.m_cursorIdx - (g.lastVisibleIndex() - g.firstVisibleIndex()));
             return true;
         }}},
        {"MG_MOVE_CURSOR_PAGE_RIGHT", {true, [](G& g, bool) {
             g.jumpCursorTo(g.m_cursorIdx + (g.lastVisibleIndex() - g.firstVisibleIndex()));
             return true;
         }}},
        {"MG_MOVE_CURSOR_GRAPH_START", {true, [](G& g, bool) { g.jumpCursorTo(0); return true; }}},
        {"MG_MOVE_CURSOR_GRAPH_END", {true, [](G& g, bool) { g.jumpCursorTo(g.recordCount() - 1); return true; }}},
        // Magnify and zoom.
        {"MG_MAGNIFY_PLUS", {false, [](G& g, bool) {
             // When stepMagnify reports false, neither the scroll bar nor the screen is touched.
             if (!g.stepMagnify(g.m_magnifySteps))
                 return false;
             g.updateScrollBar();
             return true;
         }}},
        {"MG_MAGNIFY_MINUS", {false, [](G& g, bool) {
             if (!g.stepMagnify(-g.m_magnifySteps))
                 return false;
             g.updateScrollBar();
             return true;
         }}},
        {"MG_SHOW_MAGNIFY_BOX", {false, [](G&, bool) { return true; }}},
        {"MG_MAGNIFY_ALL", {false, [](G& g, bool) {
             // The pair holds the magnification first and the resolution second, in the order
             // setMagnifyZoom takes them.
             const std::pair<int, int> all = g.fitAllMagnifyZoom();
             g.setMagnifyZoom(all.first, all.second, true);
             return true;
         }}},
        {"MG_MAGNIFY_PREVIOUS", {false, [](G& g, bool) { return g.magnifyPrevious(); }}},
        {"MG_MAGNIFY_SELECTION", {false, [](G& g, bool) {
             // An index of -1 means no selection, so there is no range to fit. Otherwise the range
             // runs from the anchor to the cursor, and the anchor may be the larger of the two.
             if (g.m_selectionIdx == -1)
                 return false;
             g.fitToRange(g.m_selectionIdx, g.m_cursorIdx);
             return true;
         }}},
        {"MG_JUMP_TO_ZOOM_BOX", {false, [](G& g, bool) {
             // Only the tool bar is told; the graph's own picture does not change, hence the
             // false.
             g.m_toolbar->setToolState("setfocus_to_zoombox", wxVariant(true));
             return false;
         }}},
        {"MG_MAGNIFY_PLUS_FAST", {false, [](G& g, bool) { g.scaleMagnify(2.0); return true; }}},
        {"MG_MAGNIFY_MINUS_FAST", {false, [](G& g, bool) { g.scaleMagnify(0.5); return true; }}},
    };
}

// The commands here leave the cursor flag false, so they work whether the graph is locked or not,
// the marker jumps included although they move the cursor.
std::map<wxString, MultiValueGraph::KeyCommand> MultiValueGraph::symbolAndToolCommands()
{
    using G = MultiValueGraph;
    return {
        // The selected symbol's scale and offset.
        {"MG_SYMBOL_MAGNIFY_PLUS", {false, [](G& g, bool) { return g.scaleSelectedSymbol(0.2); }}},
        {"MG_SYMBOL_MAGNIFY_MINUS", {false, [](G& g, bool) { return g.scaleSelectedSymbol(-0.2); }}},
        {"MG_SYMBOL_MAGNIFY_RESET", {false, [](G& g, bool) {
             if (g.m_selectedSymbol.empty())
                 return false;
             // A scale of 1.0 removes the stored value instead of writing it; see setSymbolScale.
             g.setSymbolScale(g.m_selectedSymbol, 1.0);
             g.refreshSymbols();
             return true;
         }}},
        {"MG_SYMBOL_MAGNIFY_RESET_ALL", {false, [](G& g, bool) {
             // An empty name addresses every symbol of the profile, so this needs no selected
             // symbol.
             g.setSymbolScale(wxString(), 1.0);
             g.refreshSymbols();
             return true;
         }}},
        {"MG_SYMBOL_OFFSET_PLUS", {false, [](G& g, bool) { return g.offsetSelectedSymbol(-1); }}},
        {"MG_SYMBOL_OFFSET_MINUS", {false, [](G& g, bool) { return g.offsetSelectedSymbol(1); }}},
        {"MG_SYMBOL_OFFSET_RESET", {false, [](G& g, bool) {
             if (g.m_selectedSymbol.empty())
                 return false;
             // The index operator creates the entry if the symbol had no shift yet, so a symbol
             // that was never moved is fine here.
             g.m_symbolShifts[g.m_selectedSymbol] = 0;
             g.refreshSymbols();
             return true;
         }}},
        {"MG_SYMBOL_OFFSET_RESET_ALL", {false, [](G& g, bool) {
             for (auto& shift : g.m_symbolShifts)
                 shift.second = 0;
             g.refreshSymbols();
             return true;
         }}},
        {"MG_TAB_SELECT_SYMBOLS", {false, [](G& g, bool) {
             // An empty name means there is no symbol to go to; the present selection then stays.
             const wxString name = g.nextSymbol();
             if (!name.empty())
                 g.selectSymbol(name);
             return true;
         }}},
        {"MG_TAB_SELECT_SYMBOLS_PREV", {false, [](G& g, bool) {
             const wxString name = g.previousSymbol();
             if (!name.empty())
                 g.selectSymbol(name);
             return true;
         }}},
        // Playback, help, toolbar, markers, editors and search.
        {"MG_PLAY_PAUSE_LOG", {false, [](G& g, bool) { g.togglePlayback(); return true; }}},
        {"MG_HELP", {false, [](G& g, bool) {
             // Laid out for the graph's size at each showing.
             if (!g.m_helpLabel->IsShown())
                 g.buildHelpText();
             // The toggle comes after the test above, which must still see the old state: the text
             // is built on the way to being shown, not on the way to being hidden.
             g.m_helpLabel->Show(!g.m_helpLabel->IsShown());
             return true;
         }}},
        {"MG_SHOW_HIDE_TOOLBAR", {false, [](G& g, bool) { g.toggleToolbar(); return true; }}},
        {"MG_JUMP_PREV_MARKER", {false, [](G& g, bool) { g.jumpToMarker(false); return true; }}},
        {"MG_JUMP_NEXT_MARKER", {false, [](G& g, bool) { g.jumpToMarker(true); return true; }}},
        {"MG_OPEN_DESC_EDITOR_ALL",
         {false, [](G& g, bool) { g.openDescEditor(static_cast<int>(MVG_DESC_EDITOR_ALL)); return true; }}},
        {"MG_OPEN_DESC_EDITOR_SELECTED_NODE",
         {false, [](G& g, bool) { g.openDescEditor(static_cast<int>(MVG_DESC_EDITOR_NODE)); return true; }}},
        {"MG_OPEN_DESC_EDITOR_SELECTED_SYMBOL",
         {false, [](G& g, bool) { g.openDescEditor(static_cast<int>(MVG_DESC_EDITOR_SYMBOL)); return true; }}},
        {"MG_MARKER_SETTINGS_DIALOG", {false, [](G& g, bool) { return g.openMarkerSettings(); }}},
        {"MG_OPEN_SEARCH_DLG", {false, [](G& g, bool) { g.searchInLog(wxString()); return true; }}},
        {"MG_CLEAR_SEARCH_RESULT", {false, [](G& g, bool) {
             // The summary bar is drawn again after the list is emptied, so that it no longer
             // reflects the old results.
             g.m_searchResults.Empty();
             g.drawSummaryBar(-1);
             return true;
         }}},
        {"MG_LOCK_UNLOCK", {false, [](G& g, bool) {
             // The record count is noted on the way into the locked state, before the flag flips.
             // Unlocking leaves the stored length alone.
             if (!g.m_locked)
                 g.m_lockedLength = g.recordCount();
             g.m_locked = !g.m_locked;
             return true;
         }}},
    };
}


// The default keys, as key text, command name and description. Several keys may lead to one
// command. A command name must match its entry in keyCommands letter for letter, or runKeyCommand
// finds nothing and the key passes through. The last entry differs: it binds a bare modifier,
// which OnKeyDown and followTheEcuByKey read by name and which has no command behind it.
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
        // The main window keeps F1 for its own help.
        {wxHotKeyManager::KeyString('H'), "MG_HELP", "Show/hide help"},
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

// Does the seek that was left pending while a key was down. However many repeats a held key
// produced, the log is sought once, at release, and clearing the flag keeps later releases from
// seeking again.
void MultiValueGraph::OnKeyUp(wxKeyEvent& event)
{
    if (m_keyZoomPending)
    {
        seekLogToCursor();
        m_keyZoomPending = false;
    }
    event.Skip();
}

// Brings the derived drawing data up to date after a change to a symbol's scale or shift. It does
// not call requestRedraw; key commands get that from runKeyCommand by returning true.
void MultiValueGraph::refreshSymbols()
{
    rebuildColumns();
    refreshValueBoxes(false, true);
    composeColumnLayer(true);
}

// Moves the cursor to the nearest shown marker in the given direction and wraps round at the ends.
// Without any shown marker the cursor and the selection stay as they are.
void MultiValueGraph::jumpToMarker(bool forward)
{
    std::vector<int> records;
    for (const auto& kind : m_markerRecords)
    {
        // A marker kind without settings, or without a "show" flag, counts as hidden.
        const auto settings = m_markers.find(kind.first);
        if (settings == m_markers.end() || !readFlag(settings->second, "show", false))
            continue;
        records.insert(records.end(), kind.second.begin(), kind.second.end());
    }
    if (records.empty())
        return;
    // The records of several kinds were appended one after another, so they have to be sorted
    // together before the binary searches below.
    std::sort(records.begin(), records.end());
    int target = 0;
    if (forward)
    {
        // upper_bound steps past a marker under the cursor. With markers at 10, 20 and 30, the
        // cursor at 20 goes to 30, and at 30 it wraps to 10.
        const auto after = std::upper_bound(records.begin(), records.end(), m_cursorIdx);
        target = after != records.end() ? *after : records.front();
    }
    else
    {
        // lower_bound stops at a marker under the cursor, and the one before it is taken. With 10,
        // 20 and 30, the cursor at 20 goes to 10, and at 10 it wraps to 30.
        const auto atOrAfter = std::lower_bound(records.begin(), records.end(), m_cursorIdx);
        target = atOrAfter != records.begin() ? *(atOrAfter - 1) : records.back();
    }
    // The anchor is dropped first, so the jump does not leave a selection stretching to the
    // marker.
    m_selectionIdx = -1;
    jumpCursorTo(target);
}

// Writes the scale straight into the profile's symbols. A name changes the first symbol that
// carries it and stops there; an empty name changes all of them. Without a profile, or with an
// unknown name, nothing happens.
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
            // The normal scale is stored as a missing entry, which getSymbolScale reads back as
            // 1.0. The tolerance catches rounding: steps of 0.2 up and down again may end a hair
            // beside 1.0, and that still counts as normal.
            if (std::fabs(scale - 1.0) < 0.001)
                symbol.erase("scale");
            else
                symbol["scale"] = scale;
            if (!name.empty())
                return;
        }
    }
}

// Tells two cases apart: a symbol that exists without a usable scale gives 1.0, while a missing
// profile or an unknown name gives 0.0. Callers must not take 0.0 for a real scale.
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
            // A null value, or one that does not convert to a number, is treated like a missing
            // one.
            if (found == symbol.end() || found->second.IsNull() || !found->second.Convert(&scale))
                return 1.0;
            return scale;
        }
    }
    return 0.0;
}

// Runs a command sent by name from the tool bar. True means it was handled; false covers an
// unknown name, text without a number, or a fit without a selection. Unlike key commands, these
// ask for their own redraw.
bool MultiValueGraph::onToolbarCommand(const wxString& command, const wxString& value)
{
    if (command == "setzoom")
    {
        // The text has two forms, and the value it does not mention stays at 1. "1/4" gives
        // resolution 4 with magnification 1; "400%" gives magnification 400 / 100 = 4 with
        // resolution 1. Only the number after the slash is read, not the one before it.
        int magnify = 1;
        int resolution = 1;
        long number = 0;
        const int slash = value.Find('/');
        const bool parsed = slash != wxNOT_FOUND ? leadingNumber(value.Mid(slash + 1), number)
                                                 : leadingNumber(value, number);
        // -1 is refused just like text without a number, and the zoom stays as it was.
        if (!parsed || number == -1)
        {
            Logger::logMessage(0, "MultiValueGraph: zoom text %s refused", value);
            return false;
        }
        if (slash != wxNOT_FOUND)
            resolution = static_cast<int>(number);
        else
            magnify = static_cast<int>(number / 100);
        setMagnifyZoom(magnify, resolution, true);
        requestRedraw();
        return true;
    }
    if (command == "deltazoom")
    {
        long delta = 0;
        if (!leadingNumber(value, delta))
            return false;
        // The sign gives the direction: "-1" steps the magnification down. The result of the step
        // is not looked at, so a redraw follows even if nothing changed.
        stepMagnify(static_cast<int>(delta));
        requestRedraw();
        return true;
    }
    if (command == "fittosel")
    {
        if (m_selectionIdx == -1)
            return false;
        fitToRange(m_selectionIdx, m_cursorIdx);
        requestRedraw();
        return true;
    }
    if (command == "openmarkersdlg")
    {
        // Handled counts as true here even when the user cancels the dialog, since the command
        // itself was understood.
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
        // The count is renewed before the view is reset. Without a log history the old count stays
        // and the view is reset all the same.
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

// The button bypasses runKeyCommand, so it has to ask for the redraw itself. The focus goes back
// to the graph so that its keys work again after the click.
void MultiValueGraph::OnToolbarButton(wxCommandEvent& /*event*/)
{
    toggleToolbar();
    requestRedraw();
    SetFocus();
}

// The markers are written by applyTo after OK; any other way out skips that and returns false,
// which the key command passes on as no redraw needed.
bool MultiValueGraph::openMarkerSettings()
{
    MarkerSettingsDialog dialog(this, m_markers);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    dialog.applyTo(m_markers);
    return true;
}

// Lets the user search the log and shows the hits in a window of their own. A given symbol fills
// in the expression beforehand; an empty one leaves that to the dialog.
void MultiValueGraph::searchInLog(const wxString& symbol)
{
    ConfigFile* settings = getConfigFile(SETTINGS_PROGRAM);
    wxArrayString history;
    loadHistory("/MultiGraph", history, settings);
    wxArrayString names;
    // The profile may be missing; the dialog then gets an empty list of names.
    if (MultiGraphProfile* profile = getProfile())
        profile->getSymbolNames(names);

    SearchDialog dialog(this, m_logHistory, "Search in log with expression...", history, names);
    if (!symbol.empty())
        dialog.setExpression(symbol);
    if (m_selectionIdx != m_cursorIdx)
        dialog.setRange(RangeList::Range(std::min(m_selectionIdx, m_cursorIdx), std::max(m_selectionIdx, m_cursorIdx)));
    // ShowModal runs its own event loop, so the graph can still receive events while the dialog is
    // open. The flag marks that time and must be reset before any of the returns below.
    m_searchRunning = true;
    const int code = dialog.ShowModal();
    m_searchRunning = false;
    // On any other outcome the earlier results and the saved history stay untouched, and the graph
    // takes the focus back.
    if (code != SearchDialog::SEARCH_DLG_FOUND)
    {
        SetFocus();
        return;
    }
    // New hits replace the old ones instead of joining them. A search that finds nothing therefore
    // still clears the list and the summary bar, and then stops before a result window is made.
    m_searchResults.Empty();
    for (size_t i = 0; i < dialog.m_foundRanges.GetCount(); ++i)
        m_searchResults.Add(dialog.m_foundRanges[i]);
    saveHistory("/MultiGraph", dialog.m_expressions, settings);
    drawSummaryBar(-1);
    requestRedraw();
    if (m_searchResults.IsEmpty())
        return;
    // A fresh id ties the handler to this one result window, so windows from several searches can
    // be open side by side.
    const int id = wxWindow::NewControlId();
    auto* results = new SearchResultDialog(this, id, m_searchResults, "Search result");
    Bind(wxEVT_GENERAL, &MultiValueGraph::OnSearchResultSelected, this, id);
    results->m_target = this;
    // The window is shown without blocking and outlives this function, which is why it is made
    // with new and has the graph as its parent. The handler and the target are set before it
    // appears.
    results->Show();
}
