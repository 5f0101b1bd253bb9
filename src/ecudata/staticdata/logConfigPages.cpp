#include "ecudata/staticdata/logConfigPages.h"

#include "formats/description/VORUDescriptor.h"
#include "ecu/device/VORUFileLogger.h"
#include "ecu/eculink/VORUPacketHelper.h"
#include "ecudata/staticdata/STDataModelSerial.h"

#include <cstddef>
#include <cstdint>

void logConfigPages(STDataModelSerial& image, VORUFileLogger& logger, const VORUDescriptor& descriptor)
{
    for (const int page : descriptor.getPageList())
    {
        const uint8_t* bytes = image.getPage(page);
        if (bytes == nullptr)
            continue;
        VORUPacketList packets = VORUPacketHelper::pageToPackets(
            descriptor, bytes, static_cast<size_t>(image.getPageSize(page)), page);
        packets.DeleteContents(true);
        for (const VORUPacket* packet : packets)
            logger.addPacket(*packet);
    }
}
