#pragma once

#include <wx/string.h>

// A command for the ECU. The requester creates it; whoever it is requested of owns it. The
// executing client tells the kinds apart by their dynamic type.
class QuorCommand
{
public:
    virtual ~QuorCommand() = default;

    // The command's kind for log lines: "null" for no command, "QuorCommand" for a kind the
    // link does not know.
    static wxString kindName(const QuorCommand* command);
};
