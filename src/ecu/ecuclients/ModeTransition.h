#pragma once

#include "ecu/eculink/ECUInfo.h"
#include "ecu/eculink/TxData.h"

// One way out of a device mode: the bytes that take the device from the source mode to the
// target mode, sent as they are, without a terminator.
class ModeTransition
{
public:
    ModeTransition(int source, int target, const TxData& command)
        : m_source(source), m_target(target), m_command(command)
    {
    }

    // Modes as ints: the GPS mode 17 has no name in ECUInfo::EcuMode.
    int m_source;
    int m_target;
    TxData m_command;
};
