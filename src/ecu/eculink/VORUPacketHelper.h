#pragma once

#include "ecu/eculink/VORUPacketList.h"

#include <cstddef>
#include <cstdint>

class VORUDescriptor;

// Cuts configuration pages into the packets in which the ECU delivers them.
class VORUPacketHelper
{
public:
    // The packets of one page, in the order the ECU sends them; the caller deletes them.
    // Only the pageSize bytes at page are read: a table or block that lies outside the page
    // or does not fit a packet is logged and left out.
    static VORUPacketList pageToPackets(const VORUDescriptor& descriptor, const uint8_t* page, size_t pageSize,
                                        int pageNo);

private:
    VORUPacketHelper() = delete;
};
