#pragma once

#include <wx/string.h>

// The hot keys of the widgets. For now only the program's own key names, which come before
// the key binder's when a key string is built.
class wxHotKeyManager
{
public:
    // The name the program gives the key code (the numeric keypad); "" for any other code.
    static wxString GetKeyName(int keyCode);
};
