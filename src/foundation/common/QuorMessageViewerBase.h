#pragma once

class QuorMessage;

// What every window that lists user messages implements; it keeps its own copies.
class QuorMessageViewerBase
{
public:
    virtual ~QuorMessageViewerBase() = default;
    virtual void addMessage(const QuorMessage& message) = 0;
};
