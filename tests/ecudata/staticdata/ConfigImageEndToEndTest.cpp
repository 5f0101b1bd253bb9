#include "ecu/ecuclients/Megatune.h"
#include "ecudata/staticdata/STDataMgrFacade.h"
#include "ecudata/staticdata/STDataModelSerial.h"

#include "ManagerTestSupport.h"
#include "StaticDataTestSupport.h"
#include "ecusim/ConnectionPersona.h"
#include "ecusim/MegatunePersona.h"
#include "support/EventPump.h"
#include "support/K5PageLink.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <wx/event.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The bytes of each page that its tables or its configuration block carry.
struct CoveredPage
{
    int page;
    int bytes;
};
const CoveredPage kCovered[] = {{1, 32}, {2, 100}, {3, 200}};

// The real device controller on loopback TCP to the simulated K5, and the configuration
// image whose page I/O hands its commands to that controller. The application controller
// that routes the controller's packets to the image does not exist here: the test's own
// handler does it, as that controller will, for page packets and transfer markers only.
class ConfigImageEndToEndTest : public ::testing::Test
{
protected:
    ConfigImageEndToEndTest()
    {
        link.openImage(symbols.table());
        manager->registerViewer(&viewer);
    }
    ~ConfigImageEndToEndTest() override
    {
        manager->unregisterViewer(&viewer);
        link.stop();
    }

    // Connected with every page synced, the image online over the controller.
    void connect()
    {
        ASSERT_NO_FATAL_FAILURE(link.startOnTcp());
        ASSERT_EQ(link.pageTotal, 3);
        ASSERT_EQ(link.pagesSynced, 3);
        ASSERT_TRUE(link.device->isConnected());
        ASSERT_NE(client(), nullptr);
        link.goOnline();
    }

    // Reads every page through the image and waits for the refresh at the end of the read;
    // the refreshes it caused.
    int readAllPages()
    {
        const int& transfersEnded = link.transfersEnded;
        const int endedBefore = transfersEnded;
        viewer.updates = 0;
        manager->read();
        EXPECT_TRUE(EventPump::until([&] { return transfersEnded > endedBefore && viewer.updates > 0; }, 10000))
            << "transfers ended: " << transfersEnded << ", refreshes: " << viewer.updates;
        // A late refresh would come with the next events.
        EventPump::forMs(150);
        return viewer.updates;
    }

    Megatune* client() const { return link.client(); }

    TestSymbols symbols;
    // 2-byte scalars of the configuration page: one the run-time client can write, one
    // beyond the one-byte offset of its write command.
    const Symbol& near = symbols.scalar("near", 2, 10, 2);
    const Symbol& far = symbols.scalar("far", 2, 266, 2);
    K5PageLink link;
    ConnectionPersona& persona = link.k5.persona;
    std::unique_ptr<STDataModelSerial>& working = link.working;
    std::unique_ptr<STDataModelSerial>& mirror = link.mirror;
    std::unique_ptr<STDataMgrFacade>& manager = link.manager;
    // After the manager: it leaves the manager when destroyed.
    CountingViewer viewer;
};

uint16_t wordAt(const MegatunePersona::Bytes& image, int offset)
{
    return static_cast<uint16_t>(image.at(offset) << 8 | image.at(offset + 1));
}
}

TEST_F(ConfigImageEndToEndTest, EveryPageSyncsIntoBothModelsWithOneRefresh)
{
    ASSERT_NO_FATAL_FAILURE(connect());
    int readsBefore[4] = {};
    for (const CoveredPage& c : kCovered)
        readsBefore[c.page] = persona.megatune().pageReads(c.page);

    EXPECT_EQ(readAllPages(), 1);

    for (const CoveredPage& c : kCovered)
    {
        SCOPED_TRACE("page " + std::to_string(c.page));
        EXPECT_EQ(persona.megatune().pageReads(c.page), readsBefore[c.page] + 1);
        const MegatunePersona::Bytes image = persona.megatune().pageImage(c.page);
        ASSERT_GE(image.size(), size_t(c.bytes));
        int differing = 0;
        for (int offset = 0; offset < c.bytes; ++offset)
        {
            differing += mirror->getRawData(c.page, offset) != image[size_t(offset)] ? 1 : 0;
            differing += working->getRawData(c.page, offset) != image[size_t(offset)] ? 1 : 0;
        }
        EXPECT_EQ(differing, 0);
    }
    // A synced page is no edit.
    EXPECT_EQ(working->countChangedBytes(), 0);
    EXPECT_FALSE(manager->hasPendingChanges());
    EXPECT_TRUE(manager->isRefreshGateOpen());
    EXPECT_EQ(double(manager->getValue(near, 0, 0)), double(wordAt(persona.megatune().pageImage(2), 10)));
}

TEST_F(ConfigImageEndToEndTest, EditAtOffset10CommittedAndBurnedReachesTheEcuPage)
{
    ASSERT_NO_FATAL_FAILURE(connect());
    ASSERT_EQ(readAllPages(), 1);
    const MegatunePersona::Bytes before = persona.megatune().pageImage(2);
    ASSERT_NE(wordAt(before, 10), 0x1234);

    manager->setValue(near, 0, 0, 0x1234);
    EXPECT_EQ(manager->getChangedCells().count("near"), 1u);
    manager->commitCell(near, 0, 0);
    // The mirror takes the value as the bytes go; the cell waits for the burn.
    EXPECT_EQ(double(manager->getEcuValue(near, 0, 0)), 0x1234);
    EXPECT_EQ(manager->getChangedCells().count("near"), 0u);
    EXPECT_EQ(manager->getSentCells().count("near"), 1u);
    manager->burn();
    EXPECT_TRUE(manager->getSentCells().empty());

    // The client sends its commands in order: the burn comes after both writes.
    ASSERT_TRUE(EventPump::until([&] { return persona.megatune().burns() == 1; }, 10000));
    const std::vector<MegatunePersona::Write> writes = persona.megatune().writes();
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].pageNo, 2);
    EXPECT_EQ(writes[0].offset, 10);
    EXPECT_EQ(writes[0].value, 0x12);
    EXPECT_EQ(writes[1].pageNo, 2);
    EXPECT_EQ(writes[1].offset, 11);
    EXPECT_EQ(writes[1].value, 0x34);
    EXPECT_EQ(persona.megatune().refusedWrites(), 0);

    // Only the two bytes changed on the ECU's page.
    const MegatunePersona::Bytes after = persona.megatune().pageImage(2);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(wordAt(after, 10), 0x1234);
    int otherChanges = 0;
    for (size_t i = 0; i < after.size(); ++i)
        otherChanges += i != 10 && i != 11 && after[i] != before[i] ? 1 : 0;
    EXPECT_EQ(otherChanges, 0);

    // Read back, both models hold the value and nothing is pending.
    EXPECT_EQ(readAllPages(), 1);
    EXPECT_EQ(double(manager->getValue(near, 0, 0)), 0x1234);
    EXPECT_EQ(double(manager->getEcuValue(near, 0, 0)), 0x1234);
    EXPECT_FALSE(manager->hasPendingChanges());
}

TEST_F(ConfigImageEndToEndTest, EditAtOffset266IsRefusedAndStaysChanged)
{
    ASSERT_NO_FATAL_FAILURE(connect());
    ASSERT_EQ(readAllPages(), 1);
    const double mirrored = double(manager->getEcuValue(far, 0, 0));

    manager->setValue(far, 0, 0, 0x0102);
    {
        LogCapture log;
        manager->commitCell(far, 0, 0);
        // The run-time client said no at the hand-over: nothing queued to go.
        EXPECT_EQ(log.countContaining("refused: WritePageCommand"), 2u);
        EXPECT_EQ(log.countContaining("far [0, 0] not sent"), 1u);
    }
    ASSERT_NE(client(), nullptr);
    EXPECT_EQ(client()->getCommandCount(), 0u);
    EXPECT_EQ(manager->getChangedCells().count("far"), 1u);
    EXPECT_EQ(manager->getSentCells().count("far"), 0u);
    EXPECT_EQ(double(manager->getEcuValue(far, 0, 0)), mirrored);
    EXPECT_EQ(double(manager->getValue(far, 0, 0)), 0x0102);

    // A page read after it: the ECU heard no write, and the edit outlives the read.
    EXPECT_EQ(readAllPages(), 1);
    EXPECT_TRUE(persona.megatune().writes().empty());
    EXPECT_EQ(persona.megatune().refusedWrites(), 0);
    EXPECT_EQ(manager->getChangedCells().count("far"), 1u);
    EXPECT_EQ(double(manager->getValue(far, 0, 0)), 0x0102);
    EXPECT_EQ(double(manager->getEcuValue(far, 0, 0)), mirrored);
}
