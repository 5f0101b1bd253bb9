#pragma once

class QuorCommand;

// Takes commands for the device; the receiver owns each command from the call on, whatever
// it does with it. A null command is allowed.
class CommandRequestBase
{
public:
    virtual ~CommandRequestBase() = default;
    virtual void request(QuorCommand* command) = 0;
};
