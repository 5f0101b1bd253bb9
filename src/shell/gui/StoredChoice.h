#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

// The list a settings choice offers when it shows what the settings hold. A stored text the
// list lacks (a port not plugged in right now, a pty, a rate or name set by hand) joins the
// list, last: shown empty instead, a save with nothing changed would store nothing or refuse.
class StoredChoice
{
public:
    // The choices, then the stored text unless it is empty or one of them, exactly.
    static wxArrayString offering(const wxArrayString& choices, const wxString& stored);
};
