#pragma once

class wxWindow;

// At every turn of the event loop the toolkit sent an idle event to every window, up through
// each one's handlers and on to the application's: a few hundred a turn in the main window,
// for the handful of windows that do any work then. Once sent only to marked windows, the
// application still gets its own event each turn (and one for each marked window), and every
// window still does the toolkit's internal idle work.
class IdleEvents
{
public:
    // Once a process, before the windows are built.
    static void sendOnlyToMarked();
    // For a window that handles idle events, or whose events a handler bound on it waits for.
    static void mark(wxWindow* window);
};
