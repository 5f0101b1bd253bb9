#include "parsers/FirmwareData.h"

#include "common/Logger.h"

#include <algorithm>
#include <cstring>

FirmwareData::FirmwareData(int deviceType)
    : m_deviceType(deviceType), m_pageSize(deviceType == 2 ? 128 : 256),
      m_formatKind(FORMAT_UNKNOWN)
{
}

wxString FirmwareData::getFormatName() const
{
    switch (m_formatKind)
    {
    case FORMAT_INTEL_HEX:
        return "Intel HEX";
    case FORMAT_CRYPTO_CHEX:
        return "Crypto CHEX";
    default:
        return "Unknown";
    }
}

void FirmwareData::setPageData(unsigned int page, unsigned int offset, const unsigned char* data,
                               unsigned int length)
{
    auto found = m_pages.find(page);
    if (found == m_pages.end())
    {
        found = m_pages.emplace(page, std::vector<unsigned char>(m_pageSize, 0xFF)).first;
        m_pageOrder.push_back(page);
        m_pageSet.insert(page);
    }
    unsigned int usable = length;
    if (offset + length > m_pageSize)
    {
        Logger::logMessage(0,
                           "FirmwareData::setPageData() Warning: using len= %i Out of Bounds "
                           "(%i < %i + %i)!",
                           static_cast<int>(offset >= m_pageSize ? 0 : m_pageSize - offset),
                           static_cast<int>(m_pageSize), static_cast<int>(offset),
                           static_cast<int>(length));
        usable = offset >= m_pageSize ? 0 : m_pageSize - offset;
    }
    if (usable > 0)
        std::memcpy(found->second.data() + offset, data, usable);
}

const std::vector<unsigned char>* FirmwareData::getPage(unsigned int page) const
{
    const auto found = m_pages.find(page);
    return found == m_pages.end() ? nullptr : &found->second;
}

void FirmwareData::setPageCheckSum(unsigned int page, uint32_t checkSum)
{
    m_checkSums[page] = checkSum;
}

uint32_t FirmwareData::getPageCheckSum(unsigned int page) const
{
    if (m_formatKind == FORMAT_CRYPTO_CHEX)
    {
        const auto found = m_checkSums.find(page);
        return found == m_checkSums.end() ? 0 : found->second;
    }
    uint16_t seed = 0;
    if (m_deviceType == 1)
        seed = static_cast<uint16_t>((static_cast<uint32_t>(m_pageSize) * page) / 2);
    else if (m_deviceType == 3)
        seed = static_cast<uint16_t>(page);
    else
        Logger::logMessage(0, "FirmwareData::getPageCheckSum() INVALID DEVICE");

    // A page never written reads as erased flash.
    const std::vector<unsigned char> erased(m_pageSize, 0xFF);
    const std::vector<unsigned char>* bytes = getPage(page);
    if (bytes == nullptr)
        bytes = &erased;
    uint16_t sum = seed;
    uint16_t xorValue = seed;
    for (size_t i = 0; i + 1 < bytes->size(); i += 2)
    {
        const uint16_t word = static_cast<uint16_t>((*bytes)[i] | ((*bytes)[i + 1] << 8));
        sum = static_cast<uint16_t>(sum + word);
        xorValue = static_cast<uint16_t>(xorValue ^ word);
    }
    return (static_cast<uint32_t>(sum) << 16) | xorValue;
}
