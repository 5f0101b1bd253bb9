#pragma once

#include "common/QuorMessage.h"
#include "common/QuorMessageViewerBase.h"

#include <vector>

// Keeps every message it is shown, in order.
class MessageListViewer : public QuorMessageViewerBase
{
public:
    void addMessage(const QuorMessage& message) override { messages.push_back(message); }
    std::vector<QuorMessage> messages;
};
