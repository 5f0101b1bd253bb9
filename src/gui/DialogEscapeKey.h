#pragma once

class wxKeyEvent;

// Escape in a dialog that has no Cancel button of its own and does not take the key itself
// closes the dialog as its close box does; otherwise a box nobody can answer by the keyboard
// stays up. The key reaches the application only when no window handled it.
class DialogEscapeKey
{
public:
    // Once a process; later calls do nothing.
    static void install();

private:
    static void onCharHook(wxKeyEvent& event);
};
