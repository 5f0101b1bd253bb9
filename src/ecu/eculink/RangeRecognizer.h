#pragma once

#include "ecu/eculink/IRecognizer.h"

#include <cstdint>
#include <vector>

// An answer of minimum to maximum bytes: complete only when the maximum came, but a client
// that stops waiting earlier still gets the bytes when at least the minimum came.
class RangeRecognizer : public IRecognizer
{
public:
    RangeRecognizer(int minimum, int maximum);

    bool push(char byte) override;
    void reset() override;
    // The bytes kept, or none when fewer than the minimum came.
    TxData* getData() override;

private:
    int m_minimum;
    int m_maximum;
    std::vector<uint8_t> m_bytes;
};
