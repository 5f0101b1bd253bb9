#include "ecu/ecuclients/MegatuneConfig.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
VORUPacket* packet(uint8_t type, uint8_t first)
{
    const uint8_t payload[] = {first, 0x22};
    return new VORUPacket(0, type, 2, payload);
}

std::vector<int> firstBytes(const MegatuneConfig& config)
{
    std::vector<int> bytes;
    for (const VORUPacket* p : config.pages)
        bytes.push_back(p->getPayload()[0]);
    return bytes;
}
}

TEST(MegatuneConfigTest, DefaultsMatchTheConnectionSettingsDefaults)
{
    const MegatuneConfig config;
    EXPECT_EQ(50, config.syncMinAnswer);
    EXPECT_EQ(128, config.syncBufferSize);
    EXPECT_EQ(MegatuneConfig::LENGTH, config.realtimeCheckType);
    EXPECT_EQ(MegatuneConfig::LENGTH, config.pageCheckType);
    EXPECT_FALSE(config.ecuPageCrc);
    EXPECT_EQ(100, config.realtimeLength);
    EXPECT_EQ(10, config.timeout);
    EXPECT_EQ(0, config.interWriteDelay);
    EXPECT_EQ(3, config.rterrorcount);
    EXPECT_EQ(0, config.lineBaudRate);
    EXPECT_EQ(0, config.pageCount);
    EXPECT_TRUE(config.pages.IsEmpty());
}

// The run-time client works on a copy while the controller clears and refills its own record:
// each must own its packets, or one side frees what the other still reads.
TEST(MegatuneConfigTest, CopiesOwnCopiesOfThePagePackets)
{
    MegatuneConfig original;
    original.addPage(packet(5, 1));
    original.addPage(packet(13, 2));
    original.pageSizes[1] = 258;
    original.pageCrcs[1] = 0xBEEF;
    original.realtimeCommand = "D";
    original.lineBaudRate = 19200;
    original.pollRate = 40;
    original.pacingBaudRate = 57600;

    auto copy = std::make_unique<MegatuneConfig>(original);
    MegatuneConfig assigned;
    assigned.addPage(packet(14, 9));
    assigned = original;

    original.clearPages();
    original.addPage(packet(5, 7));
    EXPECT_EQ(1, original.pageCount);

    for (const MegatuneConfig* config : {copy.get(), &assigned})
    {
        EXPECT_EQ(2, config->pageCount);
        EXPECT_EQ((std::vector<int>{1, 2}), firstBytes(*config));
        EXPECT_EQ(258, config->pageSizes.at(1));
        EXPECT_EQ(0xBEEFu, config->pageCrcs.at(1));
        EXPECT_EQ("D", config->realtimeCommand);
        EXPECT_EQ(19200, config->lineBaudRate);
        EXPECT_EQ(40, config->pollRate);
        EXPECT_EQ(57600, config->pacingBaudRate);
    }
    for (const VORUPacket* p : copy->pages)
        for (const VORUPacket* q : original.pages)
            EXPECT_NE(p, q);
    copy.reset();
    EXPECT_EQ((std::vector<int>{7}), firstBytes(original));
}

TEST(MegatuneConfigTest, SelfAssignmentKeepsThePages)
{
    MegatuneConfig config;
    config.addPage(packet(5, 3));
    MegatuneConfig& same = config;
    config = same;
    EXPECT_EQ((std::vector<int>{3}), firstBytes(config));
    EXPECT_EQ(1, config.pageCount);
}

TEST(MegatuneConfigTest, AddingNoPacketCountsNothing)
{
    MegatuneConfig config;
    config.addPage(nullptr);
    EXPECT_EQ(0, config.pageCount);
    EXPECT_TRUE(config.pages.IsEmpty());
}
