#pragma once

#include <cstddef>

// Told, on the exchange driver's worker thread, the baud rate a rate change reached.
class BaudRateSelectorListener
{
public:
    virtual ~BaudRateSelectorListener() = default;
    virtual void OnBaudrateChanged(size_t baudRate) = 0;
};
