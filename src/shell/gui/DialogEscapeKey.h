#pragma once

class wxActivateEvent;
class wxFrame;
class wxKeyEvent;
class wxTopLevelWindow;

// Escape closes a window of ours as its close box does, when nothing in the window took the
// key: a dialog that has no Cancel button of its own, and a tool window over the main window.
// Otherwise a box nobody can answer by the keyboard stays up, and each tool window would need
// a way out of its own. The key reaches the application only when no window handled it.
// A window that comes to the front with nothing in it holding the focus takes it itself: the
// toolkit hands a window's keys only to what holds its focus; without anything there,
// Escape, Tab and the rest go nowhere.
class DialogEscapeKey
{
public:
    // Once a process; later calls do nothing.
    static void install();
    // Whether an Escape left to the frame closes it: a titled tool window. Not the main window,
    // not a gauge group (Escape there ends the editing) and not a pane floated off the main
    // window.
    static bool closesOnEscape(const wxFrame* frame);

    // Whether the window takes the focus when it comes to the front with none inside: a
    // dialog of drawn widgets, or a frame that closes on Escape.
    static bool takesFocusWhenActive(const wxTopLevelWindow* window);
    // Gives the keys to the window if nothing in it holds them.
    static void focusInside(wxTopLevelWindow* window);

private:
    static void onActivate(wxActivateEvent& event);
    static void onCharHook(wxKeyEvent& event);
    static void onChar(wxKeyEvent& event);
};
