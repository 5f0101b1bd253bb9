#pragma once

#include <wx/string.h>

class wxWindow;

// The one question asked before something would put the ECU's values over changed values that
// were not sent yet: send them first, drop them, or stay and keep everything.
class UnsentEditsQuestion
{
public:
    enum Answer
    {
        SEND,
        DROP,
        STAY
    };

    // Without a link nothing can be sent: the question then offers Drop and Cancel alone.
    static Answer ask(wxWindow* parent, const wxString& what, bool canSend);
    static wxString title() { return "Values not sent"; }
};
