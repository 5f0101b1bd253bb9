#include "device/TxData.h"

#include <algorithm>

TxData::TxData(const uint8_t* bytes, int32_t count)
{
    if (bytes != nullptr && count > 0)
    {
        data = new uint8_t[count];
        std::copy(bytes, bytes + count, data);
        len = count;
    }
}

TxData::TxData(const TxData& other) : TxData(other.data, other.len)
{
}

TxData& TxData::operator=(const TxData& other)
{
    if (this != &other)
    {
        TxData copy(other);
        std::swap(data, copy.data);
        std::swap(len, copy.len);
    }
    return *this;
}

TxData::~TxData()
{
    delete[] data;
}
