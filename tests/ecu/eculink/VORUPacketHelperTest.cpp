/*
 * Checks how VORUPacketHelper::pageToPackets() cuts the bytes of a page into packets, following a
 * VORUDescriptor. A table page gives a packet for each usable table, with the table id in front of
 * its bytes, while a configuration page gives a single packet without an id. Blocks that reach
 * past the page or do not fit a packet are left out with a log message. The cases compare the
 * packets in order, byte by byte, and the logged text.
 */
#include "ecu/eculink/VORUPacketHelper.h"

#include "formats/description/VORUDescriptor.h"
#include "ecu/eculink/VORUPacket.h"
#include "ecu/eculink/VORUPacketList.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
const size_t kPageSize = 512;

std::vector<uint8_t> pageBytes()
{
    std::vector<uint8_t> page(kPageSize);
    // Seven is odd, so the values repeat only after 256 bytes. Bytes taken from a slightly wrong
    // offset therefore differ from the expected ones: the page starts with 3, 10, 17.
    for (size_t i = 0; i < page.size(); ++i)
        page[i] = static_cast<uint8_t>(i * 7 + 3);
    return page;
}

// Pages of every kind, with tables inside, at the end of, across and beyond the page.
void fillDescriptor(VORUDescriptor& voru)
{
    voru.addPage(1, "r", "w", "VORU_GET_TABLEDATA");
    voru.addVORUTableToPage(1, "VORU_TABLE_RPM");
    voru.addVORUTableToPage(1, "VORU_TABLE_KPA");
    // This table gets no offset or size, and VORU_TABLE_EGOC gets the offset -1. Both are passed
    // over without a message.
    voru.addVORUTableToPage(1, "VORU_TABLE_IGN");
    voru.setVORUTableInfo("VORU_TABLE_RPM", 0, 4, "");
    voru.setVORUTableInfo("VORU_TABLE_KPA", 10, 3, "");
    voru.setVORUTableInfo("VORU_TABLE_EGOC", -1, 8, "");
    voru.addVORUTableToPage(1, "VORU_TABLE_EGOC");

    voru.addPage(2, "r", "w", "VORU_GET_CONFIG_1");
    voru.setVORUConfigInfo("VORU_GET_CONFIG_1", 0, 200, "");
    // Its size is left unset on purpose, which is logged, unlike a table without one.
    voru.addPage(3, "r", "w", "VORU_GET_CONFIG_2");

    voru.addPage(4, "r", "w", "VORU_GET_TABLEDATA");
    voru.addVORUTableToPage(4, "VORU_TABLE_VE");
    voru.addVORUTableToPage(4, "VORU_TABLE_LAMBDA");
    // Bytes 500 to 519 run across the end of the 512-byte page, while the next table ends exactly
    // at it, 508 + 4 = 512.
    voru.setVORUTableInfo("VORU_TABLE_VE", 500, 20, "");
    voru.setVORUTableInfo("VORU_TABLE_LAMBDA", 508, 4, "");

    voru.addPage(5, "r", "w", "VORU_GET_TABLEDATA");
    voru.addVORUTableToPage(5, "VORU_TABLE_CONFIG1");
    voru.addVORUTableToPage(5, "VORU_TABLE_CONFIG2");
    // The id takes one of the 255 payload bytes, so a table may have 254 at most: 255 + 1 is one
    // too many, 254 + 1 just fits.
    voru.setVORUTableInfo("VORU_TABLE_CONFIG1", 0, 255, "");
    voru.setVORUTableInfo("VORU_TABLE_CONFIG2", 0, 254, "");

    // The command names neither tables nor a configuration, so the table listed below must not be
    // sent.
    voru.addPage(6, "r", "w", "VORU_GET_NOTHING");
    voru.addVORUTableToPage(6, "VORU_TABLE_RPM");

    voru.addPage(7, "r", "w", "VORU_GET_TABLEDATA");
    // Offsets and sizes belong to the table name, not to the page, so those set for page 1 hold
    // here too.
    voru.addVORUTableToPage(7, "VORU_TABLE_KPA");
    voru.addVORUTableToPage(7, "VORU_TABLE_RPM");
    voru.addVORUTableToPage(7, "VORU_TABLE_KPA");
}

// A second layout whose configuration blocks sit at the packet's limit and beyond it.
void fillLimitDescriptor(VORUDescriptor& voru)
{
    voru.addPage(1, "r", "w", "VORU_GET_CONFIG_1");
    // A configuration block has no id in front, so all 255 payload bytes are free for it. This
    // needs a descriptor of its own, because the other one gives the same block 200 bytes.
    voru.setVORUConfigInfo("VORU_GET_CONFIG_1", 0, 255, "");
    voru.addPage(2, "r", "w", "VORU_GET_CONFIG_2");
    voru.setVORUConfigInfo("VORU_GET_CONFIG_2", 0, 256, "");
}

struct Expected
{
    int type;
    // The table id in front of the bytes, -1 for a configuration block.
    int table;
    // Counted from the start of the page; the size beside it leaves out the table id.
    size_t offset;
    size_t size;
};
}

TEST(VORUPacketHelperTest, PagesAreCutIntoTheirPackets)
{
    VORUDescriptor voru;
    fillDescriptor(voru);
    VORUDescriptor limits;
    fillLimitDescriptor(limits);
    const std::vector<uint8_t> page = pageBytes();
    const struct
    {
        const char* what;
        const VORUDescriptor& descriptor;
        int pageNo;
        // The size told to the helper, which may be less than the 512 bytes really there. With 12,
        // table 2 would need bytes 10 to 12 and is left out, while table 1 with bytes 0 to 3 is
        // still sent.
        size_t pageSize;
        std::vector<Expected> packets;
        // Part of the one message expected, or nullptr when the helper must log nothing.
        const char* logged;
    } cases[] = {
        {"tables of 4 and 3 bytes, one without offset or size skipped", voru, 1, kPageSize,
         {{5, 1, 0, 4}, {5, 2, 10, 3}}, nullptr},
        {"tables in the page's order, a table listed twice sent twice", voru, 7, kPageSize,
         {{5, 2, 10, 3}, {5, 1, 0, 4}, {5, 2, 10, 3}}, nullptr},
        {"a configuration page is one block", voru, 2, kPageSize, {{13, -1, 0, 200}}, nullptr},
        {"a block longer than the page bytes given", voru, 2, 199, {}, "page 2 skipped: block of 200 bytes outside"},
        {"a table of a short page", voru, 1, 12, {{5, 1, 0, 4}}, "table 2 of page 1 skipped: offset 10, size 3"},
        {"no page bytes at all", voru, 1, 0, {}, "table 1 of page 1 skipped"},
        {"a configuration kind without size", voru, 3, kPageSize, {}, "page 3 skipped: block kind 14 has no size"},
        {"a table past the end is left out, one ending at it is kept", voru, 4, kPageSize, {{5, 6, 508, 4}},
         "table 5 of page 4 skipped: offset 500, size 20 outside the page"},
        {"a table of 255 bytes does not fit, one of 254 does", voru, 5, kPageSize, {{5, 8, 0, 254}},
         "table 7 of page 5 skipped: 255 bytes do not fit a packet"},
        {"a page of another kind", voru, 6, kPageSize, {}, nullptr},
        {"an undeclared page", voru, 99, kPageSize, {}, nullptr},
        {"a block of 255 bytes fits", limits, 1, kPageSize, {{13, -1, 0, 255}}, nullptr},
        {"a block of 256 bytes does not", limits, 2, kPageSize, {}, "page 2 skipped: block of 256 bytes does not fit"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        LogCapture log;
        VORUPacketList packets = VORUPacketHelper::pageToPackets(c.descriptor, page.data(), c.pageSize, c.pageNo);
        // The list holds pointers to packets. From here on it deletes them when it goes away, also
        // when an ASSERT below leaves the test early.
        packets.DeleteContents(true);
        // Equal counts keep the index into the expected packets in range in the loop below.
        ASSERT_EQ(packets.GetCount(), c.packets.size());
        size_t index = 0;
        for (const VORUPacket* packet : packets)
        {
            const Expected& e = c.packets[index++];
            std::vector<uint8_t> payload;
            // A table packet starts with its id: table 2 at offset 10 with size 3 gives four
            // payload bytes, 02 and then page bytes 10 to 12.
            if (e.table != -1)
                payload.push_back(static_cast<uint8_t>(e.table));
            payload.insert(payload.end(), page.begin() + e.offset, page.begin() + e.offset + e.size);
            EXPECT_EQ(packet->getAddress(), 0);
            EXPECT_EQ(packet->getType(), e.type);
            // Must stop the test on a mismatch, because the next check reads as many bytes as are
            // expected.
            ASSERT_EQ(packet->getLength(), payload.size());
            EXPECT_EQ(std::vector<uint8_t>(packet->getPayload(), packet->getPayload() + payload.size()), payload);
            // The start byte is not part of the CRC, so the check begins one byte later and is one
            // byte shorter.
            EXPECT_TRUE(checkPacketCrc(packet->getData() + 1, static_cast<unsigned>(packet->getSize() - 1)));
        }
        if (c.logged)
            EXPECT_EQ(log.countContaining(c.logged), 1u);
        else
            EXPECT_EQ(log.countContaining("VORUPacketHelper::pageToPackets()"), 0u);
    }
}
