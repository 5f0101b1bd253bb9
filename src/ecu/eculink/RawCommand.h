#pragma once

#include "ecu/eculink/QuorCommand.h"
#include "ecu/eculink/TxData.h"

// Sends the given bytes unchanged.
class RawCommand : public QuorCommand
{
public:
    // Keeps a copy of the bytes, so the requester's array may go right after the call.
    explicit RawCommand(const TxData& data) : data(data) {}

    const TxData data;
};
