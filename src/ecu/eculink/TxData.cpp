#include "ecu/eculink/TxData.h"

#include "foundation/common/Math.h"
#include "foundation/common/StringHelper.h"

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

namespace
{
const int kTerminatedMode = 2;
}

std::unique_ptr<TxData> createTxData(const wxString& command, int mode)
{
    if (command.empty())
        return nullptr;
    const bool terminated = mode == kTerminatedMode;
    if (command.StartsWith("0x") || command.StartsWith("0X"))
    {
        if (command.length() == 2)
            return nullptr;
        // Only the low 8 bits are sent, so the last two digits are all that count; every
        // character must still be a digit.
        unsigned value = 0;
        for (size_t i = 2; i < command.length(); ++i)
        {
            const unsigned char digit = Math::hexDigitValue(command[i]);
            if (digit == 255)
                return nullptr;
            value = ((value << 4) | digit) & 0xFF;
        }
        const uint8_t bytes[] = {static_cast<uint8_t>(value), '.'};
        return std::make_unique<TxData>(bytes, terminated ? 2 : 1);
    }
    // The bytes end at a NUL, so the terminator goes after what comes before it; a request
    // without bytes would never be answered.
    const wxString text = command.BeforeFirst(wxUniChar(0));
    if (text.empty())
        return nullptr;
    // The program runs in the C locale, which has bytes for ASCII only.
    for (wxUniChar c : text)
    {
        if (c.GetValue() > 0x7F)
            return nullptr;
    }
    return std::make_unique<TxData>(terminated ? text + "." : text);
}

std::unique_ptr<TxData> createTxData(int first, int second, int mode)
{
    const uint8_t bytes[] = {static_cast<uint8_t>(first & 0xFF), static_cast<uint8_t>(second & 0xFF), '.'};
    return std::make_unique<TxData>(bytes, mode == kTerminatedMode ? 3 : 2);
}
