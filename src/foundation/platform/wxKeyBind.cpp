/*
 * Translates between key events or key codes and texts such as "Ctrl+Shift+A". Modifiers and key
 * names are handled apart: one short table gives the modifier tokens for both writing and reading,
 * and a pair of maps, built on first use, links codes and key names. To read a text, the modifier
 * tokens are first taken off its front and the remainder is looked up as a key name. Writing is
 * exact about order and capitals, while reading accepts any order and any case.
 */
#include "foundation/platform/wxKeyBind.h"

#include <wx/defs.h>
#include <wx/event.h>

#include <map>

namespace
{
// The text includes the plus sign. This lets tokens be joined without a separator, and keeps the
// bare key name "Ctrl" from being read as a modifier.
struct ModifierName
{
    int flag;
    const char* text;
};

// The order in which modifiers are written.
const ModifierName kModifiers[] = {
    {wxKeyBind::MOD_CONTROL, "Ctrl+"},
    {wxKeyBind::MOD_ALT, "Alt+"},
    {wxKeyBind::MOD_SHIFT, "Shift+"},
    {wxKeyBind::MOD_META, "Meta+"},
};

struct KeyName
{
    int code;
    const char* name;
};

// Named keys outside the printable characters. The keypad names are those of the hot-key
// key-name table, so a keypad key reads the same wherever its string is built.
const KeyName kNamedKeys[] = {
    {WXK_BACK, "Back"},
    {WXK_TAB, "Tab"},
    {WXK_RETURN, "Enter"},
    {WXK_ESCAPE, "Escape"},
    {WXK_SPACE, "Space"},
    {WXK_DELETE, "Delete"},
    {WXK_CANCEL, "Cancel"},
    {WXK_CLEAR, "Clear"},
    {WXK_SHIFT, "Shift"},
    {WXK_ALT, "Alt"},
    {WXK_CONTROL, "Ctrl"},
    {WXK_MENU, "Menu"},
    {WXK_PAUSE, "Pause"},
    {WXK_CAPITAL, "CapsLock"},
    {WXK_END, "End"},
    {WXK_HOME, "Home"},
    {WXK_LEFT, "Left"},
    {WXK_UP, "Up"},
    {WXK_RIGHT, "Right"},
    {WXK_DOWN, "Down"},
    {WXK_SELECT, "Select"},
    {WXK_PRINT, "Print"},
    {WXK_EXECUTE, "Execute"},
    {WXK_SNAPSHOT, "PrintScreen"},
    {WXK_INSERT, "Insert"},
    {WXK_HELP, "Help"},
    {WXK_MULTIPLY, "Multiply"},
    {WXK_ADD, "Add"},
    {WXK_SEPARATOR, "Separator"},
    {WXK_SUBTRACT, "Subtract"},
    {WXK_DECIMAL, "Decimal"},
    {WXK_DIVIDE, "Divide"},
    {WXK_NUMLOCK, "NumLock"},
    {WXK_SCROLL, "ScrollLock"},
    {WXK_PAGEUP, "PgUp"},
    {WXK_PAGEDOWN, "PgDn"},
    {WXK_NUMPAD_SPACE, "NumPad Space"},
    {WXK_NUMPAD_TAB, "NumPad Tab"},
    {WXK_NUMPAD_ENTER, "NumPad Enter"},
    {WXK_NUMPAD_F1, "NumPad F1"},
    {WXK_NUMPAD_F2, "NumPad F2"},
    {WXK_NUMPAD_F3, "NumPad F3"},
    {WXK_NUMPAD_F4, "NumPad F4"},
    {WXK_NUMPAD_HOME, "NumPad Home"},
    {WXK_NUMPAD_LEFT, "NumPad Left"},
    {WXK_NUMPAD_UP, "NumPad Up"},
    {WXK_NUMPAD_RIGHT, "NumPad Right"},
    {WXK_NUMPAD_DOWN, "NumPad Down"},
    {WXK_NUMPAD_PAGEUP, "NumPad PageUp"},
    {WXK_NUMPAD_PAGEDOWN, "NumPad PageDown"},
    {WXK_NUMPAD_END, "NumPad End"},
    {WXK_NUMPAD_BEGIN, "NumPad Begin"},
    {WXK_NUMPAD_INSERT, "NumPad Insert"},
    {WXK_NUMPAD_DELETE, "NumPad Delete"},
    {WXK_NUMPAD_EQUAL, "NumPad Equal"},
    {WXK_NUMPAD_MULTIPLY, "NumPad Multiply"},
    {WXK_NUMPAD_ADD, "NumPad Add"},
    {WXK_NUMPAD_SEPARATOR, "NumPad Separator"},
    {WXK_NUMPAD_SUBTRACT, "NumPad Subtract"},
    {WXK_NUMPAD_DECIMAL, "NumPad Decimal"},
    {WXK_NUMPAD_DIVIDE, "NumPad Divide"},
    {WXK_WINDOWS_LEFT, "Win Left"},
    {WXK_WINDOWS_RIGHT, "Win Right"},
    {WXK_WINDOWS_MENU, "Win Menu"},
};

// Both maps are filled together by the same helper in tables(), so a name that can be written can
// also be read back.
struct Tables
{
    std::map<int, wxString> names;
    std::map<wxString, int> codes; // by lower-case name
};

const Tables& tables()
{
    // A local static is initialised once, on the first call, even if several threads arrive
    // together; afterwards the maps are only read.
    static const Tables t = [] {
        Tables built;
        auto add = [&built](int code, const wxString& name) {
            // Both entries are assignments, so a code or name added a second time would replace
            // the first. Lower-casing the key here is what makes the lookup in StringToKeyCode
            // ignore case.
            built.names[code] = name;
            built.codes[name.Lower()] = code;
        };
        for (const KeyName& key : kNamedKeys)
            add(key.code, wxString::FromAscii(key.name));
        // The toolkit numbers the keypad digits and the function keys consecutively, so a code is
        // the first one plus an offset: F5 is WXK_F1 + 4.
        for (int i = 0; i <= 9; ++i)
            add(WXK_NUMPAD0 + i, wxString::Format("NumPad %i", i));
        for (int i = 1; i <= 24; ++i)
            add(WXK_F1 + i - 1, wxString::Format("F%i", i));
        // Printable characters name themselves; a letter always by its capital.
        for (int c = '!'; c <= '~'; ++c)
            if (c < 'a' || c > 'z')
                add(c, wxString(wxUniChar(c)));
        return built;
    }();
    return t;
}

// Length of the modifier token at the front of the text, with its flag; 0 when none is.
size_t leadingModifier(const wxString& text, int& flag)
{
    for (const ModifierName& m : kModifiers)
    {
        const wxString token = wxString::FromAscii(m.text);
        // Compares without regard to case, so "ctrl+" is recognised too. Only the front of the
        // text is looked at.
        if (text.Left(token.length()).IsSameAs(token, false))
        {
            flag = m.flag;
            return token.length();
        }
    }
    return 0;
}

// Splits a key string into its modifier flags and the key name behind them.
wxString splitKeyString(const wxString& text, int& modifiers)
{
    modifiers = 0;
    wxString rest = text;
    int flag = 0;
    // Each round removes one token, so the loop ends when the front is no modifier. "Ctrl+Shift+A"
    // leaves "A" with two flags set, and "Ctrl++" leaves "+", which is a key name itself. A
    // repeated modifier does no harm, as its flag is merely set again.
    while (size_t n = leadingModifier(rest, flag))
    {
        modifiers |= flag;
        rest = rest.Mid(n);
    }
    return rest;
}
}

int wxKeyBind::GetKeyModifier(const wxKeyEvent& event)
{
    int modifiers = 0;
    if (event.AltDown())
        modifiers |= MOD_ALT;
    if (event.ControlDown())
        modifiers |= MOD_CONTROL;
    if (event.ShiftDown())
        modifiers |= MOD_SHIFT;
    if (event.MetaDown())
        modifiers |= MOD_META;
    return modifiers;
}

wxString wxKeyBind::KeyModifierToString(int modifiers)
{
    wxString text;
    // The order comes from the table, not from the flag values. The result ends in a plus sign,
    // ready for a key name to be appended; no flags give an empty text.
    for (const ModifierName& m : kModifiers)
        if (modifiers & m.flag)
            text += wxString::FromAscii(m.text);
    return text;
}

wxString wxKeyBind::KeyCodeToString(int keyCode)
{
    // The table has no entries for small letters, so 'a' (97) is looked up as 'A' (65).
    if (keyCode >= 'a' && keyCode <= 'z')
        keyCode -= 'a' - 'A';
    const auto& names = tables().names;
    auto it = names.find(keyCode);
    // A code without a name gives an empty text.
    return it == names.end() ? wxString() : it->second;
}

int wxKeyBind::StringToKeyCode(const wxString& text)
{
    int modifiers = 0;
    // The modifiers are split off only to reach the name: "ctrl+PGUP" is looked up as "pgup" and
    // gives WXK_PAGEUP. A text of modifiers alone leaves an empty name, which is in no table and
    // gives WXK_NONE.
    const wxString name = splitKeyString(text, modifiers);
    const auto& codes = tables().codes;
    auto it = codes.find(name.Lower());
    return it == codes.end() ? WXK_NONE : it->second;
}

int wxKeyBind::StringToKeyModifier(const wxString& text)
{
    int modifiers = 0;
    // The key name behind the modifiers is ignored and not checked, so an unknown key still yields
    // its modifier flags.
    splitKeyString(text, modifiers);
    return modifiers;
}
