// Feeds arbitrary link bytes to the packet framer and checks what it may deliver: a packet
// reported good is exactly the last bytes it was fed and passes the CRC check; the bytes of
// one reported bad fail it. The input also goes through the CRC check and the real-time page
// packet.
#include "ecu/eculink/VORUPacket.h"
#include "ecu/eculink/VORUPacketFramer.h"

#include "FuzzSupport.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace
{
void frameStream(const uint8_t* data, size_t size)
{
    VORUPacketFramer framer;
    for (size_t i = 0; i < size; ++i)
    {
        const int code = framer.putByte(data[i]);
        fuzzCheck(code >= 0 && code <= VORUPacketFramer::PACKET_CRC_ERROR);
        fuzzCheck(framer.m_count <= framer.m_length);
        if (code < VORUPacketFramer::PACKET_OK)
        {
            fuzzCheck(code == framer.m_state);
            continue;
        }
        const VORUPacket packet(framer.m_address, framer.m_type, framer.m_length, framer.m_payload.data(),
                                framer.m_receivedCrc);
        fuzzCheck(packet.getSize() == framer.m_length + 6u && packet.getSize() <= i + 1);
        const uint8_t* sent = data + i + 1 - packet.getSize();
        const bool crcOk = checkPacketCrc(packet.getData() + 1, static_cast<unsigned>(packet.getSize() - 1));
        if (code == VORUPacketFramer::PACKET_OK)
        {
            fuzzCheck(crcOk && std::memcmp(sent, packet.getData(), packet.getSize()) == 0);
            // Built again with the CRC computed, it is the same packet.
            fuzzCheck(VORUPacket(packet.getAddress(), packet.getType(), packet.getLength(), packet.getPayload())
                          .toHexString() == packet.toHexString());
        }
        else
        {
            // Not through the packet: a received CRC of 0 makes the constructor compute one.
            fuzzCheck(!checkPacketCrc(sent + 1, static_cast<unsigned>(packet.getSize() - 1)));
        }
        fuzzCheck(framer.payloadToHexString().length() == 3u * framer.m_length);
        fuzzCheck(packet.getPageIndex() >= -1 && packet.getPageIndex() <= 255);
        fuzzCheck(packet.toHexString().length() == 2 * packet.getSize());
    }
}

void realTimePage(const uint8_t* data, size_t size)
{
    if (size < 2)
        return;
    const uint8_t count = static_cast<uint8_t>(std::min<size_t>(size - 2, 255));
    const VORUPacket packet(data[0], 7, data[1], count, data + 2);
    fuzzCheck(packet.getLength() == std::min(count + 3, 255));
    fuzzCheck(packet.getPageIndex() == data[1]);
    fuzzCheck(checkPacketCrc(packet.getData() + 1, static_cast<unsigned>(packet.getSize() - 1)));
    fuzzCheck(std::memcmp(packet.getPayload() + 3, data + 2, packet.getLength() - 3u) == 0);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initQuietFuzzEnvironment();
    frameStream(data, size);
    checkPacketCrc(data, static_cast<unsigned>(size));
    realTimePage(data, size);
    return 0;
}
