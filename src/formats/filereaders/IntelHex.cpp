#include "formats/filereaders/IntelHex.h"

#include <cstdio>
#include <cstring>
#include <new>

void IntelHex::stripLineEnd(char* text)
{
    if (text == nullptr)
        return;
    size_t length = std::strlen(text);
    while (length > 1 && (text[length - 1] == '\r' || text[length - 1] == '\n'))
        text[--length] = '\0';
}

int IntelHex::isDataLine(const char* text)
{
    if (text == nullptr || *text == '\0')
        return -1;
    return *text == '#' ? 0 : 1;
}

char* IntelHex::copyText(const char* text)
{
    const size_t length = std::strlen(text);
    char* copy = new (std::nothrow) char[length + 1];
    if (copy == nullptr)
    {
        std::printf("Error: malloc failed\n");
        return nullptr;
    }
    std::memcpy(copy, text, length + 1);
    return copy;
}

char IntelHex::nibbleToHex(int value)
{
    if (value >= 0 && value <= 9)
        return static_cast<char>('0' + value);
    if (value >= 10 && value <= 15)
        return static_cast<char>('A' + value - 10);
    std::printf("ERROR: value: %d must be in range: 0..15 \n", value);
    return 0;
}

int IntelHex::hexToNibble(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    std::printf("ERROR: not a hexa digit: %c\n", c);
    return 0;
}

int IntelHex::getLineBytes(const char* line, Record& record)
{
    const size_t length = line == nullptr ? 0 : std::strlen(line);
    const size_t count = length / 2;
    if (length <= 10 || line[0] != ':' || length % 2 == 0 || count > kRecordBytes)
    {
        std::printf("getLineBytes() error!!!\n");
        return -1;
    }
    for (size_t i = 0; i < count; ++i)
        record.bytes[i] = static_cast<uint8_t>(hexToNibble(line[1 + 2 * i]) * 16 +
                                               hexToNibble(line[2 + 2 * i]));
    record.count = static_cast<uint8_t>(count);
    return static_cast<int>(count);
}

uint8_t IntelHex::recordCheckSum(const Record& record)
{
    unsigned int sum = 0;
    for (int i = 0; i < record.count; ++i)
        sum += record.bytes[i];
    return static_cast<uint8_t>(sum & 0xFF);
}

uint32_t IntelHex::recordAddress(const Record& record)
{
    return record.bytes[1] * 256u + record.bytes[2];
}

int IntelHex::parseLine(const char* line, Record& record)
{
    if (line == nullptr)
        return -1;
    if (getLineBytes(line, record) < 0)
    {
        std::printf("NOTE: hexfile line neglected (length): %s\n", line);
        return -1;
    }
    const bool sound = recordCheckSum(record) == 0;
    switch (record.bytes[3])
    {
    case 0x00:
        if (!sound)
        {
            std::printf("NOTE: hexfile line neglected (checksum): %s\n", line);
            return -3;
        }
        record.address = recordAddress(record) + m_base;
        return 0;
    case 0x02:
        if (!sound)
            std::printf("NOTE: hexfile line neglected (type2)(checksum): %s\n", line);
        else
            m_base = 0x10000;
        return -3;
    default:
        std::printf("NOTE: hexfile line neglected (type=%02x): %s\n", record.bytes[3], line);
        return -2;
    }
}

void IntelHex::fillPage(const Record& record, Page& page) const
{
    const uint16_t size = page.pageSize > kMaxPageSize ? kMaxPageSize : page.pageSize;
    if (size == 0)
        return;
    page.baseAddress = size * (record.address / size);
    unsigned int offset = record.address % size;
    for (int i = 4; i + 1 < record.count && offset < size; ++i, ++offset)
        page.data[offset] = record.bytes[i];
    page.filled = true;
}

void IntelHex::resetPage(Page& page)
{
    std::memset(page.data, 0xFF, page.pageSize > kMaxPageSize ? kMaxPageSize : page.pageSize);
    page.filled = false;
    m_base = 0;
}

int IntelHex::dumpPage(const Page& page)
{
    const int rows = (page.pageSize > kMaxPageSize ? kMaxPageSize : page.pageSize) / 16;
    for (int row = 0; row < rows; ++row)
    {
        const uint32_t address = page.baseAddress + static_cast<uint32_t>(row) * 16;
        unsigned int sum = 0x10 + ((address >> 8) & 0xFF) + (address & 0xFF);
        std::printf("-%08X-", address);
        for (int i = 0; i < 16; ++i)
        {
            std::printf("%02X", page.data[row * 16 + i]);
            sum += page.data[row * 16 + i];
        }
        std::printf("-%02X\r\n", (0x100 - (sum & 0xFF)) & 0xFF);
    }
    return rows;
}
