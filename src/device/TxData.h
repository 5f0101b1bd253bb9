#pragma once

#include <cstdint>

// Bytes to send (or a recognised answer) with their count, in an array the object owns.
class TxData
{
public:
    TxData() = default;
    TxData(const uint8_t* bytes, int32_t count);
    TxData(const TxData& other);
    TxData& operator=(const TxData& other);
    virtual ~TxData();

    uint8_t* data = nullptr;
    int32_t len = 0;
};
