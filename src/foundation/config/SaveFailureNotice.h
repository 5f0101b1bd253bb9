#pragma once

#include <wx/string.h>

// A settings file that could not be written: every failure goes to the program log, and the
// user hears of each file once per run, so a full disk does not flood the message window.
class SaveFailureNotice
{
public:
    // Passes the result through; any thread may call it.
    static bool check(bool saved, const wxString& path);
    // A save of a settings file held back on purpose (the reason says why): the user hears
    // once per run, for all files together, that changes last only until the program ends.
    // Any thread may call it.
    static void heldBack(const wxString& path, const wxString& reason);

private:
    SaveFailureNotice() = delete;
};
