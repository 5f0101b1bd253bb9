#pragma once

#include <wx/string.h>

#include <cstddef>

// How a line of a file the user opened appears in the program log and on standard error:
// its number and its first characters only. A file may hold a line of megabytes, and the log
// tells what the program did, not what the file says.
class LoggedLine
{
public:
    static constexpr size_t kShownCharacters = 80;

    // "line 12: <at most 80 characters>", with "... (N characters)" after a longer line.
    // Control characters show as '?', so a line cannot move the cursor of a terminal.
    static wxString of(size_t number, const wxString& line);
    // A piece of a line (a field, a name) where its reader no longer knows the number: the
    // same first characters, without "line N: ".
    static wxString part(const wxString& text);

private:
    LoggedLine() = delete;
};
