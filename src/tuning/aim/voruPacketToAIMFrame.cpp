/*
 * Builds a five-byte dash frame from a packet's payload, in the layout FSMAIM::parse accepts.
 */
#include "tuning/aim/voruPacketToAIMFrame.h"

#include "tuning/aim/AIMFrame.h"
#include "ecu/eculink/Voru.h"

bool voruPacketToAIMFrame(const VORUPacket& packet, uint8_t* frame)
{
    // A short packet would have the frame read past its payload.
    if (packet.getType() != Voru::AIM_CHANNEL || packet.getLength() < 3 || frame == nullptr)
        return false;
    const uint8_t* payload = packet.getPayload();
    frame[0] = payload[0];
    frame[1] = AIMFrame::START_BYTE;
    frame[2] = payload[1];
    frame[3] = payload[2];
    // The sum wraps at 8 bits: channel 0x10 with value 0x8001 adds up to 0x134, stored as 0x34.
    frame[4] = static_cast<uint8_t>(frame[0] + frame[1] + frame[2] + frame[3]);
    return true;
}
