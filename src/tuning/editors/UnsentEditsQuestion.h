#pragma once

#include <wx/string.h>

class STDataMgrBase;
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
    // The question about every changed value of the manager's working image, when it has any,
    // and the values sent or put back as answered; false when the user keeps them. sent tells
    // whether values went to the link. Without linkUp (a link the user stopped) nothing is
    // offered to send, whatever the manager says.
    static bool settleAll(wxWindow* parent, STDataMgrBase& manager, bool* sent = nullptr, bool linkUp = true);
    // Every changed value to the link, without a question.
    static void sendAll(STDataMgrBase& manager);
};
