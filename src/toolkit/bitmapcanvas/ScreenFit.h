#pragma once

#include <wx/gdicmn.h>

class wxTopLevelWindow;
class wxWindow;

// Keeps a top-level window whole on the display it opens on: sized to what its sizer needs,
// never larger than the display's work area, and moved onto it.
class ScreenFit
{
public:
    // The work area of the display the window stands on (the first display when none).
    static wxRect workArea(const wxWindow* window);
    // The content's size becomes the window's minimum, and its size when smaller; both no
    // larger than the work area. A scrolled area that hides some of its content has the
    // window grow as far as the work area allows. The window is then kept on the screen; all
    // of it again once the window is shown.
    static void fitContent(wxTopLevelWindow* window);
    // Moves the window, shrunk first when larger than the work area, to lie wholly on it.
    static void keepOnScreen(wxTopLevelWindow* window);

private:
    ScreenFit() = delete;
    static void fitNow(wxTopLevelWindow* window);
};
