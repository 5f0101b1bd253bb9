#include "comm/TxData.h"

#include "common/StringHelper.h"

#include <algorithm>
#include <cstring>
#include <memory>

TxData::TxData(const uint8_t* bytes, int32_t count)
{
    if (bytes != nullptr && count > 0)
    {
        data = new uint8_t[count];
        std::copy(bytes, bytes + count, data);
        len = count;
    }
}

TxData::TxData(const wxString& text)
{
    const std::unique_ptr<char[]> bytes(StringHelper::toCString(text));
    const size_t count = bytes ? std::strlen(bytes.get()) : 0;
    if (count > 0)
    {
        data = new uint8_t[count];
        std::copy(bytes.get(), bytes.get() + count, data);
        len = static_cast<int32_t>(count);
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
