#pragma once

class wxDialog;

// How the program's dialogs end whether or not a modal loop runs them.
class DialogEnd
{
public:
    // A modal dialog ends its loop with the code; one shown without a loop keeps the code
    // for its caller and hides.
    static void endOrHide(wxDialog& dialog, int code);
};
