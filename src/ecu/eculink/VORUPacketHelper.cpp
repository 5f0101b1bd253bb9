#include "ecu/eculink/VORUPacketHelper.h"

#include "foundation/common/Logger.h"
#include "formats/description/VORUDescriptor.h"
#include "ecu/eculink/VORUPacket.h"
#include "ecu/eculink/Voru.h"

#include <wx/string.h>

#include <vector>

namespace
{
void logSkipped(int line, const wxString& text)
{
    Logger::logMessage(0, "%s",
                       "static VORUPacketList VORUPacketHelper::pageToPackets()" +
                           wxString::Format(" in line:%d ", line) + text);
}

// True when count bytes from offset lie inside the page.
bool insidePage(int offset, int count, size_t pageSize)
{
    if (offset < 0 || count < 0)
        return false;
    const size_t start = static_cast<size_t>(offset);
    return start <= pageSize && static_cast<size_t>(count) <= pageSize - start;
}
}

VORUPacketList VORUPacketHelper::pageToPackets(const VORUDescriptor& descriptor, const uint8_t* page,
                                               size_t pageSize, int pageNo)
{
    VORUPacketList packets;
    const int kind = descriptor.getPageType(pageNo);
    if (kind == VORUDescriptor::VORU_GET_TABLEDATA)
    {
        std::vector<uint8_t> payload;
        for (int table : descriptor.getPageTables(pageNo))
        {
            const int offset = descriptor.getTableOffset(kind, table);
            const int size = descriptor.getTableSize(kind, table);
            if (offset == -1 || size == -1)
                continue;
            // The table id takes one byte of the one-byte length.
            if (size > int(VORUPacket::MAX_PAYLOAD) - 1)
            {
                logSkipped(__LINE__, wxString::Format("table %d of page %d skipped: %d bytes do not fit a packet",
                                                      table, pageNo, size));
                continue;
            }
            if (!insidePage(offset, size, pageSize))
            {
                logSkipped(__LINE__,
                           wxString::Format("table %d of page %d skipped: offset %d, size %d outside the page of %d bytes",
                                            table, pageNo, offset, size, int(pageSize)));
                continue;
            }
            payload.assign(1, static_cast<uint8_t>(table));
            payload.insert(payload.end(), page + offset, page + offset + size);
            packets.Append(new VORUPacket(0, Voru::TABLE_DATA, static_cast<uint8_t>(payload.size()), payload.data()));
        }
    }
    else if (kind == VORUDescriptor::VORU_GET_CONFIG_1 || kind == VORUDescriptor::VORU_GET_CONFIG_2)
    {
        const int size = descriptor.getTableSize(kind, kind);
        if (size == -1)
            logSkipped(__LINE__, wxString::Format("page %d skipped: block kind %d has no size", pageNo, kind));
        else if (size > int(VORUPacket::MAX_PAYLOAD))
            logSkipped(__LINE__,
                       wxString::Format("page %d skipped: block of %d bytes does not fit a packet", pageNo, size));
        else if (!insidePage(0, size, pageSize))
            logSkipped(__LINE__, wxString::Format("page %d skipped: block of %d bytes outside the page of %d bytes",
                                                  pageNo, size, int(pageSize)));
        else
            packets.Append(new VORUPacket(0, static_cast<uint8_t>(kind), static_cast<uint8_t>(size), page));
    }
    return packets;
}
