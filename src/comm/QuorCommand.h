#pragma once

// A command for the ECU. The requester creates it; whoever it is requested of owns it.
class QuorCommand
{
public:
    virtual ~QuorCommand() = default;
};
