/*
 * Drives a simulator that carries a run-time persona with two 16-byte pages and the store persona
 * on top of it. Byte writes and command texts go in through receive, and the tests then compare
 * working pages, stored tables, burn counts and the outcome of injected write faults.
 */
#include "ecusim/ConfigStorePersona.h"

#include "ecusim/EcuSimulator.h"
#include "ecusim/MegatunePersona.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
using Bytes = EcuSimulator::Bytes;

Bytes textBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

struct StoreDevice
{
    // The store keeps a reference to persona, so persona must stay declared before it: members are
    // built in the order of their declaration.
    StoreDevice() : persona(description()), store(persona, {1, 2})
    {
        persona.installOn(ecu);
        // Comes second because the store persona builds on the run-time persona's installation.
        store.installOn(ecu);
    }
    static MegatunePersona::Description description()
    {
        MegatunePersona::Description d;
        d.pages = {{1, "r1", "0x57", 0, 16}, {2, "r2", "0x58", 1, 16}};
        d.burnCommand = "!";
        return d;
    }
    // A write is three bytes: the page's write command, the offset and the value. 0x57 reaches
    // page 1 and 0x58 page 2.
    void write(uint8_t command, uint8_t offset, uint8_t value) { ecu.receive(Bytes{command, offset, value}); }

    EcuSimulator ecu;
    MegatunePersona persona;
    ConfigStorePersona store;
};

TEST(ConfigStorePersonaTest, StoresTheWorkingPagesIntoEitherTableAndLoadsThemBack)
{
    StoreDevice device;
    device.write(0x57, 3, 0xAA);
    device.ecu.receive(textBytes("ManmcS0mbye"));
    // A different value before the second store makes the two tables distinguishable, so a store
    // into the wrong one would show.
    device.write(0x57, 3, 0xBB);
    device.ecu.receive(textBytes("ManmcS1mbye"));
    EXPECT_EQ(device.store.stores(0), 1);
    EXPECT_EQ(device.store.stores(1), 1);
    EXPECT_EQ(device.store.table(0)[1][3], 0xAA);
    EXPECT_EQ(device.store.table(1)[1][3], 0xBB);
    EXPECT_EQ(device.store.table(0).size(), 2u);

    // The working page still holds 0xBB here, so reading 0xAA afterwards proves that the load
    // changed it.
    device.ecu.receive(textBytes("ManmcL0mbye"));
    EXPECT_EQ(device.persona.pageImage(1)[3], 0xAA);
    device.ecu.receive(textBytes("ManmcL1mbye"));
    EXPECT_EQ(device.persona.pageImage(1)[3], 0xBB);
    EXPECT_EQ(device.store.loads(0), 1);
    EXPECT_EQ(device.store.loads(1), 1);
    // The texts are no byte writes or page reads of the run-time protocol.
    EXPECT_EQ(device.persona.writes().size(), 2u);
    EXPECT_EQ(device.persona.pageReads(1), 0);
}

TEST(ConfigStorePersonaTest, AStoreBurnsTheWorkingPagesAndALoadDoesNot)
{
    StoreDevice device;
    std::vector<std::map<int, Bytes>> burned;
    device.persona.setBurnListener([&burned](const std::map<int, Bytes>& images) { burned.push_back(images); });
    device.write(0x57, 3, 0xAA);
    device.ecu.receive(textBytes("ManmcS0mbye"));
    ASSERT_EQ(device.persona.burns(), 1);
    ASSERT_EQ(burned.size(), 1u);
    // The listener runs within the store, so its images must already hold the byte written just
    // before.
    EXPECT_EQ(burned[0].at(1)[3], 0xAA) << "the pages as stored";
    device.write(0x57, 3, 0xBB);
    device.ecu.receive(textBytes("ManmcS1mbye"));
    EXPECT_EQ(device.persona.burns(), 2);
    ASSERT_EQ(burned.size(), 2u);
    EXPECT_EQ(burned[1].at(1)[3], 0xBB);
    device.ecu.receive(textBytes("ManmcL0mbye"));
    EXPECT_EQ(device.persona.burns(), 2) << "a load only reads a table back";
}

struct FaultCase
{
    const char* name;
    bool lose;
    int count;
    // The byte after each of three writes of 0x11.
    int after[3];
};

class ConfigStoreFaultTest : public ::testing::TestWithParam<FaultCase>
{
};

TEST_P(ConfigStoreFaultTest, ChosenWritesAreLostOrChangedForTheirCount)
{
    const FaultCase& c = GetParam();
    StoreDevice device;
    Bytes page = device.persona.pageImage(2);
    // Starts the byte at 0, a value that is not written later, so a lost write is seen as 0 and
    // not as an old 0x11.
    page[7] = 0;
    device.persona.setPageImage(2, page);
    if (c.lose)
        device.store.loseWrite(2, 7, c.count);
    else
        device.store.changeWrite(2, 7, c.count);
    // With ChangedTwice the first two writes give 0x11 ^ 0x40 = 0x51 and use up the count, and the
    // third arrives as 0x11.
    for (int i = 0; i < 3; ++i)
    {
        device.write(0x58, 7, 0x11);
        EXPECT_EQ(device.persona.pageImage(2)[7], c.after[i]) << i;
    }
    // Another byte of the page is never touched.
    device.write(0x58, 8, 0x22);
    EXPECT_EQ(device.persona.pageImage(2)[8], 0x22);
    // Three writes to byte 7 and one to byte 8: lost or changed writes are still recorded, while
    // setPageImage adds none.
    EXPECT_EQ(device.persona.writes().size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(Faults, ConfigStoreFaultTest,
                         ::testing::Values(FaultCase{"LostOnce", true, 1, {0, 0x11, 0x11}},
                                           FaultCase{"AlwaysLost", true, ConfigStorePersona::kAlways, {0, 0, 0}},
                                           FaultCase{"ChangedTwice", false, 2, {0x51, 0x51, 0x11}}),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });
} // namespace
