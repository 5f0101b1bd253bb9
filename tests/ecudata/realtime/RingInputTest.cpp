#include "ecudata/realtime/GUIConsumerThread.h"
#include "ecudata/realtime/RTDataInputRingBuffer.h"
#include "ecudata/realtime/RTDataInputRingBufferSync.h"
#include "ecudata/realtime/RTDataInputRingBufferSyncNone.h"
#include "ecudata/realtime/RTDataInputSignalgen.h"
#include "ecudata/realtime/RTDataInputSourceEvent.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "ecudata/realtime/RingBuffer.h"
#include "ecudata/realtime/RingBufferSync.h"
#include "ecudata/realtime/SignalProcessThread.h"
#include "ecudata/realtime/SyncObj.h"

#include "foundation/config/SymbolMgr.h"

#include "LiveDataTestSupport.h"
#include "RingTestSupport.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

using namespace RingTestSupport;

namespace
{
// "seq" in the first four bytes of a slot, "half" as its byte 5 halved.
struct SlotTable
{
    SlotTable()
    {
        LiveDataTestSupport::addChannel(table, "seq", 0, 4);
        LiveDataTestSupport::addChannel(table, "half", 4, 1, 0.5);
        LiveDataTestSupport::addChannel(table, "beyond", 20, 2, 1.0, 3.0);
    }
    SymbolMgr table;
};

// A non-blocking input over a small ring, its value map holding "seq" at the value shown, and
// the number written into the ring's write slot (not yet advanced).
struct SeqOnRing
{
    SeqOnRing(double shown, uint32_t written)
    {
        values["seq"] = shown;
        input.setValueMap(&values);
        putNumber(ring.getWriteSlot(), written);
    }
    SlotTable symbols;
    RingBuffer ring{4, 8};
    SyncObj conditions;
    RTDataInputRingBufferSyncNone input{&ring, &symbols.table, &conditions};
    DoubleHash values;
};

// The signal generator's input over a large ring, the manager's input.
struct SignalInputOnRing
{
    SignalInputOnRing() { manager.setInput(input.get()); }
    RingBuffer ring{16, 4096};
    SyncObj conditions;
    RTDataMgrFacade manager;
    // The test owns it: the manager never deletes its inputs.
    const std::unique_ptr<RTDataInputSignalgen> input =
        std::make_unique<RTDataInputSignalgen>(&ring, nullptr, &conditions);
};

// A blocking input over the ring, the manager's selected one. The test owns it: the manager
// never deletes its inputs.
std::unique_ptr<RTDataInputRingBufferSyncNone> selectedBlockingInput(RTDataMgrFacade& manager, RingBuffer& ring,
                                                                     SlotTable& symbols, SyncObj& conditions)
{
    auto input = std::make_unique<RTDataInputRingBufferSyncNone>(&ring, &symbols.table, &conditions);
    manager.addInput(input.get());
    manager.selectInput(RTDataInputRingBufferSyncNone::ID);
    return input;
}
}

TEST(RingInputTest, ARingSlotIsDecodedAsAWholeImage)
{
    SlotTable symbols;
    RingBuffer ring(8, 16);
    RTDataMgrFacade manager;
    auto* input = new RTDataInputRingBufferSyncNone(&ring, &symbols.table, nullptr);
    // The manager never deletes its inputs.
    std::unique_ptr<RTDataInputBase> ownInput(input);
    manager.addInput(input);
    manager.selectInput(RTDataInputRingBufferSyncNone::ID);
    SequenceViewer viewer(manager);
    manager.registerViewer(&viewer);
    manager.purgeViewers();
    manager.requestSymbol("half");
    manager.requestSymbol("beyond");
    manager.rebuildValueMap();

    uint8_t* slot = ring.getWriteSlot();
    putNumber(slot, 77);
    slot[4] = 9;
    ring.advanceWrite();
    input->RTDataInputRingBuffer::updateViewerModel();
    DoubleHash& values = *manager.getValueMap();
    EXPECT_EQ(values["seq"], 77.0);
    EXPECT_EQ(values["half"], 4.5);
    EXPECT_EQ(values["beyond"], 3.0) << "a symbol past the slot counts as raw 0";
    EXPECT_TRUE(ring.isEmpty());
    EXPECT_EQ(manager.getCurrentInputId(), 5);
}

TEST(RingInputTest, TheNonBlockingInputDecodesTheLastSlotAgainOnAnEmptyRing)
{
    // Lines that earlier tests' threads left in the buffer are not this test's.
    flushThreadLogs();
    LogCapture log;
    SeqOnRing seq(0.0, 5);
    seq.input.RTDataInputRingBuffer::updateViewerModel();
    EXPECT_EQ(seq.values["seq"], 5.0);
    EXPECT_EQ(seq.ring.getReadIndex(), 0) << "nothing consumed";
    EXPECT_TRUE(log.contains("RTDataInputRingBuffer::updateViewerModel()"));
    EXPECT_TRUE(seq.input.isReady());
}

TEST(RingInputTest, WithoutATableRequestedNamesGetMinusOne)
{
    RingBuffer ring(4, 8);
    SyncObj conditions;
    RTDataInputRingBufferSyncNone input(&ring, nullptr, &conditions);
    DoubleHash values;
    values["rpm"] = 12.0;
    values["time"] = 3.0;
    input.setValueMap(&values);
    input.setActive(true);
    ring.advanceWrite();
    EXPECT_EQ(input.updateViewerModel(), 0);
    EXPECT_EQ(values["rpm"], -1.0);
    EXPECT_EQ(values["time"], -1.0);
    EXPECT_TRUE(input.getFullMap()->empty());
}

TEST(RingInputTest, AnInactiveBlockingInputDecodesNothing)
{
    SeqOnRing seq(1.0, 9);
    seq.ring.advanceWrite();
    EXPECT_EQ(seq.input.updateViewerModel(), 0);
    EXPECT_EQ(seq.values["seq"], 1.0);
    EXPECT_FALSE(seq.ring.isEmpty());
}

TEST(RingInputTest, DeselectingABlockingInputFreesItsWaitingConsumer)
{
    SlotTable symbols;
    RingBuffer ring(4, 8);
    SyncObj conditions;
    RTDataMgrFacade manager;
    auto input = selectedBlockingInput(manager, ring, symbols, conditions);
    DoubleHash values;
    values["seq"] = 1.0;
    input->setValueMap(&values);
    std::atomic<bool> returned{false};
    std::thread consumer([&] {
        input->updateViewerModel();
        returned = true;
    });
    wxMilliSleep(30);
    EXPECT_FALSE(returned) << "waits for a slot";
    input->setActive(false);
    EXPECT_TRUE(waitFor([&] { return returned.load(); }, 5000));
    consumer.join();
    EXPECT_EQ(values["seq"], 1.0) << "decodes nothing";
}

TEST(RingInputTest, TriggerTypesFromTheirTexts)
{
    const struct
    {
        const char* text;
        int type;
    } rows[] = {{"s", 1}, {"single", 1}, {"l", 2}, {"long", 2}, {"S", 0}, {"", 0}, {"x", 0}, {"L", 0}};
    SignalInputOnRing generator;
    generator.input->createSignalThread();
    for (const auto& row : rows)
    {
        // Lines that earlier tests' threads left in the buffer are not this test's.
        flushThreadLogs();
        LogCapture log;
        generator.input->setTriggerType(row.text);
        EXPECT_EQ(generator.input->getSignalThread()->getTriggerType(), row.type) << row.text;
        EXPECT_TRUE(log.contains(wxString("RTDataInputSignalgen: trigger type: ") + row.text));
        EXPECT_TRUE(log.contains(wxString("SignalProcessThread: trigger type: ") + row.text));
    }
    EXPECT_EQ(generator.manager.getCurrentInputId(), 11);
}

TEST(RingInputTest, TheSignalInputGivesTheReadingForEveryName)
{
    SignalInputOnRing generator;
    generator.input->setTriggerType("long");
    generator.input->createSignalThread();
    EXPECT_EQ(generator.input->getSignalThread()->getTriggerType(), 2) << "a type set before the thread reaches it";
    generator.input->getSignalThread()->setRpmConstant(4096);
    EXPECT_EQ(generator.input->getValue("rpm"), 3065.0);
    generator.input->getSignalThread()->setRpmConstant(100000);
    EXPECT_EQ(generator.input->getValue("anything"), double(static_cast<uint16_t>((100000ull * 3065) >> 12)));
    generator.ring.advanceWrite();
    EXPECT_TRUE(generator.input->isReady());
}

TEST(RingInputTest, MillionsOfSlotsThroughTheBlockingInputUnderTheConsumerThread)
{
#if defined(__SANITIZE_THREAD__) || defined(TUNEBENCH_SANITIZED)
    const uint32_t count = 200000;
#else
    const uint32_t count = 1000000;
#endif
    SlotTable symbols;
    RingBuffer ring(8, 16);
    SyncObj conditions;
    RTDataMgrFacade manager;
    auto input = selectedBlockingInput(manager, ring, symbols, conditions);
    SequenceViewer viewer(manager);
    manager.registerViewer(&viewer);

    auto gone = newFlag();
    auto* consumer = new Tracked<GUIConsumerThread>(gone, &manager);
    ASSERT_NO_FATAL_FAILURE(startThread(consumer));
    RingBufferSync producer(&ring, &conditions);
    for (uint32_t i = 0; i < count; ++i)
    {
        producer.waitWhileFull();
        putNumber(producer.getWriteSlot(), i);
        producer.commitWrite();
    }
    ASSERT_TRUE(waitFor([&] { return viewer.seen.load() >= count; }, 120000)) << viewer.seen.load();
    consumer->Delete();
    // The consumer waits in the input for a slot; one more lets it see the request.
    producer.waitWhileFull();
    putNumber(producer.getWriteSlot(), count);
    producer.commitWrite();
    ASSERT_TRUE(waitFor([&] { return gone->load(); }));
    EXPECT_EQ(viewer.outOfOrder.load(), 0u);
    EXPECT_EQ(viewer.missing.load(), 0u);
    EXPECT_LE(viewer.seen.load(), uint64_t(count) + 1);
    EXPECT_GE(viewer.next, int64_t(count));
}

TEST(RingInputTest, TheSourceEventCarriesTwoNumbersThroughItsClone)
{
    RTDataInputSourceEvent event(-7, 123456);
    std::unique_ptr<wxEvent> copy(event.Clone());
    auto* typed = dynamic_cast<RTDataInputSourceEvent*>(copy.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->getFirst(), -7);
    EXPECT_EQ(typed->getSecond(), 123456);
    EXPECT_EQ(typed->GetEventType(), wxEVT_RTDATA_INPUT_SOURCE);
    std::unique_ptr<wxObject> made(wxCreateDynamicObject("RTDataInputSourceEvent"));
    EXPECT_NE(dynamic_cast<RTDataInputSourceEvent*>(made.get()), nullptr);
}
