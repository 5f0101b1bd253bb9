#pragma once

#include "ecu/eculink/QuorCommand.h"

// Makes the ECU store its working configuration in non-volatile memory.
class BurnCommand : public QuorCommand
{
};
