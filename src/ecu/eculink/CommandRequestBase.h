#pragma once

class QuorCommand;

// Takes commands for the device; the receiver owns each command from the call on, whatever
// it does with it. A null command is allowed.
class CommandRequestBase
{
public:
    virtual ~CommandRequestBase() = default;
    virtual void request(QuorCommand* command) = 0;
    // The same hand-over, telling whether the command was taken for sending. A receiver that
    // drops commands must say so here; one that does not override it is trusted.
    virtual bool tryRequest(QuorCommand* command)
    {
        request(command);
        return true;
    }
};
