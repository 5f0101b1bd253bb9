/*
 * Keeps the raw bytes of a serial number record and reads the number out of them. The constructors
 * take any length; isValid checks the layout, while getserialNumber decodes without that check, so
 * callers that need a genuine number ask isValid first.
 */
#include "ecu/eculink/SerialNumber.h"

#include "foundation/common/Logger.h"
#include "foundation/common/Math.h"
#include "foundation/common/StringHelper.h"

#include <algorithm>
#include <cstring>
#include <memory>

SerialNumber::SerialNumber(const char* bytes, size_t length)
{
    if (bytes)
        m_bytes.assign(reinterpret_cast<const uint8_t*>(bytes), reinterpret_cast<const uint8_t*>(bytes) + length);
}

SerialNumber::SerialNumber(const wxString& text)
{
    const std::unique_ptr<char[]> bytes(StringHelper::toCString(text));
    if (bytes)
        m_bytes.assign(reinterpret_cast<const uint8_t*>(bytes.get()),
                       reinterpret_cast<const uint8_t*>(bytes.get()) + std::strlen(bytes.get()));
}

uint8_t SerialNumber::byteAt(size_t index) const
{
    return index < m_bytes.size() ? m_bytes[index] : 0;
}

bool SerialNumber::isInvalidByte(uint8_t byte)
{
    return byte == 0 || byte == 255;
}

bool SerialNumber::isValid() const
{
    if (m_bytes.size() < kLength)
        return false;
    static const uint8_t kHead[4] = {0x72, 0x30, 0x2E, 0x30};
    for (size_t i = 0; i < 4; ++i)
    {
        // One pass checks three runs of four bytes side by side: the fixed head at 0 to 3, the
        // zeros at 4 to 7 and the number at 8 to 11.
        if (m_bytes[i] != kHead[i] || m_bytes[4 + i] != 0 || isInvalidByte(m_bytes[8 + i]))
            return false;
    }
    return true;
}

int32_t SerialNumber::getserialNumber() const
{
    // A short record reads its missing bytes as 0.
    const unsigned char unit[4] = {byteAt(8), byteAt(9), byteAt(10), byteAt(11)};
    const uint32_t raw = Math::getBigEndian(unit, 4);
    // Bytes 01 01 02 05 make 0x01010205, and taking off 0x01010100 leaves 0x105, which is 261. The
    // subtraction is unsigned, so a smaller raw value wraps and comes out negative after the cast.
    const int32_t number = static_cast<int32_t>(raw - 0x01010100u);
    Logger::logMessage(0, L"SerialNumber::getserialNumber(): %d\n", number);
    return number;
}

wxString SerialNumber::getserialNumberString() const
{
    return wxString::Format("%i", getserialNumber());
}

wxString SerialNumber::toHexString() const
{
    return Math::toHexString(m_bytes.data(), std::min(m_bytes.size(), kLength));
}
