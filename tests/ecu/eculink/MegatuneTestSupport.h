#pragma once

#include "foundation/common/Math.h"
#include "formats/description/VORUDescriptor.h"
#include "ecu/ecuclients/MegatuneConfig.h"
#include "ecu/eculink/InputEvent.h"
#include "ecu/eculink/VORUPacket.h"
#include "support/LockedList.h"
#include "support/TimeoutCounter.h"

#include <wx/event.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// What the run-time client tests share: a target that keeps every posted packet, a listener
// that counts time-outs, a page layout of three pages and a K5 connection record.
namespace MegatuneTestSupport
{
using Bytes = std::vector<uint8_t>;

// Keeps the packets the client posts, from any thread, instead of queueing them; a batch
// gives its packets in order. Each posted event is kept too, as the types it carried.
class PacketRecorder : public wxEvtHandler
{
public:
    void QueueEvent(wxEvent* event) override
    {
        std::vector<int> types;
        if (auto* input = dynamic_cast<InputEvent*>(event))
        {
            m_packets.add(input->getPacket());
            types.push_back(input->getPacket().getType());
        }
        if (auto* batch = dynamic_cast<InputBatchEvent*>(event))
        {
            for (const VORUPacket& packet : batch->getPackets())
            {
                m_packets.add(packet);
                types.push_back(packet.getType());
            }
        }
        m_posts.add(types);
        delete event;
    }

    // One entry per posted event: the types of the packets it carried.
    std::vector<std::vector<int>> posts() const { return m_posts.all(); }

    std::vector<VORUPacket> packets() const { return m_packets.all(); }
    // Packet types in order; the per-second rate reports (148) left out unless asked for, as
    // a second may tick over in any test.
    std::vector<int> types(bool withRate = false) const
    {
        std::vector<int> result;
        for (const VORUPacket& packet : packets())
        {
            if (withRate || packet.getType() != 148)
                result.push_back(packet.getType());
        }
        return result;
    }
    std::vector<VORUPacket> ofType(int type) const
    {
        std::vector<VORUPacket> result;
        for (const VORUPacket& packet : packets())
        {
            if (packet.getType() == type)
                result.push_back(packet);
        }
        return result;
    }
    size_t count(int type) const { return ofType(type).size(); }
    void clear()
    {
        m_packets.clear();
        m_posts.clear();
    }

private:
    LockedList<VORUPacket> m_packets;
    LockedList<std::vector<int>> m_posts;
};

inline Bytes payloadOf(const VORUPacket& packet)
{
    const uint8_t* payload = packet.getPayload();
    return payload ? Bytes(payload, payload + packet.getLength()) : Bytes();
}

inline uint32_t bigEndianValue(const VORUPacket& packet)
{
    const Bytes p = payloadOf(packet);
    return p.size() == 4 ? (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3] : 0xFFFFFFFFu;
}

inline uint16_t crcOf(const Bytes& bytes, size_t count)
{
    uint16_t crc = 0xFFFF;
    for (size_t i = 0; i < count && i < bytes.size(); ++i)
        crc = Math::crc16Update(crc, bytes[i]);
    return crc;
}

// count bytes: LENGTH data, or in CRC mode count - 2 data bytes and their CRC, low byte first.
inline Bytes answer(size_t count, bool withCrc, uint8_t seed = 1)
{
    Bytes bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<uint8_t>(seed + i * 13);
    if (withCrc && count >= 2)
    {
        const uint16_t crc = crcOf(bytes, count - 2);
        bytes[count - 2] = static_cast<uint8_t>(crc & 0xFF);
        bytes[count - 1] = static_cast<uint8_t>(crc >> 8);
    }
    return bytes;
}

// Page 1 a configuration block of 20 bytes, page 2 two tables in 16 bytes, page 3 a block of
// 10 bytes. Read commands "a", "b", "c"; write commands "0x57", "w" and none.
inline void fillDescriptor(VORUDescriptor& voru)
{
    voru.addPage(1, "a", "0x57", "VORU_GET_CONFIG_1");
    voru.setVORUConfigInfo("VORU_GET_CONFIG_1", 0, 20, "");
    voru.addPage(2, "b", "w", "VORU_GET_TABLEDATA");
    voru.addVORUTableToPage(2, "VORU_TABLE_RPM");
    voru.addVORUTableToPage(2, "VORU_TABLE_KPA");
    voru.setVORUTableInfo("VORU_TABLE_RPM", 0, 4, "");
    voru.setVORUTableInfo("VORU_TABLE_KPA", 8, 6, "");
    voru.addPage(3, "c", "", "VORU_GET_CONFIG_2");
    voru.setVORUConfigInfo("VORU_GET_CONFIG_2", 0, 10, "");
    voru.setBurnCommand("B");
}

inline MegatuneConfig k5Config(int checkType = MegatuneConfig::LENGTH)
{
    MegatuneConfig config;
    config.deviceType = 1;
    config.isK5 = 1;
    config.realtimeCommand = "D";
    config.realtimeLength = 100;
    config.realtimePacketId = 1;
    config.realtimeCheckType = checkType;
    config.pageCheckType = checkType;
    const int crcBytes = checkType == MegatuneConfig::CRC ? 2 : 0;
    config.pageSizes[1] = 20 + crcBytes;
    config.pageSizes[2] = 16 + crcBytes;
    config.pageSizes[3] = 10 + crcBytes;
    config.timeout = 50;
    config.interWriteDelay = 7;
    config.rterrorcount = 3;
    return config;
}
}
