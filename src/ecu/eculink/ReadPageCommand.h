#pragma once

#include "ecu/eculink/QuorCommand.h"

#include <cstdint>

// Reads one configuration page from the ECU.
class ReadPageCommand : public QuorCommand
{
public:
    // A page number of the VORU descriptor.
    explicit ReadPageCommand(int32_t page) : page(page) {}

    const int32_t page;
};
