#pragma once

#include "ecu/eculink/IRecognizer.h"

#include <cstdint>
#include <vector>

// An answer of a fixed number of bytes: complete with the last of them, and still complete
// for every byte after it, which is not kept.
class LengthRecognizer : public IRecognizer
{
public:
    explicit LengthRecognizer(int length);

    bool push(char byte) override;
    void reset() override;
    // The bytes kept.
    TxData* getData() override;

private:
    int m_length;
    std::vector<uint8_t> m_bytes;
};
