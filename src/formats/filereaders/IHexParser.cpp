#include "formats/filereaders/IHexParser.h"

#include "foundation/common/LoggedLine.h"
#include "foundation/common/Logger.h"
#include "foundation/common/Math.h"
#include "formats/filereaders/FirmwareData.h"

#include <cstring>
#include <iterator>

namespace
{
int hexValue(wxUniChar c)
{
    if (c >= '0' && c <= '9')
        return static_cast<int>(c - '0');
    if (c >= 'A' && c <= 'F')
        return static_cast<int>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f')
        return static_cast<int>(c - 'a' + 10);
    return -1;
}
} // namespace

IHexParser::IHexParser(int deviceType)
    : m_pageSize(0), m_extendedBaseAddress(0), m_firmwareData(new FirmwareData(deviceType)),
      m_byteCount(0), m_errorCount(0), m_firstErrorLine(0)
{
    m_pageSize = m_firmwareData->getPageSize();
    std::memset(m_record, 0, sizeof m_record);
}

IHexParser::~IHexParser() = default;

unsigned int IHexParser::recordCheckSum() const
{
    unsigned int sum = 0;
    for (uint32_t i = 0; i < m_byteCount; ++i)
        sum += m_record[i];
    return sum & 0xFF;
}

wxString IHexParser::describeErrors() const
{
    if (m_errorCount == 0)
        return wxString();
    wxString text = wxString::Format("line %u (%s)", m_firstErrorLine, m_firstErrorReason);
    if (m_errorCount == 2)
        text += ", and 1 more bad line";
    else if (m_errorCount > 2)
        text += wxString::Format(", and %u more bad lines", m_errorCount - 1);
    return text;
}

void IHexParser::logRefused(const wxString& reason)
{
    noteRefused(static_cast<unsigned int>(m_lineIndex + 1), reason);
    Logger::logMessage(0, "%s", "IHexParser() hexfile line neglected (" + reason +
                                    "): " + LoggedLine::of(m_lineIndex + 1, m_currentLine));
}

void IHexParser::noteRefused(unsigned int line, const wxString& reason)
{
    // The address check comes after the reading: its lines may lie before the first bad one.
    if (m_errorCount++ == 0 || line < m_firstErrorLine)
    {
        m_firstErrorLine = line;
        m_firstErrorReason = reason;
    }
}

bool IHexParser::acceptSpan()
{
    const uint64_t start = static_cast<uint64_t>(m_extendedBaseAddress) + recordAddress();
    const uint64_t end = start + recordLength();
    // Readers disagree whether such a record wraps to its segment's start or goes on past it.
    if (recordAddress() + recordLength() > 0x10000u)
    {
        logRefused(wxString::Format("address 0x%08llX: the record runs past the end of its 64 KiB segment",
                                    static_cast<unsigned long long>(start)));
        return false;
    }
    if (start == end)
        return true;
    auto next = m_spans.lower_bound(start);
    const Span* other = nullptr;
    if (next != m_spans.end() && next->first < end)
        other = &next->second;
    else if (next != m_spans.begin() && std::prev(next)->second.end > start)
        other = &std::prev(next)->second;
    if (other)
    {
        logRefused(wxString::Format("address 0x%08llX: over bytes line %u gave already",
                                    static_cast<unsigned long long>(start), other->line));
        return false;
    }
    m_spans.emplace(start, Span{end, static_cast<unsigned int>(m_lineIndex + 1)});
    return true;
}

bool IHexParser::checkAddresses()
{
    bool good = true;
    for (const auto& span : m_spans)
    {
        const uint64_t start = span.first;
        const uint64_t lastPage = (span.second.end - 1) / m_pageSize;
        for (uint64_t page = start / m_pageSize; page <= lastPage; ++page)
        {
            const int number = page > 0x7FFFFFFF ? -1 : static_cast<int>(page);
            const bool open = m_firmwareData->getFirstPage() == -1 && m_firmwareData->getLastPage() == -1;
            const bool inRange = open || (number >= m_firmwareData->getFirstPage() && number >= 0 &&
                                          number <= m_firmwareData->getLastPage());
            if (inRange && number >= 0 &&
                m_firmwareData->getBootAddress(static_cast<unsigned int>(number)) <= FirmwareData::kMaxBootAddress)
                continue;
            const wxString reason = wxString::Format(
                "address 0x%08llX: outside the flash the boot loader writes", static_cast<unsigned long long>(start));
            noteRefused(span.second.line, reason);
            Logger::logMessage(0, "%s", wxString::Format("IHexParser() hexfile line %u refused (", span.second.line) +
                                            reason + ")");
            good = false;
            break;
        }
    }
    return good;
}

int IHexParser::parseFile(const wxString& path, bool parseLines)
{
    m_recordsSeen = false;
    m_endSeen = false;
    const int result = ParserBase::parseFile(path, parseLines);
    // Every writer of an Intel HEX image ends it with its end-of-file record; bytes of the
    // image that a cut took away would be missing unseen, and the flash would hold half a
    // firmware. Crypto CHEX images are taken as their server writes them, end record or not.
    if (result == 0 && parseLines && m_recordsSeen && !m_endSeen &&
        m_firmwareData->getFormatKind() != FirmwareData::FORMAT_CRYPTO_CHEX)
    {
        const wxString reason = "the file ends here without its end-of-file record: it looks cut off";
        noteRefused(m_lineCount, reason);
        Logger::logMessage(0, "%s", wxString::Format("IHexParser() hexfile line %u refused (", m_lineCount) + reason + ")");
    }
    return result;
}

void IHexParser::parseLine()
{
    const wxString line = m_currentLine.Clone().Trim(false);
    if (!line.empty() && line[0] != '#' && line[0] != '\n' && line[0] != '\r')
        m_recordsSeen = true;
    if (line.length() < 2 || line[0] == '#' || line[0] == '\n' || line[0] == '\r')
        return;
    if (line[0] == ':')
        m_firmwareData->setFormatKind(FirmwareData::FORMAT_INTEL_HEX);
    else if (line.StartsWith("C:"))
        m_firmwareData->setFormatKind(FirmwareData::FORMAT_CRYPTO_CHEX);
    else
    {
        // Most likely a record whose colon was lost: its bytes would be missing unseen.
        logRefused("not a record");
        return;
    }

    // Fields between colons; the first (empty or "C") is the prefix.
    wxArrayString fields;
    size_t start = 0;
    for (;;)
    {
        const size_t colon = line.find(':', start);
        fields.push_back(line.substr(start, colon == wxString::npos ? wxString::npos
                                                                    : colon - start));
        if (colon == wxString::npos)
            break;
        start = colon + 1;
    }
    // Line ends and trailing blanks are not part of a record.
    if (readRecord(fields.size() > 1 ? fields[1].Clone().Trim(true) : wxString()))
        placeRecord(fields);
}

bool IHexParser::readRecord(const wxString& recordText)
{
    if (recordText.length() < 10)
    {
        logRefused("truncated");
        return false;
    }
    if (recordText.length() / 2 > RECORD_BUFFER_SIZE)
    {
        logRefused("length");
        return false;
    }

    m_byteCount = static_cast<uint32_t>(recordText.length() / 2);
    for (uint32_t i = 0; i < m_byteCount; ++i)
    {
        const int high = hexValue(recordText[2 * i]);
        const int low = hexValue(recordText[2 * i + 1]);
        if (high < 0 || low < 0)
        {
            logRefused(wxString::Format("not a hexa digit: %c",
                                        high < 0 ? recordText[2 * i] : recordText[2 * i + 1]));
            return false;
        }
        m_record[i] = static_cast<unsigned char>(high * 16 + low);
    }
    // The length byte decides how many data bytes there are; the line must hold them all.
    if (m_byteCount < recordLength() + 5)
    {
        logRefused("truncated");
        return false;
    }
    if (recordCheckSum() != 0)
    {
        logRefused("checksum error");
        return false;
    }
    return true;
}

void IHexParser::placeRecord(const wxArrayString& fields)
{
    switch (recordType())
    {
    case 0x00:
    {
        if (!acceptSpan())
            return;
        unsigned int page = 0;
        fillFirmwareData(page);
        if (m_firmwareData->getFormatKind() == FirmwareData::FORMAT_CRYPTO_CHEX &&
            fields.size() > 2)
        {
            const wxString checkText = fields[2].Clone().Trim(true);
            if (checkText.length() == 8)
                m_firmwareData->setPageCheckSum(page, Math::hexToInt(checkText));
        }
        break;
    }
    case 0x02:
    case 0x04:
    {
        if (recordLength() != 2)
        {
            logRefused("length");
            return;
        }
        // Type 02 gives a paragraph number (times 16), type 04 the upper 16 address bits.
        const unsigned int shift = recordType() == 0x02 ? 4 : 16;
        m_extendedBaseAddress = static_cast<uint32_t>((m_record[4] * 256u + m_record[5]) << shift);
        break;
    }
    case 0x01:
        m_endSeen = true;
        [[fallthrough]];
    case 0x03:
    case 0x05:
        // End of file and start addresses place no bytes.
        Logger::logMessage(0, "%s", wxString::Format("IHexParser() hexfile line neglected (type=%02x): ", recordType()) +
                                        LoggedLine::of(m_lineIndex + 1, m_currentLine));
        break;
    default:
        logRefused(wxString::Format("type=%02x", recordType()));
        break;
    }
}

bool IHexParser::fillFirmwareData(unsigned int& page)
{
    const uint32_t address = m_extendedBaseAddress + recordAddress();
    page = address / m_pageSize;
    const unsigned int offset = address % m_pageSize;
    const unsigned int length = recordLength();
    const unsigned char* data = m_record + 4;

    if (offset + length > m_pageSize)
    {
        Logger::logMessage(0,
                           "IHexParser::fillFirmwareData() offset out of bounds: page: %u, "
                           "offset%u, len: %u",
                           page, offset, length);
        Logger::logMessage(0, "IHexParser::fillFirmwareData() address: %04X", address);
        const unsigned int nextOffset = 0;
        const unsigned int nextLength = offset + length - m_pageSize;
        m_firmwareData->setPageData(page + 1, nextOffset, data + (m_pageSize - offset),
                                    nextLength);
        Logger::logMessage(0,
                           "IHexParser::fillFirmwareData() nextPageOffset: %i, "
                           "nextPageDataLength: %i",
                           static_cast<int>(nextOffset), static_cast<int>(nextLength));
    }
    m_firmwareData->setPageData(page, offset, data, length);
    return true;
}
