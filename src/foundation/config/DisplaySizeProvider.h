#pragma once

#include <wx/gdicmn.h>

#include <functional>

// How the settings code learns the primary display's size without the window library: the
// window layer installs the real lookup at start-up, tests install a display of their own.
class DisplaySizeProvider
{
public:
    using Lookup = std::function<wxSize()>;

    // An empty lookup removes the installed one.
    static void set(Lookup lookup);
    // (0, 0) while no lookup is installed.
    static wxSize get();

private:
    DisplaySizeProvider() = delete;
};
