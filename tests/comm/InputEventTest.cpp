#include "comm/InputEvent.h"

#include <gtest/gtest.h>

#include <memory>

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
