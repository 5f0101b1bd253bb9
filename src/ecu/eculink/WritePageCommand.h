#pragma once

#include "ecu/eculink/QuorCommand.h"

#include <cstdint>

// Writes one byte of one configuration page.
class WritePageCommand : public QuorCommand
{
public:
    WritePageCommand(int32_t page, int32_t offset, uint8_t value) : page(page), offset(offset), value(value) {}

    const int32_t page;
    // The whole byte offset inside the page, as the requester gave it.
    const int32_t offset;
    const uint8_t value;
};
