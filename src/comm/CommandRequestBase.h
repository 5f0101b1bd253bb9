#pragma once

class QuorCommand;

// Takes commands for the device; the receiver owns each command from the call on.
class CommandRequestBase
{
public:
    virtual ~CommandRequestBase() = default;
    virtual void request(QuorCommand* command) = 0;
};
