#pragma once

#include <wx/string.h>

#include <cstdint>
#include <map>
#include <set>
#include <vector>

// A firmware image split into pages of the device's page size. Pages appear on their first
// write, filled with 0xFF, and are remembered in the order of that first write.
class FirmwareData
{
public:
    enum FormatKind
    {
        FORMAT_UNKNOWN = 0,
        FORMAT_INTEL_HEX = 1,
        FORMAT_CRYPTO_CHEX = 2
    };

    // 256-byte pages for device type 1 (K5), 128 for 2 (Orbel), 256 for any other.
    explicit FirmwareData(int deviceType);

    int getDeviceType() const { return m_deviceType; }
    uint16_t getPageSize() const { return m_pageSize; }

    void setFormatKind(int kind) { m_formatKind = kind; }
    int getFormatKind() const { return m_formatKind; }
    // "Intel HEX", "Crypto CHEX" or "Unknown".
    wxString getFormatName() const;

    // Copies what fits of the bytes into the page from the offset.
    void setPageData(unsigned int page, unsigned int offset, const unsigned char* data,
                     unsigned int length);

    bool hasPage(unsigned int page) const { return m_pages.count(page) != 0; }
    // Null when the page was never written.
    const std::vector<unsigned char>* getPage(unsigned int page) const;
    const std::vector<unsigned int>& getPageNumbers() const { return m_pageOrder; }
    const std::set<unsigned int>& getPageSet() const { return m_pageSet; }

    void setPageCheckSum(unsigned int page, uint32_t checkSum);
    // A Crypto CHEX image answers with the checksum its file carried (0 when none); any other
    // image computes sum * 65536 + xor over the page's little-endian 16-bit words.
    uint32_t getPageCheckSum(unsigned int page) const;

private:
    int m_deviceType;
    uint16_t m_pageSize;
    int m_formatKind;
    std::map<unsigned int, std::vector<unsigned char>> m_pages;
    std::vector<unsigned int> m_pageOrder;
    std::set<unsigned int> m_pageSet;
    std::map<unsigned int, uint32_t> m_checkSums;
};
