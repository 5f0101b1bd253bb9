#pragma once

#include "foundation/common/DeviceKind.h"

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

class ConfigBase;

// A firmware image split into pages of the device's page size. Pages appear on their first
// write, filled with 0xFF, and are remembered in the order of that first write; that order
// is the order of upload, verification, dumps and patching. The three upload settings (page
// order, allowed page range, erase preamble) steer the uploader.
class FirmwareData
{
public:
    enum FormatKind
    {
        FORMAT_UNKNOWN = 0,
        FORMAT_INTEL_HEX = 1,
        FORMAT_CRYPTO_CHEX = 2
    };

    // The K5's boot loader pages. Page 512 would be word address 65536, which the 16-bit
    // address command cannot carry: it would land on page 0.
    static constexpr int kBootLoaderFirstPage = 504;
    static constexpr int kBootLoaderLastPage = 511;
    // The page whose last two bytes hold the boot loader's marker word.
    static constexpr unsigned int kMarkerPage = 503;

    // 256-byte pages for device type 1 (K5), 128 for 2 (Orbel), 256 for any other.
    explicit FirmwareData(int deviceType);
    virtual ~FirmwareData();

    int getDeviceType() const { return m_deviceType; }
    uint16_t getPageSize() const { return m_pageSize; }

    // The file type.
    void setFormatKind(int kind) { m_formatKind = kind; }
    int getFormatKind() const { return m_formatKind; }
    // The address the boot loader's page commands take: the page number itself for a K5
    // Crypto CHEX image, else the word address (page x page size) / 2. Addresses above
    // kMaxBootAddress do not fit the 16-bit command.
    uint64_t getBootAddress(unsigned int page) const
    {
        if (getDeviceType() == kDeviceK5 && getFormatKind() == FORMAT_CRYPTO_CHEX)
            return page;
        return (static_cast<uint64_t>(page) * getPageSize()) / 2;
    }
    static constexpr uint64_t kMaxBootAddress = 0xFFFF;
    // The lowest page of the allowed range whose boot address does not fit, or -1 when all fit;
    // an uploader asks before it sends anything, so that no upload stops halfway at such a page.
    int firstPageBeyondBootReach() const;
    // "Intel HEX", "Crypto CHEX" or "Unknown".
    wxString getTypeName() const;

    // Copies what fits of the bytes into the page from the offset.
    void setPageData(unsigned int page, unsigned int offset, const unsigned char* data,
                     unsigned int length);
    // The page's bytes (page-size of them) and found set, or null and found cleared.
    const unsigned char* getPageData(unsigned int page, bool& found) const;

    bool hasPage(unsigned int page) const { return m_pages.count(page) != 0; }
    // Null when the page was never written.
    const std::vector<unsigned char>* getPage(unsigned int page) const;
    const std::vector<unsigned int>& getPageNumbers() const { return m_pageOrder; }
    const std::set<unsigned int>& getPageSet() const { return m_pageSet; }
    size_t getPageCount() const { return m_pageOrder.size(); }
    // The page number at a position of the page list; the position must be below the count.
    unsigned int getPageNumberAt(size_t index) const { return m_pageOrder.at(index); }

    void setPageCheckSum(unsigned int page, uint32_t checkSum);
    // A Crypto CHEX image answers with the checksum its file carried (0 when none, without
    // recording one); any other image computes sum * 65536 + xor over the page's
    // little-endian 16-bit words.
    uint32_t getPageCheckSum(unsigned int page) const;
    // For the Orbel display only the sum (upper 16 bits) counts.
    bool checkPageCheckSum(unsigned int page, uint32_t value) const;

    // Leaves the range error text when the page is outside the range.
    bool isPageInRange(int page);
    void setPageRange(int firstPage, int lastPage);
    int getFirstPage() const { return m_firstPage; }
    int getLastPage() const { return m_lastPage; }
    void setAscending(bool ascending) { m_ascending = ascending; }
    bool isAscending() const { return m_ascending; }
    void setErasePreamble(bool erase) { m_erasePreamble = erase; }
    bool hasErasePreamble() const { return m_erasePreamble; }
    const wxString& getErrorText() const { return m_errorText; }
    void setErrorText(const wxString& text) { m_errorText = text; }

    // Each page of the patch replaces (or adds) the page whole, with its checksum for a
    // Crypto CHEX image.
    void addPatch(const FirmwareData& patch);
    // Every page to the program log, 16 bytes a line.
    void logPages() const;
    // Every page as Intel HEX data records into a new private temporary file (type 04
    // records above 64 KB); the file's path, empty when it could not be written.
    wxString writeVerificationFile() const;
    // Writes the marker word into the last two bytes of page 503 when the image has it.
    void setK5MarkerWord();

    // The boot loader's marker word: "/devices/markerWord" of the settings (four hex
    // digits), the built-in value when missing or malformed or without settings.
    static uint16_t readMarkerWord(const ConfigBase* settings);

private:
    uint16_t m_pageSize;
    int m_formatKind;
    bool m_erasePreamble;
    std::map<unsigned int, std::vector<unsigned char>> m_pages;
    std::vector<unsigned int> m_pageOrder;
    std::set<unsigned int> m_pageSet;
    std::map<unsigned int, uint32_t> m_checkSums;
    int m_deviceType;
    bool m_ascending;
    int m_firstPage;
    int m_lastPage;
    wxString m_errorText;
};
