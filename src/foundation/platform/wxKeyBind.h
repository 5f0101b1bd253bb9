#pragma once

#include <wx/string.h>

class wxKeyEvent;

// Key combinations as text, and back. A key string is the modifier text followed directly by
// the key name ("Ctrl+Shift+F5", "Shift+Tab"); the modifier text carries its own "+" so that
// nothing is ever inserted between the two. Hot-key profiles store these strings and compare
// them as text, so the names must never change.
class wxKeyBind
{
public:
    enum Modifier
    {
        MOD_ALT = 1,
        MOD_CONTROL = 2,
        MOD_SHIFT = 4,
        MOD_META = 8
    };

    // The modifiers held with the event as a set of Modifier flags.
    static int GetKeyModifier(const wxKeyEvent& event);
    // "Ctrl+", "Alt+", "Shift+" and "Meta+" in that order for the flags set; "" for none.
    static wxString KeyModifierToString(int modifiers);
    // The key's name; "" for a code without one. Lower-case letters share the upper-case name.
    static wxString KeyCodeToString(int keyCode);
    // The key named by a key name or a whole key string (letter case does not matter);
    // 0 (WXK_NONE) when it names no key.
    static int StringToKeyCode(const wxString& text);
    // The modifier flags at the front of a key string.
    static int StringToKeyModifier(const wxString& text);

private:
    wxKeyBind() = delete;
};
