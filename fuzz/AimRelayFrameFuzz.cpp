// Any packet offered to the main-display panel's relay: only a channel-value packet of three
// payload bytes whose channel the filter passes becomes a frame for the ECU, and that frame is
// the channel, 0xA3, the value's two bytes and their sum; anything else leaves the frame alone.
// The first byte chooses the channel filter (0: none, else that channel alone), the rest are
// the packet's bytes as framed.
#include "tuning/aim/aimChannelFilter.h"
#include "tuning/aim/AIMDisplayPanel.h"
#include "ecu/eculink/VORUPacket.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initQuietFuzzEnvironment();
    if (size < 2)
        return 0;
    aimChannelFilter::clear();
    if (data[0] != 0)
    {
        wxArrayInt shown;
        shown.Add(data[0]);
        aimChannelFilter::set(shown);
    }
    VORUPacket packet;
    packet.assignFrame(data + 1, size - 1 > VORUPacket::MAX_FRAME ? VORUPacket::MAX_FRAME : size - 1);
    uint8_t frame[5];
    std::memset(frame, 0x5A, sizeof frame);
    const bool relayed = AIMDisplayPanel::relayFrameOf(packet, frame);
    if (!relayed)
    {
        for (uint8_t byte : frame)
            fuzzCheck(byte == 0x5A);
        return 0;
    }
    fuzzCheck(packet.getType() == 0x91 && packet.getLength() == 3 && packet.getSize() >= 9);
    const uint8_t* payload = packet.getPayload();
    fuzzCheck(data[0] == 0 || payload[0] == data[0]);
    fuzzCheck(frame[0] == payload[0] && frame[1] == 0xA3 && frame[2] == payload[1] && frame[3] == payload[2]);
    fuzzCheck(frame[4] == uint8_t(frame[0] + frame[1] + frame[2] + frame[3]));
    return 0;
}
