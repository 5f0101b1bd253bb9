// Cuts arbitrary page bytes, of any length, into packets with a fixed page layout whose
// tables and blocks lie inside, at the end of and past short pages, and at the packet's
// limits. Every packet must carry exactly the bytes of its place in the page, with a length
// that did not wrap and a CRC that holds.
#include "formats/description/VORUDescriptor.h"
#include "ecu/eculink/VORUPacket.h"
#include "ecu/eculink/VORUPacketHelper.h"
#include "ecu/eculink/VORUPacketList.h"
#include "ecu/eculink/Voru.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace
{
// Sets up pages 1 to 5 with sizes and offsets at the edges. Page 1 lists VORU_TABLE_VE twice, so
// one table can be asked for more than once.
void fillDescriptor(VORUDescriptor& voru)
{
    voru.addPage(1, "r", "w", "VORU_GET_TABLEDATA");
    for (const char* table : {"VORU_TABLE_RPM", "VORU_TABLE_KPA", "VORU_TABLE_IGN", "VORU_TABLE_EGOC",
                              "VORU_TABLE_VE", "VORU_TABLE_VE", "VORU_TABLE_LAMBDA", "VORU_TABLE_H"})
        voru.addVORUTableToPage(1, table);
    voru.setVORUTableInfo("VORU_TABLE_RPM", 0, 16, "");
    voru.setVORUTableInfo("VORU_TABLE_KPA", 16, 0, "");
    // A table packet carries a table byte before the data: 254 bytes here make a payload of 255,
    // while the 255 of the next table make 256, one more than eight bits can hold.
    voru.setVORUTableInfo("VORU_TABLE_IGN", 2, 254, "");
    voru.setVORUTableInfo("VORU_TABLE_EGOC", 300, 255, "");
    voru.setVORUTableInfo("VORU_TABLE_VE", 250, 12, "");
    voru.setVORUTableInfo("VORU_TABLE_LAMBDA", -1, 4, "");
    // Offset plus size exceeds a signed 32-bit int here, as it does for the table of page 4, so a
    // bounds check that adds the two would overflow.
    voru.setVORUTableInfo("VORU_TABLE_H", 2147483647, 200, "");

    voru.addPage(2, "r", "w", "VORU_GET_CONFIG_1");
    voru.setVORUConfigInfo("VORU_GET_CONFIG_1", 0, 255, "");
    voru.addPage(3, "r", "w", "VORU_GET_CONFIG_2");
    voru.setVORUConfigInfo("VORU_GET_CONFIG_2", 0, 40, "");
    voru.addPage(4, "r", "w", "VORU_GET_TABLEDATA");
    voru.addVORUTableToPage(4, "VORU_TABLE_BOOST_DC");
    voru.setVORUTableInfo("VORU_TABLE_BOOST_DC", 40, 2147483647, "");
    voru.addPage(5, "r", "w", "VORU_GET_NOTHING");
}

// Filled on the first call and then shared by all inputs, hence handed out as const.
const VORUDescriptor& descriptor()
{
    static VORUDescriptor voru;
    static bool filled = false;
    if (!filled)
    {
        fillDescriptor(voru);
        filled = true;
    }
    return voru;
}

// Recomputes from the descriptor where the packet's bytes must lie and compares them with the
// page. The payload is the bare data for a configuration page, but starts with the table number
// for table data.
void checkPacket(const VORUDescriptor& voru, int kind, const VORUPacket& packet, const uint8_t* page, size_t size)
{
    fuzzCheck(packet.getType() == kind && packet.getAddress() == 0);
    fuzzCheck(packet.getSize() == packet.getLength() + 6u);
    // The CRC check leaves out the packet's first byte.
    fuzzCheck(checkPacketCrc(packet.getData() + 1, static_cast<unsigned>(packet.getSize() - 1)));
    size_t offset = 0;
    size_t count = packet.getLength();
    const uint8_t* bytes = packet.getPayload();
    if (kind == Voru::TABLE_DATA)
    {
        // Must hold before bytes[0] is read and count is lowered, since count is unsigned and
        // would wrap below zero.
        fuzzCheck(count >= 1);
        const int table = bytes[0];
        fuzzCheck(voru.getTableOffset(kind, table) >= 0);
        offset = static_cast<size_t>(voru.getTableOffset(kind, table));
        fuzzCheck(int(count) - 1 == voru.getTableSize(kind, table));
        ++bytes;
        --count;
    }
    else
    {
        fuzzCheck(int(count) == voru.getTableSize(kind, kind));
    }
    // The order matters: once offset <= size holds, size - offset cannot wrap. With a 20-byte
    // page, a table at offset 2 has 18 bytes left, so a packet with 254 fails.
    fuzzCheck(offset <= size && count <= size - offset);
    // A table of size 0 has nothing to compare, and the test keeps memcmp from being called with a
    // page pointer that may be null for empty input.
    fuzzCheck(count == 0 || std::memcmp(bytes, page + offset, count) == 0);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initQuietFuzzEnvironment();
    const VORUDescriptor& voru = descriptor();
    // Page 6 is never added to the descriptor, so an unknown page number is tried too.
    for (int pageNo = 1; pageNo <= 6; ++pageNo)
    {
        VORUPacketList packets = VORUPacketHelper::pageToPackets(voru, data, size, pageNo);
        // Makes the list own its packets, so they are freed when it goes out of scope at the end
        // of each pass.
        packets.DeleteContents(true);
        const int kind = voru.getPageType(pageNo);
        if (kind != Voru::TABLE_DATA && kind != Voru::CONFIG_1 && kind != Voru::CONFIG_2)
            fuzzCheck(packets.IsEmpty());
        else if (kind != Voru::TABLE_DATA)
            fuzzCheck(packets.GetCount() <= 1);
        else
            fuzzCheck(packets.GetCount() <= voru.getPageTables(pageNo).size());
        for (const VORUPacket* packet : packets)
            checkPacket(voru, kind, *packet, data, size);
    }
    return 0;
}
