#include "StaticDataTestSupport.h"

#include "formats/description/VORUDescriptor.h"
#include "ecu/device/QuorLogReader.h"
#include "ecu/device/VORUFileLogger.h"
#include "ecu/eculink/VORUPacket.h"
#include "ecudata/staticdata/STDataModelSerial.h"
#include "ecudata/staticdata/logConfigPages.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

struct Logged
{
    int type;
    Bytes payload;
};

std::vector<Logged> readLog(const wxString& path)
{
    QuorLogReader reader;
    reader.open(path);
    std::vector<Logged> packets;
    if (reader.ParseHeader() < 0)
        return packets;
    VORUPacket packet;
    while (reader.getNext(packet) == 0)
    {
        const uint8_t* payload = packet.getPayload();
        packets.push_back({packet.getType(), payload ? Bytes(payload, payload + packet.getLength()) : Bytes()});
    }
    return packets;
}
}

// A log must begin with the configuration it was recorded under, page by page in the
// description's order, each page cut as the ECU would deliver it.
TEST(logConfigPagesTest, EveryPageOfTheImageOpensTheLogInTheDescriptionsOrder)
{
    VORUDescriptor descriptor;
    descriptor.addPage(4, "r4", "w4", "VORU_GET_TABLEDATA");
    descriptor.addVORUTableToPage(4, "VORU_TABLE_VE");
    descriptor.setVORUTableInfo("VORU_TABLE_VE", 16, 8, "ve");
    descriptor.addPage(2, "r2", "w2", "VORU_GET_CONFIG_1");
    descriptor.setVORUConfigInfo("VORU_GET_CONFIG_1", 0, 6, "");
    // Beyond the image's 32 pages: nothing to log.
    descriptor.addPage(40, "r40", "w40", "VORU_GET_CONFIG_1");

    TestSymbols symbols;
    STDataModelSerial image(symbols.table(), &descriptor);
    for (int i = 0; i < 8; ++i)
        image.setByte(static_cast<uint8_t>(0xA0 + i), 4, 16 + i, STDataModelBase::ECU);
    for (int i = 0; i < 6; ++i)
        image.setByte(static_cast<uint8_t>(i + 1), 2, i, STDataModelBase::ECU);

    TempDir dir;
    const wxString path = dir.file("pages.quorlog");
    VORUFileLogger logger;
    logger.setFileName(path);
    logger.setHeaderText("LogVersion=2\nBlockSize=512\n");
    logger.setLogging(true);
    logConfigPages(image, logger, descriptor);
    logger.setLogging(false);

    const std::vector<Logged> packets = readLog(path);
    ASSERT_EQ(packets.size(), 2u);
    EXPECT_EQ(packets[0].type, VORUDescriptor::VORU_GET_TABLEDATA);
    EXPECT_EQ(packets[0].payload,
              (Bytes{static_cast<uint8_t>(VORUDescriptor::getVORUTableId("VORU_TABLE_VE")), 0xA0, 0xA1, 0xA2,
                     0xA3, 0xA4, 0xA5, 0xA6, 0xA7}));
    EXPECT_EQ(packets[1].type, VORUDescriptor::VORU_GET_CONFIG_1);
    EXPECT_EQ(packets[1].payload, (Bytes{1, 2, 3, 4, 5, 6}));
}

TEST(logConfigPagesTest, WithoutLoggingNothingIsWritten)
{
    VORUDescriptor descriptor;
    descriptor.addPage(2, "r2", "w2", "VORU_GET_CONFIG_1");
    descriptor.setVORUConfigInfo("VORU_GET_CONFIG_1", 0, 6, "");
    TestSymbols symbols;
    STDataModelSerial image(symbols.table(), &descriptor);
    TempDir dir;
    const wxString path = dir.file("none.quorlog");
    VORUFileLogger logger;
    logger.setFileName(path);
    logConfigPages(image, logger, descriptor);
    EXPECT_FALSE(wxFileExists(path));
}
