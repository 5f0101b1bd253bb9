#pragma once

// Told, on the exchange driver's worker thread, that a client gave up waiting.
class TimeoutListener
{
public:
    virtual ~TimeoutListener() = default;
    virtual void OnTimeout() = 0;
};
