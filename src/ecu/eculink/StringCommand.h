#pragma once

#include "ecu/eculink/QuorCommand.h"

#include <wx/string.h>

#include <cstdint>

// Sends one ECU text command.
class StringCommand : public QuorCommand
{
public:
    StringCommand(const wxString& stringCmd, int32_t sleepAfterWrite, bool sendAck)
        : stringCmd(stringCmd), sleepAfterWrite(sleepAfterWrite), sendAck(sendAck)
    {
    }

    const wxString stringCmd;
    // Milliseconds the exchange driver waits after sending the text.
    const int32_t sleepAfterWrite;
    // Whether the program is told once the text has been sent.
    const bool sendAck;
};
