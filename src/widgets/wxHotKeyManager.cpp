#include "widgets/wxHotKeyManager.h"

#include <wx/defs.h>

#include <map>

namespace
{
typedef std::map<int, wxString> KeyNameHash;

KeyNameHash buildKeyNames()
{
    KeyNameHash names;
    for (int digit = 0; digit <= 9; ++digit)
        names[WXK_NUMPAD0 + digit] = wxString::Format("NumPad %i", digit);
    const char* const named[] = {
        "NumPad Space", "NumPad Tab", "NumPad Enter", "NumPad F1", "NumPad F2",
        "NumPad F3", "NumPad F4", "NumPad Home", "NumPad Left", "NumPad Up",
        "NumPad Right", "NumPad Down", "NumPad PageUp", "NumPad PageDown", "NumPad End",
        "NumPad Begin", "NumPad Insert", "NumPad Delete", "NumPad Equal", "NumPad Multiply",
        "NumPad Add", "NumPad Separator", "NumPad Subtract", "NumPad Decimal", "NumPad Divide",
    };
    // The toolkit numbers these keys contiguously from the keypad's space bar on.
    int code = WXK_NUMPAD_SPACE;
    for (const char* name : named)
        names[code++] = wxString::FromAscii(name);
    return names;
}

// Built with the program's static objects and only read afterwards.
const KeyNameHash s_keyNames = buildKeyNames();
}

wxString wxHotKeyManager::GetKeyName(int keyCode)
{
    const auto it = s_keyNames.find(keyCode);
    return it == s_keyNames.end() ? wxString() : it->second;
}
