/*
 * Tests the SD-card file record and the event that carries such records, progress values,
 * summaries and downloaded bytes. Records, variants and summaries must belong to each copy alone,
 * so the tests alter or empty the source and then read the copy. Downloaded bytes are instead
 * shared as constant data: weak pointers watch them while the event goes through the pending queue
 * of wxWidgets, which works on a clone, and must expire once the last holder is gone.
 */
#include "ecu/cardclients/SDCardEvent.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
SDFileEntry sampleEntry(int firstBlock)
{
    SDFileEntry entry;
    entry.m_duration = 300;
    entry.m_durationApprox = true;
    entry.m_version[0] = 1;
    entry.m_version[1] = 1;
    entry.m_version[2] = 90;
    entry.m_kind = 2;
    entry.m_firstBlock = firstBlock;
    // A first block of 10 gives a last block of 109, which the copy test relies on.
    entry.m_lastBlock = firstBlock + 99;
    entry.m_cardLastBlock = 5000;
    entry.m_properties["rpmMax"] = 7200L;
    entry.m_recordLength = 64;
    entry.m_fwVersionWord = 0x1190;
    entry.m_serialNumber = 77;
    return entry;
}

std::unique_ptr<SDCardEvent> cloneOf(const SDCardEvent& event)
{
    std::unique_ptr<wxEvent> raw(event.Clone());
    auto* typed = dynamic_cast<SDCardEvent*>(raw.get());
    EXPECT_NE(typed, nullptr);
    // Ownership moves to the typed pointer; without the release both smart pointers would delete
    // the same clone.
    raw.release();
    return std::unique_ptr<SDCardEvent>(typed);
}

// Two handlers for the same event, as the SD-card dialog and director both connect one.
class TwoHandlers : public wxEvtHandler
{
public:
    TwoHandlers()
    {
        Bind(wxEVT_SD_CARD, &TwoHandlers::first, this);
        Bind(wxEVT_SD_CARD, &TwoHandlers::second, this);
    }
    std::vector<uint8_t> firstSaw;
    std::vector<uint8_t> secondSaw;
    // Holds a share of the bytes beyond the life of the event that brought them.
    std::shared_ptr<const std::vector<uint8_t>> kept;

    void processAll()
    {
        // The pointer is tested first because wxEvtHandler creates its list only when an event is
        // first queued. The loop then runs until the queue is drained.
        while (m_pendingEvents && !m_pendingEvents->IsEmpty())
            ProcessPendingEvents();
    }

private:
    // Handlers bound later run first.
    void second(SDCardEvent& event)
    {
        secondSaw = event.getFileData();
        // Skip() lets wxWidgets go on to the next handler. Without it the search would end here,
        // first() would not run, and firstSaw and kept would stay empty.
        event.Skip();
    }
    void first(SDCardEvent& event)
    {
        firstSaw = event.getFileData();
        kept = event.shareFileData();
    }
};
}

TEST(SDFileEntryTest, DefaultRecordHasNoFirmwareWordOrSerial)
{
    const SDFileEntry entry;
    EXPECT_EQ(entry.m_id, -1);
    EXPECT_EQ(entry.m_fwVersionWord, -1);
    EXPECT_EQ(entry.m_serialNumber, -1);
    EXPECT_EQ(entry.m_firstBlock, 0u);
    EXPECT_TRUE(entry.m_properties.empty());
}

TEST(SDFileEntryTest, CopyTakesEveryFieldAndItsOwnProperties)
{
    const SDFileEntry source = sampleEntry(10);
    SDFileEntry copy(source);
    copy.m_properties["rpmMax"] = 1L;
    EXPECT_EQ(source.m_properties.find("rpmMax")->second.GetLong(), 7200L);

    SDFileEntry assigned;
    assigned = source;
    EXPECT_EQ(assigned.m_duration, 300);
    EXPECT_TRUE(assigned.m_durationApprox);
    EXPECT_EQ(assigned.m_version[2], 90);
    EXPECT_EQ(assigned.m_kind, 2);
    EXPECT_EQ(assigned.m_lastBlock, 109u);
    EXPECT_EQ(assigned.m_cardLastBlock, 5000);
    EXPECT_EQ(assigned.m_recordLength, 64);
    EXPECT_EQ(assigned.m_fwVersionWord, 0x1190);
    EXPECT_EQ(assigned.m_serialNumber, 77);
    // Copies of a wxVariant normally share one reference-counted data object, so equal values
    // would prove nothing. Different data pointers show that the assignment made a new one.
    EXPECT_NE(assigned.m_properties["rpmMax"].GetData(), source.m_properties.find("rpmMax")->second.GetData());
}

TEST(SDCardEventTest, FactoryEventIsEmpty)
{
    std::unique_ptr<wxObject> object(wxCreateDynamicObject("SDCardEvent"));
    auto* event = dynamic_cast<SDCardEvent*>(object.get());
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->GetEventType(), wxEVT_SD_CARD);
    EXPECT_EQ(event->GetId(), 0);
    EXPECT_EQ(event->getResult(), 0);
    EXPECT_EQ(event->getIntValue(), 0);
    EXPECT_EQ(event->getIntValue2(), 0);
    EXPECT_TRUE(event->getText().empty());
    EXPECT_TRUE(event->getVariant().IsNull());
    EXPECT_TRUE(event->getEntries().IsEmpty());
    EXPECT_TRUE(event->getFileData().empty());
    EXPECT_TRUE(event->getSummary().empty());
}

TEST(SDCardEventTest, FileListCloneOwnsItsRecords)
{
    SDFileEntryArray files;
    files.Add(sampleEntry(10));
    files.Add(sampleEntry(200));
    SDCardEvent event;
    event.setResult(2);
    event.setIntValue(0);
    event.setEntries(files);
    // Emptying the caller's array checks that setEntries copied it; replacing the event's list
    // after the clone is made checks the second copy in the same way.
    files.Empty();

    auto clone = cloneOf(event);
    event.setEntries(SDFileEntryArray());
    // A copy that can be changed, since operator[] on the property map may insert and so is not
    // available on a constant record.
    SDFileEntryArray received = clone->getEntries();
    ASSERT_EQ(received.GetCount(), 2u);
    EXPECT_EQ(received[1].m_firstBlock, 200u);
    EXPECT_EQ(received[0].m_properties["rpmMax"].GetLong(), 7200L);
    EXPECT_EQ(clone->getResult(), 2);
}

TEST(SDCardEventTest, ProgressAndOtherPayloadsSurviveTheClone)
{
    SDCardEvent event;
    event.setResult(4);
    event.setVariant(wxVariant(42.5));
    event.setText("1.1.90");
    event.setIntValue2(2);
    auto clone = cloneOf(event);
    EXPECT_DOUBLE_EQ(clone->getVariant().GetDouble(), 42.5);
    // The clone needs its own variant data, not just an equal number.
    EXPECT_NE(clone->getVariant().GetData(), event.getVariant().GetData());
    EXPECT_EQ(clone->getText(), "1.1.90");
    EXPECT_EQ(clone->getIntValue2(), 2);
}

TEST(SDCardEventTest, DownloadedBytesReachEveryHandlerAndAreFreedOnce)
{
    std::weak_ptr<const std::vector<uint8_t>> watch;
    {
        TwoHandlers handlers;
        {
            SDCardEvent event;
            event.setResult(5);
            event.setIntValue2(2);
            event.setFileData({0x0A, 0x00, 0x07, 0xFF});
            // setFileData also stores the byte count as the int value: four bytes give 4, though
            // setIntValue was not called.
            EXPECT_EQ(event.getIntValue(), 4);
            // A weak pointer sees the bytes without keeping them alive, so it does not disturb the
            // lifetime under test.
            watch = event.shareFileData();
            // The queue receives a clone. The local event ends at the next brace, which leaves
            // that clone as the holder of the bytes.
            handlers.AddPendingEvent(event);
        }
        EXPECT_FALSE(watch.expired()) << "the queued copy holds the bytes";
        handlers.processAll();
        const std::vector<uint8_t> expected = {0x0A, 0x00, 0x07, 0xFF};
        EXPECT_EQ(handlers.secondSaw, expected);
        EXPECT_EQ(handlers.firstSaw, expected);
        // The queued clone is gone by now, so kept is what still holds the bytes. It ends with
        // handlers at the close of the block, and watch must then expire.
        ASSERT_TRUE(handlers.kept);
        EXPECT_EQ(*handlers.kept, expected);
    }
    EXPECT_TRUE(watch.expired()) << "the bytes are freed when the last holder goes";
}

TEST(SDCardEventTest, UnhandledDownloadDoesNotLeak)
{
    std::weak_ptr<const std::vector<uint8_t>> watch;
    {
        // A handler with nothing bound: wxWidgets still deletes the queued clone after processing
        // it, and the local event gives up its share at the end of the block.
        wxEvtHandler nobody;
        SDCardEvent event;
        event.setResult(5);
        event.setFileData(std::vector<uint8_t>(4096, 0x55));
        watch = event.shareFileData();
        nobody.AddPendingEvent(event);
        nobody.ProcessPendingEvents();
    }
    EXPECT_TRUE(watch.expired());
}

TEST(SDCardEventTest, SummaryIsCopiedIntoEveryClone)
{
    wxVariantHash summary;
    summary["rpmMax"] = 6900L;
    summary["hasGps"] = true;
    SDCardEvent event;
    event.setResult(8);
    event.setSummary(summary);
    // The caller's map is cleared before the clone is made and the event's map is replaced after
    // it, so a size of 2 shows that neither step shared the entries.
    summary.clear();
    auto clone = cloneOf(event);
    event.setSummary(wxVariantHash());
    ASSERT_EQ(clone->getSummary().size(), 2u);
    EXPECT_EQ(clone->getSummary().find("rpmMax")->second.GetLong(), 6900L);
}
