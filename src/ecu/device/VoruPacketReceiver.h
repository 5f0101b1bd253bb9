#pragma once

class VORUPacket;

// Something that takes VORU packets one at a time.
class VoruPacketReceiver
{
public:
    virtual ~VoruPacketReceiver() = default;
    virtual void onVoruPacket(const VORUPacket& packet) = 0;
};
