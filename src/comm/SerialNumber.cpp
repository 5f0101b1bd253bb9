#include "comm/SerialNumber.h"

#include "common/Logger.h"
#include "common/StringHelper.h"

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
        if (m_bytes[i] != kHead[i] || m_bytes[4 + i] != 0 || isInvalidByte(m_bytes[8 + i]))
            return false;
    }
    return true;
}

int32_t SerialNumber::getserialNumber() const
{
    uint32_t raw = 0;
    for (size_t i = 8; i < kLength; ++i)
        raw = (raw << 8) | byteAt(i);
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
    wxString text;
    for (size_t i = 0; i < m_bytes.size() && i < kLength; ++i)
        text << wxString::Format(" %02X", static_cast<unsigned>(m_bytes[i]));
    return text;
}
