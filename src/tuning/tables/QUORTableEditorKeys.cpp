// The table editor's keys: command names and titles, key bindings, and the key handler.
#include "tuning/tables/QUORTableEditor.h"

#include "foundation/common/EditManagerIF.h"
#include "tuning/editors/UserDialogFrameBase.h"
#include "toolkit/hotkeymanager/wxHotKeyManager.h"
#include "foundation/platform/wxKeyBind.h"

#include <wx/utils.h>

#include <cwctype>

namespace
{
// Holds the editor's commands as parallel tables indexed by command number, so names, titles,
// built-in keys and the numbers in defaultHotKeys must keep one order. The tables feed two paths:
// m_keyBindings, which the key texts and lookups read, and the binding lists built for the hot key
// manager. A key press goes through OnKeyDown, which asks the manager for a symbol, turns it into
// an index through m_commandIds and runs that command. initKeyBindings has to run first, because
// until m_commandIds is filled no symbol resolves. Keys for the mark, the edit history, paging,
// the help overlay and typed digits are handled in code, outside the profile.
const char* const kCommandNames[QUORTableEditor::kCommandCount] = {
    "QUOR_TABLE_EDITOR_KEY_INC_SMALL",
    "QUOR_TABLE_EDITOR_KEY_INC_LARGE",
    "QUOR_TABLE_EDITOR_KEY_DEC_SMALL",
    "QUOR_TABLE_EDITOR_KEY_DEC_LARGE",
    "QUOR_TABLE_EDITOR_KEY_NAVIGATE_LEFT",
    "QUOR_TABLE_EDITOR_KEY_NAVIGATE_RIGHT",
    "QUOR_TABLE_EDITOR_KEY_NAVIGATE_UP",
    "QUOR_TABLE_EDITOR_KEY_NAVIGATE_DOWN",
    "QUOR_TABLE_EDITOR_KEY_NAVIGATE_AND_COPY_LEFT",
    "QUOR_TABLE_EDITOR_KEY_NAVIGATE_AND_COPY_RIGHT",
    "QUOR_TABLE_EDITOR_KEY_NAVIGATE_AND_COPY_UP",
    "QUOR_TABLE_EDITOR_KEY_NAVIGATE_AND_COPY_DOWN",
    "QUOR_TABLE_EDITOR_KEY_NAVIGATE_AND_HIGHLIGHT_LEFT",
    "QUOR_TABLE_EDITOR_KEY_NAVIGATE_AND_HIGHLIGHT_RIGHT",
    "QUOR_TABLE_EDITOR_KEY_NAVIGATE_AND_HIGHLIGHT_UP",
    "QUOR_TABLE_EDITOR_KEY_NAVIGATE_AND_HIGHLIGHT_DOWN",
    "QUOR_TABLE_EDITOR_KEY_NAVIGATE_GRID_LEFTTOP_CORNER",
    "QUOR_TABLE_EDITOR_KEY_NAVIGATE_GRID_RIGHTBOTTOM_CORNER",
    "QUOR_TABLE_EDITOR_KEY_LOCK_CELLS",
    "QUOR_TABLE_EDITOR_KEY_LOCK_ALL_CELLS",
    "QUOR_TABLE_EDITOR_KEY_UNLOCK_ALL_CELLS",
    "QUOR_TABLE_EDITOR_KEY_INTERPOLATE_CELLS",
    "QUOR_TABLE_EDITOR_KEY_EDIT_VALUE",
    "QUOR_TABLE_EDITOR_KEY_HIGHLIGHT_ALL_CELLS",
    "QUOR_TABLE_EDITOR_KEY_UNDO_CELL_MODIFICATION",
    "QUOR_TABLE_EDITOR_KEY_UNDO_ALL_CELLS_MODIFICATION",
    "QUOR_TABLE_EDITOR_KEY_MULTIPLY_CELLS",
    "QUOR_TABLE_EDITOR_KEY_DIVIDE_CELLS",
    "QUOR_TABLE_EDITOR_KEY_SELECT_LOAD",
    "QUOR_TABLE_EDITOR_CHANGE_TABLE",
    "QUOR_TABLE_EDITOR_WRITE_FW_CONFIG",
    "QUOR_TABLE_EDITOR_BURN_FW_CONFIG",
    "QUOR_TABLE_EDITOR_REFRESH_FW_CONFIG",
    "QUOR_TABLE_EDITOR_KEY_AUTO_FOLLOW_LOAD",
    "QUOR_TABLE_EDITOR_KEY_DISPLAY_HELP",
};

// What the user reads for each command, in the popup menu and the help overlay; the step
// entries get the step after the title.
const char* const kCommandTitles[QUORTableEditor::kCommandCount] = {
    "Raise by the small step",
    "Raise by the large step",
    "Lower by the small step",
    "Lower by the large step",
    "Cursor one column left",
    "Cursor one column right",
    "Cursor one row up",
    "Cursor one row down",
    "Move left and copy",
    "Move right and copy",
    "Move up and copy",
    "Move down and copy",
    "Move left and highlight",
    "Move right and highlight",
    "Move up and highlight",
    "Move down and highlight",
    "Cursor to the top-left cell",
    "Cursor to the bottom-right cell",
    "Lock the highlight or toggle the cell's lock",
    "Lock every cell",
    "Unlock every cell",
    "Interpolate the highlight or smooth the cell",
    "Edit the cell's value",
    "Highlight every cell or clear the highlight",
    "Undo the changes of the highlight or the cell",
    "Undo the changes of every unlocked cell",
    "Multiply cells",
    "Divide cells",
    "Cursor to the operating point",
    "Change table",
    "Write the table to the ECU",
    "Burn the ECU's configuration",
    "Read the table from the ECU again",
    "Cursor follows the operating point",
    "Show or hide the key list",
};

// The later entries have no key of their own.
const QUORTableEditor::KeyBinding kBuiltInKeys[QUORTableEditor::kBuiltInKeyCount] = {
    {'E', 0}, {'R', 0}, {'W', 0}, {'Q', 0},
    {WXK_LEFT, 0}, {WXK_RIGHT, 0}, {WXK_UP, 0}, {WXK_DOWN, 0},
    {WXK_LEFT, wxMOD_SHIFT}, {WXK_RIGHT, wxMOD_SHIFT}, {WXK_UP, wxMOD_SHIFT}, {WXK_DOWN, wxMOD_SHIFT},
    {WXK_LEFT, wxMOD_CONTROL}, {WXK_RIGHT, wxMOD_CONTROL}, {WXK_UP, wxMOD_CONTROL}, {WXK_DOWN, wxMOD_CONTROL},
    {WXK_HOME, 0}, {WXK_END, 0},
    {'L', 0}, {'L', wxMOD_CONTROL}, {'L', wxMOD_SHIFT},
    {'I', 0}, {WXK_RETURN, 0}, {'A', wxMOD_CONTROL},
    {'U', 0}, {'U', wxMOD_CONTROL},
    {WXK_NUMPAD_MULTIPLY, 0}, {WXK_NUMPAD_DIVIDE, 0},
    {WXK_SPACE, 0},
};

// The names the key texts give; the rest of the keys read as their character or "???".
wxString keyBindingName(int keyCode)
{
    static const struct
    {
        int code;
        const char* name;
    } named[] = {
        {WXK_BACK, "Backspace"},   {WXK_TAB, "Tab"},         {WXK_RETURN, "Enter"},
        {WXK_ESCAPE, "Esc"},       {WXK_SPACE, "Space"},     {WXK_DELETE, "Del"},
        {WXK_START, "Start"},      {WXK_CLEAR, "Clear"},     {WXK_MENU, "Menu"},
        {WXK_PAUSE, "Pause"},      {WXK_CAPITAL, "CapsLock"}, {WXK_END, "End"},
        {WXK_HOME, "Home"},        {WXK_LEFT, "Left"},       {WXK_UP, "Up"},
        {WXK_RIGHT, "Right"},      {WXK_DOWN, "Down"},       {WXK_SELECT, "Select"},
        {WXK_PRINT, "Print"},      {WXK_EXECUTE, "Executa"}, {WXK_SNAPSHOT, "Snapshot"},
        {WXK_INSERT, "Insert"},    {WXK_HELP, "Help"},       {WXK_MULTIPLY, "Multiply"},
        {WXK_ADD, "Add"},          {WXK_SEPARATOR, "Separator"}, {WXK_SUBTRACT, "Substract"},
        {WXK_DECIMAL, "Decimal"},  {WXK_DIVIDE, "Divide"},   {WXK_NUMLOCK, "NumLock"},
        {WXK_SCROLL, "Scroll"},    {WXK_PAGEUP, "PageUp"},   {WXK_PAGEDOWN, "PageDown"},
    };
    // Indexed by the distance from WXK_NUMPAD_SPACE, so the order has to follow the toolkit's enum
    // without gaps: WXK_NUMPAD_MULTIPLY lies 19 after the space and reads entry 19,
    // "NUMPAD_MULTIPLY".
    static const char* const keypad[] = {
        "NUMPAD_SPACE",    "NUMPAD_TAB",      "NUMPAD_ENTER",    "NUMPAD_F1",        "NUMPAD_F2",
        "NUMPAD_F3",       "NUMPAD_F4",       "NUMPAD_HOME",     "NUMPAD_LEFT",      "NUMPAD_UP",
        "NUMPAD_RIGHT",    "NUMPAD_DOWN",     "NUMPAD_PAGEUP",   "NUMPAD_PAGEDOWN",  "NUMPAD_END",
        "NUMPAD_BEGIN",    "NUMPAD_INSERT",   "NUMPAD_DELETE",   "NUMPAD_EQUAL",     "NUMPAD_MULTIPLY",
        "NUMPAD_ADD",      "NUMPAD_SEPARATOR", "NUMPAD_SUBTRACT", "NUMPAD_DECIMAL",  "NUMPAD_DIVIDE",
    };
    // The named keys are looked up before the character range below, otherwise WXK_SPACE, which is
    // 32, would read as a blank instead of "Space".
    for (const auto& entry : named)
        if (entry.code == keyCode)
            return wxString::FromAscii(entry.name);
    if (keyCode >= WXK_NUMPAD0 && keyCode <= WXK_NUMPAD9)
        return wxString::Format("NUMPAD%d", keyCode - WXK_NUMPAD0);
    // F keys count from 1, hence the added one: WXK_F5 is 4 past WXK_F1 and gives "F5".
    if (keyCode >= WXK_F1 && keyCode <= WXK_F24)
        return wxString::Format("F%d", keyCode - WXK_F1 + 1);
    // wx numbers the keypad keys in this order from its space bar on.
    if (keyCode >= WXK_NUMPAD_SPACE && keyCode <= WXK_NUMPAD_DIVIDE)
        return wxString::FromAscii(keypad[keyCode - WXK_NUMPAD_SPACE]);
    if (keyCode >= 32 && keyCode <= 126)
        return wxString(wxUniChar(keyCode));
    // Key code 0, which marks a command without a key, also ends up here.
    return wxS("???");
}
} // namespace

void QUORTableEditor::initKeyBindings()
{
    // Puts the built-in keys back over whatever setKeyBinding stored. Commands from
    // kBuiltInKeyCount on get key code 0, meaning no key.
    for (int index = 0; index < kCommandCount; ++index)
        m_keyBindings[index] = index < kBuiltInKeyCount ? kBuiltInKeys[index] : KeyBinding{0, 0};
    m_commandIds.clear();
    // The map is the reverse of kCommandNames, from symbol to index, and commandIndex depends on
    // it. Two equal names would leave just the later index reachable.
    for (int index = 0; index < kCommandCount; ++index)
        m_commandIds[wxString::FromAscii(kCommandNames[index]).ToStdWstring()] = index;
}

// ---- Commands and key bindings ----

wxString QUORTableEditor::getCommandName(int index)
{
    if (index < 0 || index >= kCommandCount)
        return wxString();
    return wxString::FromAscii(kCommandNames[index]);
}

// Letters compare without regard to case, so a binding stored as 'e' matches the key code 'E' (101
// - 32 = 69). Other codes must be equal.
bool QUORTableEditor::isSameKey(int first, int second)
{
    auto upper = [](int code) { return code >= 'a' && code <= 'z' ? code - ('a' - 'A') : code; };
    auto isLetter = [](int code) { return (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z'); };
    if (isLetter(first) && isLetter(second))
        return upper(first) == upper(second);
    return first == second;
}

bool QUORTableEditor::isSameModifiers(int first, int second)
{
    // Other modifier bits are masked out, so a flag beyond Alt, Ctrl and Shift does not stop a
    // binding from matching.
    const int counted = wxMOD_ALT | wxMOD_CONTROL | wxMOD_SHIFT;
    return (first & counted) == (second & counted);
}

// Scans in command order and returns the first match, so when two commands share a key the lower
// index wins; -1 means no match. Key code 0 without modifiers is not a usable query, since it
// matches the first command that has no key.
int QUORTableEditor::findKeyBinding(int keyCode, int modifiers) const
{
    for (int index = 0; index < kCommandCount; ++index)
    {
        const KeyBinding& binding = m_keyBindings[index];
        if (isSameKey(binding.keyCode, keyCode) && isSameModifiers(binding.modifiers, modifiers))
            return index;
    }
    return -1;
}

wxString QUORTableEditor::getKeyBindingText(unsigned index) const
{
    // The unsigned index lets one comparison reject negative values too, as -1 turns into a very
    // large number.
    if (index >= unsigned(kCommandCount))
        return wxString();
    const KeyBinding& binding = m_keyBindings[index];
    wxString text;
    auto append = [&text](const char* part) {
        if (!text.empty())
            text += wxS("+");
        text += wxString::FromAscii(part);
    };
    // The modifiers are appended in a fixed order whatever the bits, so Ctrl with Shift and L
    // reads "Ctrl+Shift+L".
    if (binding.modifiers & wxMOD_CONTROL)
        append("Ctrl");
    if (binding.modifiers & wxMOD_ALT)
        append("Alt");
    if (binding.modifiers & wxMOD_SHIFT)
        append("Shift");
    if (!text.empty())
        text += wxS("+");
    return text + keyBindingName(binding.keyCode);
}

// Stores the key as given, without looking for another command that already has it; findKeyBinding
// then settles a duplicate by index. This changes m_keyBindings alone, while OnKeyDown takes its
// commands from the hot key manager.
bool QUORTableEditor::setKeyBinding(unsigned index, int keyCode, int modifiers)
{
    if (index >= unsigned(kCommandCount))
        return false;
    m_keyBindings[index] = KeyBinding{keyCode, modifiers};
    return true;
}

int QUORTableEditor::getKeyBindingKeyCode(unsigned index) const
{
    // An index out of range yields 0, the same value as a command without a key, so a caller
    // cannot tell the two apart.
    return index < unsigned(kCommandCount) ? m_keyBindings[index].keyCode : 0;
}

int QUORTableEditor::getKeyBindingModifiers(unsigned index) const
{
    return index < unsigned(kCommandCount) ? m_keyBindings[index].modifiers : 0;
}

namespace
{
// Spelled as the manager spells a pressed key, so the profile matches it.
wxString hotKeyString(const QUORTableEditor::KeyBinding& key)
{
    // KeyString expects the wxKeyBind flags, not the wxMOD ones, so each bit is translated by name
    // rather than passed through.
    int modifiers = 0;
    if (key.modifiers & wxMOD_ALT)
        modifiers |= wxKeyBind::MOD_ALT;
    if (key.modifiers & wxMOD_CONTROL)
        modifiers |= wxKeyBind::MOD_CONTROL;
    if (key.modifiers & wxMOD_SHIFT)
        modifiers |= wxKeyBind::MOD_SHIFT;
    return wxHotKeyManager::KeyString(key.keyCode, modifiers);
}
} // namespace

wxString QUORTableEditor::getCommandTitle(int index)
{
    if (index < 0 || index >= kCommandCount)
        return wxString();
    return wxString::FromAscii(kCommandTitles[index]);
}

std::vector<wxHotKeyManager::Binding> QUORTableEditor::builtInHotKeys()
{
    std::vector<wxHotKeyManager::Binding> bindings;
    for (int index = 0; index < kBuiltInKeyCount; ++index)
        bindings.push_back({hotKeyString(kBuiltInKeys[index]), getCommandName(index), getCommandTitle(index)});
    return bindings;
}

std::vector<wxHotKeyManager::Binding> QUORTableEditor::defaultHotKeys()
{
    // The commands without a key of their own get the keys a user tries first, and the
    // steps their usual second keys; the change-table command does nothing here
    // and stays unbound.
    static const struct
    {
        // A position in kCommandNames, for example 0 for the small raise and 30 for the write to
        // the ECU. Inserting a command into the tables shifts these numbers.
        int command;
        KeyBinding key;
    } extra[] = {
        {0, {'+', 0}},
        {0, {'=', wxMOD_SHIFT}},
        {0, {WXK_NUMPAD_ADD, 0}},
        {2, {'-', 0}},
        {2, {WXK_NUMPAD_SUBTRACT, 0}},
        {30, {WXK_RETURN, wxMOD_CONTROL}},
        {31, {'B', wxMOD_CONTROL}},
        {32, {WXK_F5, 0}},
        {33, {'F', 0}},
        {34, {WXK_F1, 0}},
    };
    std::vector<wxHotKeyManager::Binding> bindings = builtInHotKeys();
    // Shift with an arrow highlights, as in every other grid; moving with a copy of the value
    // takes Alt with the arrow instead. Ctrl with an arrow highlights too.
    static const int arrows[] = {WXK_LEFT, WXK_RIGHT, WXK_UP, WXK_DOWN};
    for (int i = 0; i < 4; ++i)
    {
        // For the left arrow, the copy command goes from Shift+Left to Alt+Left, then the
        // highlight command keeps Ctrl+Left and gains Shift+Left behind it. The rewrite has to
        // come before the insert, or it would move the new highlight entry to Alt as well.
        const wxString shifted = hotKeyString({arrows[i], wxMOD_SHIFT});
        for (wxHotKeyManager::Binding& binding : bindings)
            if (binding.keys == shifted)
                binding.keys = hotKeyString({arrows[i], wxMOD_ALT});
        const wxString highlight = getCommandName(kCmdHighlightLeft + i);
        for (auto it = bindings.begin(); it != bindings.end(); ++it)
            if (it->symbol == highlight)
            {
                bindings.insert(it + 1, {shifted, highlight, getCommandTitle(kCmdHighlightLeft + i)});
                // The insert invalidates the iterators, so the loop must end here.
                break;
            }
    }
    for (const auto& entry : extra)
    {
        const wxHotKeyManager::Binding binding{hotKeyString(entry.key), getCommandName(entry.command),
                                               getCommandTitle(entry.command)};
        // After the command's own key, so its key reads first in the menu.
        auto after = bindings.end();
        // Keeps the last match, so several extra keys stay in table order: the small raise ends up
        // with E, +, Shift+= and the keypad plus. A command with no entry yet, such as 34, leaves
        // the position at the end and is appended.
        for (auto it = bindings.begin(); it != bindings.end(); ++it)
            if (it->symbol == binding.symbol)
                after = it + 1;
        bindings.insert(after, binding);
    }
    return bindings;
}

// Returns -1 for a symbol that is not a command of this editor, including the empty one OnKeyDown
// passes when there is no manager.
int QUORTableEditor::commandIndex(const wxString& symbol) const
{
    const auto found = m_commandIds.find(symbol.ToStdWstring());
    return found == m_commandIds.end() ? -1 : found->second;
}

// ---- Keyboard ----

void QUORTableEditor::ringBell()
{
    ++m_bellCount;
    wxBell();
}

// Moves the mark by 1 in y and 10 in x, ten times as far with Ctrl; the corner keys move both, so
// Ctrl with keypad PageUp adds 10 to y and 100 to x. Returns false and leaves the mark alone for
// other keys.
bool QUORTableEditor::moveMarkByKeypad(const wxKeyEvent& event)
{
    const bool coarse = event.ControlDown();
    const double d = coarse ? 10.0 : 1.0;
    const double big = coarse ? 100.0 : 10.0;
    double y = m_markY;
    double x = m_markX;
    switch (event.GetKeyCode())
    {
    case WXK_NUMPAD_UP: y += d; break;
    case WXK_NUMPAD_DOWN: y -= d; break;
    case WXK_NUMPAD_RIGHT: x += big; break;
    case WXK_NUMPAD_LEFT: x -= big; break;
    case WXK_NUMPAD_HOME: y += d; x -= big; break;
    case WXK_NUMPAD_PAGEUP: y += d; x += big; break;
    case WXK_NUMPAD_END: y -= d; x -= big; break;
    case WXK_NUMPAD_PAGEDOWN: y -= d; x += big; break;
    default: return false;
    }
    setMarkPoint(y, x);
    return true;
}

// Gives the text that starts a cell edit, or an empty string when the key does not start one.
// Keypad digits are mapped by offset, so WXK_NUMPAD7 gives "7", and the keypad decimal key gives a
// point whatever the locale.
wxString QUORTableEditor::typedValueText(int keyCode)
{
    if (keyCode >= WXK_NUMPAD0 && keyCode <= WXK_NUMPAD9)
        return wxString(wxUniChar('0' + (keyCode - WXK_NUMPAD0)));
    if (keyCode == WXK_NUMPAD_DECIMAL)
        return wxS(".");
    // Below the toolkit's own key codes a code is the character itself.
    if (keyCode == '.' || (keyCode > 0 && keyCode < WXK_START && std::iswdigit(wint_t(keyCode))))
        return wxString(wxUniChar(keyCode));
    return wxString();
}

// Returns true when the key is used up. While the help is shown, Escape closes just the help, so
// closing the window takes a second press.
bool QUORTableEditor::handleWindowKey(wxKeyEvent& event)
{
    const int code = event.GetKeyCode();
    const bool plain = (event.GetModifiers() & (wxMOD_ALT | wxMOD_CONTROL | wxMOD_SHIFT)) == 0;
    if (!plain)
        return false;
    if (m_helpShown)
    {
        if (code == WXK_ESCAPE)
        {
            m_helpShown = false;
            m_repaintAll = true;
            Refresh();
            return true;
        }
        const wxSize client = GetClientSize();
        // When the whole list fits, the arrows, Home and End are not taken and the method returns
        // false for them.
        if (helpScrollRange(client) > 0)
        {
            const int row = FromDIP(14);
            switch (code)
            {
            case WXK_UP: scrollHelp(-row); return true;
            case WXK_DOWN: scrollHelp(row); return true;
            // Home and End step by the whole range from any position, which relies on scrollHelp
            // to stop at the ends.
            case WXK_HOME: scrollHelp(-helpScrollRange(client)); return true;
            case WXK_END: scrollHelp(helpScrollRange(client)); return true;
            default: break;
            }
        }
    }
    if (code != WXK_ESCAPE)
        return false;
    // In a window of its own Escape is that window's Close, which asks what its Close asks;
    // elsewhere it leaves the keys where they are.
    if (auto* frame = dynamic_cast<UserDialogFrameBase*>(wxGetTopLevelParent(this)))
    {
        // Close(false) lets the window refuse. During a cell edit the window stays open, yet the
        // key still counts as handled.
        if (m_editManager == nullptr || !m_editManager->isEditMode())
            frame->Close(false);
        return true;
    }
    return false;
}

void QUORTableEditor::OnHelpWheel(wxMouseEvent& event)
{
    // Skipping hands the wheel on to the normal handling when there is nothing to scroll.
    if (!m_helpShown || helpScrollRange(GetClientSize()) == 0 || event.GetWheelRotation() == 0)
    {
        event.Skip();
        return;
    }
    // Only the sign of the rotation counts: each event moves three rows of 14 DIP, the row height
    // handleWindowKey uses, and a positive rotation scrolls up.
    scrollHelp(event.GetWheelRotation() > 0 ? -3 * FromDIP(14) : 3 * FromDIP(14));
}

void QUORTableEditor::OnKeyDown(wxKeyEvent& event)
{
    // The window around the grid, when it lies in the grid's own window (a carrier of gauges):
    // never another window, whose keys would then act.
    wxWindow* around = GetParent() != nullptr ? GetParent()->GetParent() : nullptr;
    // There is no return after the focus change, so Escape still runs through the steps below.
    if (event.GetKeyCode() == WXK_ESCAPE && around != nullptr &&
        wxGetTopLevelParent(around) == wxGetTopLevelParent(this))
        around->SetFocus();
    // Comes before the edit check, so the mark moves even while a cell is being edited. The result
    // is ignored, and the same key can still run a command from the profile.
    moveMarkByKeypad(event);

    // During an edit the key is passed on, so letters and arrows do not run commands on the table.
    if (m_editManager != nullptr && m_editManager->isEditMode())
    {
        event.Skip();
        return;
    }

    // The keys every editor answers, whatever the profile: the edit history and the page keys.
    const int modifiers = event.GetModifiers() & (wxMOD_ALT | wxMOD_CONTROL | wxMOD_SHIFT);
    const int code = event.GetKeyCode();
    // The modifiers are compared exactly, which leaves Ctrl+Shift+Z for redo below. Key-down
    // events report letters in upper case, so testing 'Z' is enough.
    if ((code == 'Z' && modifiers == wxMOD_CONTROL))
    {
        if (!undoEdit())
            ringBell();
        return;
    }
    if ((code == 'Y' && modifiers == wxMOD_CONTROL) || (code == 'Z' && modifiers == (wxMOD_CONTROL | wxMOD_SHIFT)))
    {
        if (!redoEdit())
            ringBell();
        return;
    }
    // Applies without modifiers only; Ctrl+PageUp, for instance, goes on to the profile.
    if ((code == WXK_PAGEUP || code == WXK_PAGEDOWN) && modifiers == 0)
    {
        pageCursor(code == WXK_PAGEUP ? -1 : 1);
        return;
    }

    const wxString symbol = m_hotKeyManager != nullptr ? m_hotKeyManager->GetKeyEventString(event, wxString())
                                                       : wxString();
    const int command = commandIndex(symbol);
    // A key bound to the change-table command is treated as if it had no command and falls through
    // to the typing below.
    if (command >= 0 && command != kCmdChangeTable)
    {
        runCommand(command, event);
        return;
    }

    // Returning without Skip ends the key here. Otherwise Shift+5, which arrives with code '5',
    // would open the edit with a 5.
    if (event.ControlDown() || event.AltDown() || event.ShiftDown())
        return;
    const wxString text = typedValueText(event.GetKeyCode());
    if (text.empty())
    {
        event.Skip();
        return;
    }
    // The typed character becomes the start of the new value, so the first key press is not lost
    // when the edit opens.
    editCursorValue(text);
}
