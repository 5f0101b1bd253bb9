#pragma once

#include "ecu/eculink/CommandRequestBase.h"

// A receiver for code that runs without an ECU link: every command goes nowhere.
class CommandRequestDummy : public CommandRequestBase
{
public:
    // Logs and destroys the command (null allowed); the requester is not told.
    void request(QuorCommand* command) override;
    // Nothing is ever sent.
    bool tryRequest(QuorCommand* command) override;
};
