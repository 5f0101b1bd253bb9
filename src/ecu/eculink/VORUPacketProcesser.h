#pragma once

class VORUPacket;

// A consumer that is handed stored packets one at a time, such as the GPS track builder or
// an analyser of a log. The packet stays its owner's; null stands for a packet that is not
// there.
class VORUPacketProcesser
{
public:
    virtual ~VORUPacketProcesser() = default;

    virtual void processPacket(const VORUPacket* packet) = 0;
};
