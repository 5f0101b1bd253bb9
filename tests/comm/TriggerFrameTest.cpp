#include "comm/TriggerFrame.h"
#include "comm/TriggerLogEvent.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
TriggerFrame sampleFrame()
{
    TriggerFrame frame;
    frame.m_words.push_back(0x1234);
    frame.m_words.push_back(0xFFFF);
    frame.m_headerWord = 0x0102;
    frame.m_secondWord = 0x0304;
    frame.m_type = 64;
    frame.m_receivedCrc = 0xBEEF;
    frame.m_computedCrc = 0xBEEF;
    return frame;
}

void expectSample(const TriggerFrame& frame)
{
    ASSERT_EQ(frame.m_words.size(), 2u);
    EXPECT_EQ(frame.m_words[0], 0x1234);
    EXPECT_EQ(frame.m_words[1], 0xFFFF);
    EXPECT_EQ(frame.m_headerWord, 0x0102);
    EXPECT_EQ(frame.m_secondWord, 0x0304);
    EXPECT_EQ(frame.m_type, 64);
    EXPECT_EQ(frame.m_receivedCrc, 0xBEEF);
    EXPECT_EQ(frame.m_computedCrc, 0xBEEF);
}
}

TEST(TriggerFrameTest, DefaultFrameIsEmpty)
{
    const TriggerFrame frame;
    EXPECT_TRUE(frame.m_words.empty());
    EXPECT_EQ(frame.m_headerWord, 0);
    EXPECT_EQ(frame.m_secondWord, 0);
    EXPECT_EQ(frame.m_type, 0);
    EXPECT_EQ(frame.m_receivedCrc, 0);
    EXPECT_EQ(frame.m_computedCrc, 0);
}

TEST(TriggerFrameTest, TriggerLogEventClonesItsOwnFrame)
{
    std::unique_ptr<wxObject> object(wxCreateDynamicObject("TriggerLogEvent"));
    auto* fromFactory = dynamic_cast<TriggerLogEvent*>(object.get());
    ASSERT_NE(fromFactory, nullptr);
    EXPECT_EQ(fromFactory->GetEventType(), wxEVT_TRIGGER_LOG);
    EXPECT_TRUE(fromFactory->getFrame().m_words.empty());

    TriggerLogEvent event(3);
    event.setFrame(sampleFrame());
    std::unique_ptr<wxEvent> raw(event.Clone());
    auto* clone = dynamic_cast<TriggerLogEvent*>(raw.get());
    ASSERT_NE(clone, nullptr);
    event.setFrame(TriggerFrame());
    EXPECT_EQ(clone->GetId(), 3);
    expectSample(clone->getFrame());
}
