#pragma once

#include <wx/gdicmn.h>

// The display the program runs on.
class DisplayHelper
{
public:
    // The primary display's size in pixels.
    static wxSize getDisplaySize();
    // Hands getDisplaySize to the settings code, which cannot reach the window library
    // itself; done once at start-up.
    static void installDisplaySize();

private:
    DisplayHelper() = delete;
};
