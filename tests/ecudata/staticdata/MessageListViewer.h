#pragma once

#include "foundation/common/QuorMessage.h"
#include "foundation/common/QuorMessageViewerBase.h"

#include <vector>

// Keeps every message it is shown, in order.
class MessageListViewer : public QuorMessageViewerBase
{
public:
    void addMessage(const QuorMessage& message) override { messages.push_back(message); }
    std::vector<QuorMessage> messages;
};
