#pragma once

class wxFrame;
class wxKeyEvent;

// Escape closes a window of ours as its close box does, when nothing in the window took the
// key: a dialog that has no Cancel button of its own, and a tool window over the main window.
// Otherwise a box nobody can answer by the keyboard stays up, and each tool window would need
// a way out of its own. The key reaches the application only when no window handled it.
class DialogEscapeKey
{
public:
    // Once a process; later calls do nothing.
    static void install();
    // Whether an Escape left to the frame closes it: a titled tool window. Not the main window,
    // not a gauge group (Escape there ends the editing) and not a pane floated off the main
    // window.
    static bool closesOnEscape(const wxFrame* frame);

private:
    static void onCharHook(wxKeyEvent& event);
    static void onChar(wxKeyEvent& event);
};
