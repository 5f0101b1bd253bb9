#include "formats/filereaders/FirmwareData.h"

#include "foundation/common/Logger.h"
#include "foundation/common/Math.h"
#include "foundation/config/ConfigBase.h"
#include "foundation/config/ConfigFile.h"

#include <wx/filename.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

namespace
{
const char* const kMarkerWordKey = "/devices/markerWord";
// Ours, for boot loaders built without a value of their own.
const uint16_t kBuiltInMarkerWord = 0x4B35;

void appendHexByte(std::string& out, unsigned int value)
{
    static const char digits[] = "0123456789ABCDEF";
    out.push_back(digits[(value >> 4) & 0x0F]);
    out.push_back(digits[value & 0x0F]);
}

// One record: length, 16-bit address, type, data, two's-complement checksum, CR LF.
void appendRecord(std::string& out, uint16_t address, unsigned int type, const unsigned char* data,
                  unsigned int length)
{
    unsigned int sum = length + (address >> 8) + (address & 0xFF) + type;
    out.push_back(':');
    appendHexByte(out, length);
    appendHexByte(out, address >> 8);
    appendHexByte(out, address & 0xFF);
    appendHexByte(out, type);
    for (unsigned int i = 0; i < length; ++i)
    {
        appendHexByte(out, data[i]);
        sum += data[i];
    }
    appendHexByte(out, (0x100 - (sum & 0xFF)) & 0xFF);
    out += "\r\n";
}

bool writeAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size())
    {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}
} // namespace

FirmwareData::FirmwareData(int deviceType)
    : m_pageSize(deviceType == 2 ? 128 : 256),
      m_formatKind(FORMAT_UNKNOWN),
      m_erasePreamble(true),
      m_deviceType(deviceType),
      m_ascending(true),
      m_firstPage(deviceType == 1 ? 0 : -1),
      m_lastPage(deviceType == 1 ? 503 : -1)
{
}

FirmwareData::~FirmwareData() = default;

wxString FirmwareData::getTypeName() const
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

const unsigned char* FirmwareData::getPageData(unsigned int page, bool& found) const
{
    const std::vector<unsigned char>* bytes = getPage(page);
    found = bytes != nullptr;
    return bytes ? bytes->data() : nullptr;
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
        // Reading records nothing: a missing checksum stays missing.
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

bool FirmwareData::checkPageCheckSum(unsigned int page, uint32_t value) const
{
    const uint32_t own = getPageCheckSum(page);
    if (m_deviceType == 2)
        return (own >> 16) == (value >> 16);
    return own == value;
}

bool FirmwareData::isPageInRange(int page)
{
    if ((m_firstPage == -1 && m_lastPage == -1) || (m_firstPage <= page && page <= m_lastPage))
        return true;
    m_errorText = wxString::Format("Page out of bounds error(%i,%i), idx:%i", m_firstPage, m_lastPage, page);
    return false;
}

int FirmwareData::firstPageBeyondBootReach() const
{
    const bool open = m_firstPage == -1 && m_lastPage == -1;
    for (unsigned int page : m_pageSet)
    {
        const long long number = page;
        const bool inRange = open || (m_firstPage <= number && number <= m_lastPage);
        if (inRange && getBootAddress(page) > kMaxBootAddress)
            return static_cast<int>(page);
    }
    return -1;
}

void FirmwareData::setPageRange(int firstPage, int lastPage)
{
    m_firstPage = firstPage;
    m_lastPage = lastPage;
}

void FirmwareData::addPatch(const FirmwareData& patch)
{
    for (unsigned int page : patch.getPageNumbers())
    {
        Logger::logMessage(0, "FirmwareData::addPatch(): patch page No: %d", static_cast<int>(page));
        const std::vector<unsigned char>* bytes = patch.getPage(page);
        if (bytes == nullptr)
            continue;
        setPageData(page, 0, bytes->data(), static_cast<unsigned int>(bytes->size()));
        if (m_formatKind == FORMAT_CRYPTO_CHEX)
            setPageCheckSum(page, patch.getPageCheckSum(page));
    }
}

void FirmwareData::logPages() const
{
    for (unsigned int page : m_pageOrder)
    {
        const std::vector<unsigned char>* bytes = getPage(page);
        if (bytes == nullptr)
            continue;
        for (size_t offset = 0; offset + 16 <= bytes->size(); offset += 16)
        {
            wxString line = wxString::Format("%i 0x%04X ", static_cast<int>(page),
                                             static_cast<unsigned int>(page * m_pageSize + offset));
            for (size_t i = 0; i < 16; ++i)
                line += wxString::Format("%02X ", static_cast<unsigned int>((*bytes)[offset + i]));
            Logger::logMessage(0, line);
        }
    }
}

wxString FirmwareData::writeVerificationFile() const
{
    std::string text;
    uint32_t upper = 0;
    for (unsigned int page : m_pageOrder)
    {
        const std::vector<unsigned char>* bytes = getPage(page);
        if (bytes == nullptr)
        {
            Logger::logMessage(0, "FirmwareData::writeVerificationFile() pageIdx invalid%d", static_cast<int>(page));
            break;
        }
        for (size_t offset = 0; offset + 16 <= bytes->size(); offset += 16)
        {
            const uint32_t address = static_cast<uint32_t>(page) * m_pageSize + static_cast<uint32_t>(offset);
            // Without the upper address bits the records above 64 KB would repeat the low ones.
            if ((address >> 16) != upper)
            {
                upper = address >> 16;
                const unsigned char base[2] = {static_cast<unsigned char>(upper >> 8),
                                               static_cast<unsigned char>(upper & 0xFF)};
                appendRecord(text, 0, 0x04, base, 2);
            }
            appendRecord(text, static_cast<uint16_t>(address & 0xFFFF), 0x00, bytes->data() + offset, 16);
        }
    }

    // A private file of its own: a fixed name in the shared temporary folder could be
    // planted by another user.
    const wxString dir = wxFileName::GetTempDir();
    std::string path = (dir + wxFileName::GetPathSeparator() + "verification-XXXXXX.phex").ToStdString();
    std::vector<char> name(path.begin(), path.end());
    name.push_back('\0');
    const int fd = ::mkstemps(name.data(), 5);
    if (fd < 0)
    {
        Logger::logMessage(0, "FirmwareData::writeVerificationFile() cannot create a file in %s: %s", dir,
                           std::strerror(errno));
        return wxString();
    }
    const bool written = writeAll(fd, text);
    const bool closed = ::close(fd) == 0;
    if (!written || !closed)
    {
        Logger::logMessage(0, "FirmwareData::writeVerificationFile() cannot write %s", name.data());
        ::unlink(name.data());
        return wxString();
    }
    Logger::logMessage(0, "FirmwareData::writeVerificationFile() written to %s", name.data());
    return wxString::FromUTF8(name.data());
}

void FirmwareData::setK5MarkerWord()
{
    const auto found = m_pages.find(kMarkerPage);
    if (found == m_pages.end() || found->second.size() < 2)
        return;
    Logger::logMessage(0, "FirmwareData::setK5MarkerWord() at page 503 !!!");
    const uint16_t marker = readMarkerWord(getConfigFile(SETTINGS_PROGRAM));
    std::vector<unsigned char>& bytes = found->second;
    // The boot loader reads the word most significant byte first.
    bytes[bytes.size() - 2] = static_cast<unsigned char>(marker >> 8);
    bytes[bytes.size() - 1] = static_cast<unsigned char>(marker & 0xFF);
}

uint16_t FirmwareData::readMarkerWord(const ConfigBase* settings)
{
    wxString value;
    if (settings && settings->read(kMarkerWordKey, value) && value.length() == 4)
    {
        unsigned int word = 0;
        bool good = true;
        for (const wxUniChar c : value)
        {
            const unsigned char digit = Math::hexDigitValue(c);
            good = good && digit != 255;
            word = word * 16 + (digit == 255 ? 0u : digit);
        }
        if (good)
            return static_cast<uint16_t>(word);
    }
    // The value stays out of the log: the boot loader trusts it.
    Logger::logMessage(0, "FirmwareData::readMarkerWord() %s is missing or not four hex digits: using the built-in value",
                       kMarkerWordKey);
    return kBuiltInMarkerWord;
}
