#pragma once

#include <wx/string.h>

#include <functional>

// Opens an address in the desktop's default browser through xdg-open, started directly with
// the address as its one argument: no shell ever reads it.
class BrowserLauncher
{
public:
    using Hook = std::function<bool(const wxString& url)>;

    // False when xdg-open could not be started.
    static bool open(const wxString& url);
    // Tests put a hook in the way so that no browser starts; an empty hook removes it.
    static void setHook(Hook hook);
};
