#include "ecu/eculink/InputEvent.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

TEST(InputEventTest, FactoryEventHasAnEmptyPacketAndNoIndex)
{
    std::unique_ptr<wxObject> object(wxCreateDynamicObject("InputEvent"));
    auto* event = dynamic_cast<InputEvent*>(object.get());
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->GetEventType(), wxEVT_INPUT);
    EXPECT_EQ(event->GetId(), 0);
    EXPECT_EQ(event->getIndex(), -1);
    EXPECT_EQ(event->getPacket().getSize(), 6u);
}

TEST(InputEventTest, CloneKeepsIndexAndOwnsACopyOfThePacket)
{
    const uint8_t payload[] = {0, 0, 1, 0x55, 0x66};
    InputEvent event;
    event.setPacket(VORUPacket(0, 7, 5, payload));
    event.setIndex(1234);
    const std::vector<uint8_t> before(event.getPacket().getData(),
                                      event.getPacket().getData() + event.getPacket().getSize());

    std::unique_ptr<wxEvent> raw(event.Clone());
    auto* clone = dynamic_cast<InputEvent*>(raw.get());
    ASSERT_NE(clone, nullptr);
    event.setPacket(VORUPacket(0, 144, 0));
    event.setIndex(-1);

    EXPECT_EQ(clone->getIndex(), 1234);
    const std::vector<uint8_t> after(clone->getPacket().getData(),
                                     clone->getPacket().getData() + clone->getPacket().getSize());
    EXPECT_EQ(after, before);
}

TEST(InputEventTest, BatchHandsEachPacketOnInOrderAsAnInputEventOfItsId)
{
    InputBatchEvent batch(3);
    for (uint8_t type : {148, 147, 7})
        batch.add(VORUPacket(0, type, 1, &type));
    std::unique_ptr<wxEvent> raw(batch.Clone());
    auto* queued = dynamic_cast<InputBatchEvent*>(raw.get());
    ASSERT_NE(queued, nullptr);
    batch.add(VORUPacket(0, 150, 0));

    wxEvtHandler handler;
    struct Seen
    {
        int type;
        int payload;
        int id;
        int index;
    };
    std::vector<Seen> seen;
    handler.Bind(wxEVT_INPUT, [&](InputEvent& event) {
        const VORUPacket& packet = event.getPacket();
        seen.push_back({packet.getType(), packet.getPayload() ? packet.getPayload()[0] : -1, event.GetId(),
                        event.getIndex()});
    });
    queued->deliverTo(handler);

    ASSERT_EQ(seen.size(), 3u) << "the clone keeps the packets added before it only";
    const int types[] = {148, 147, 7};
    for (size_t i = 0; i < seen.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].type, types[i]);
        EXPECT_EQ(seen[i].payload, types[i]);
        EXPECT_EQ(seen[i].id, 3);
        EXPECT_EQ(seen[i].index, -1);
    }
}
