#pragma once

#include <chrono>
#include <string>
#include <vector>

// Reaches the windows of a program under test on the X display, as a window manager would.
namespace XWindows
{
// Waits for a window with exactly this title that belongs to the process (any process for
// pid 0); 0 when none appears in time.
unsigned long waitForWindow(const std::string& title, int pid, std::chrono::milliseconds timeout);
// As waitForWindow, for the window once it is on screen; a serial port setup that the
// program shows first (a start without a stored ECU port) is closed on the way, as a user
// who leaves it for later closes it.
unsigned long waitForWindowPastPortSetup(const std::string& title, int pid, std::chrono::milliseconds timeout);
// The window now, or 0.
unsigned long findWindow(const std::string& title, int pid);
// Waits for the first window of the process that is on screen, whatever its title (a
// toolkit keeps hidden windows of its own); 0 when none appears in time.
unsigned long waitForShownWindow(int pid, std::chrono::milliseconds timeout);
// Asks the window to close, as the close button of its title bar does (WM_DELETE_WINDOW);
// the message is on its way to the program when this returns.
bool requestClose(unsigned long window);

struct ShapeRect
{
    int x, y, width, height;
};
// The window's bounding shape as the X server holds it, in the window's own coordinates:
// one rectangle of its whole size when it is not shaped, none when it cannot be read.
std::vector<ShapeRect> boundingShape(unsigned long window);
// Where the window stands on the screen with the frame the window manager draws round it
// (_NET_FRAME_EXTENTS), as a user sees it; false when the window cannot be read.
bool outerRect(unsigned long window, ShapeRect& rect);
// The title the window manager shows for the window (_NET_WM_NAME, else WM_NAME).
std::string title(unsigned long window);
// The part of the screen the window manager gives to windows (_NET_WORKAREA of the first
// desktop); the whole screen when it says nothing.
ShapeRect workArea();
// Whether the pixel is inside one of the rectangles.
bool shapeContains(const std::vector<ShapeRect>& shape, int x, int y);
// The window manager's stacking of the windows it manages, bottom first (its
// _NET_CLIENT_LIST_STACKING); empty without a window manager or a display.
std::vector<unsigned long> stackingOrder();
// Puts the pointer in the middle of the screen, where a new X server has it: on a display that
// the cases of a program share one after the other, the last case's pointer would lie over the
// next case's window. False when no display opens.
bool centrePointer();
}
