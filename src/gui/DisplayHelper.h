#pragma once

#include <wx/gdicmn.h>

// Facts about the screen the windows are placed on.
class DisplayHelper
{
public:
    // Width and height of the primary display in pixels.
    static wxSize getDisplaySize();

private:
    DisplayHelper() = delete;
};
