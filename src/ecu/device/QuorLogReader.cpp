#include "ecu/device/QuorLogReader.h"

#include "foundation/common/Logger.h"
#include "foundation/common/UnicodeHelper.h"
#include "foundation/config/RawLogHelper.h"
#include "ecu/eculink/VORUPacketFramer.h"
#include "ecu/eculink/Voru.h"
#include "foundation/platform/FileDataRegions.h"

#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace
{

void addHeaderLine(wxStringToStringHashMap& header, const uint8_t* line, size_t length)
{
    // Trailing zero bytes are the writers' filler, not text.
    while (length > 0 && line[length - 1] == 0)
        --length;
    if (length == 0 || line[0] == '#')
        return;
    const uint8_t* equals = std::find(line, line + length, static_cast<uint8_t>('='));
    if (equals == line + length)
        return;
    const uint8_t* valueBegin = equals + 1;
    const uint8_t* valueEnd = line + length;
    while (valueEnd > valueBegin && valueEnd[-1] == '=')
        --valueEnd;
    if (valueEnd == valueBegin)
        return;
    header[UnicodeHelper::fromLatin1(line, static_cast<size_t>(equals - line))] =
        UnicodeHelper::fromLatin1(valueBegin, static_cast<size_t>(valueEnd - valueBegin));
}
}

QuorLogReader::QuorLogReader() = default;

QuorLogReader::~QuorLogReader()
{
    if (m_file.IsOpened())
        m_file.Close();
}

void QuorLogReader::resetReadingState()
{
    m_headerParsed = false;
    m_blockSize = 0;
    m_recordLength = 0;
    m_gpsDataLength = 0;
    m_gpsOffset = 0;
    m_blockPos = 0;
    m_gpsPending = false;
    m_blockIdx = 0;
    m_seekPending = false;
    m_version = 1;
    m_recordOffset = -1;
    m_dataRuns.clear();
    m_holdBlock = false;
    m_stopped = false;
}

bool QuorLogReader::open(const wxString& fileName)
{
    resetReadingState();
    m_fileName = fileName;
    return true;
}

wxStringToStringHashMap QuorLogReader::parseHeaderBytes(const uint8_t* bytes, size_t count)
{
    wxStringToStringHashMap header;
    size_t start = 0;
    for (size_t i = 0; i <= count; ++i)
    {
        if (i == count || bytes[i] == '\n')
        {
            addHeaderLine(header, bytes + start, i - start);
            start = i + 1;
        }
    }
    return header;
}

wxStringToStringHashMap QuorLogReader::readHeaderBlock(wxFFile& file)
{
    uint8_t bytes[kHeaderSize];
    if (!file.IsOpened() || file.Read(bytes, sizeof(bytes)) != sizeof(bytes))
        return wxStringToStringHashMap();
    return parseHeaderBytes(bytes, sizeof(bytes));
}

wxString QuorLogReader::describeRefusal(int result)
{
    switch (result)
    {
    case NO_FILE_OR_HEADER:
        return "The file cannot be read or has no log header.";
    case NO_BLOCK_SIZE:
        return "Its header names no BlockSize.";
    case BLOCK_SIZE_TOO_SMALL:
        return "The BlockSize of its header is smaller than a record.";
    case BLOCK_SIZE_TOO_LARGE:
        return wxString::Format("The BlockSize of its header is larger than %d bytes: no recorder writes such blocks.",
                                kMaxBlockSize);
    case NO_DATA_LENGTH:
        return "Its header names no DataLength for its fixed-size records.";
    case DATA_LENGTH_TOO_SMALL:
    case DATA_LENGTH_TOO_BIG:
    case NO_ROOM_FOR_RECORD:
    case RECORD_SHORTER_THAN_GPS:
    case GPS_LENGTH_NEGATIVE:
        return "The BlockSize, DataLength and GPSDataLength of its header make no record layout.";
    default:
        return result < 0 ? wxString::Format("Its header cannot be read (%d).", result) : wxString();
    }
}

wxString QuorLogReader::describePartialEnd() const
{
    if (m_blockSize <= 0 || m_fileLength <= kHeaderSize)
        return wxString();
    const int64_t tail = (m_fileLength - kHeaderSize) % m_blockSize;
    if (tail == 0)
        return wxString();
    return wxString::Format("It ends at byte %lld, inside block %lld: the last %lld bytes, less than a block of %d, "
                            "were not read.",
                            static_cast<long long>(m_fileLength), static_cast<long long>(wholeBlocks() + 1),
                            static_cast<long long>(tail), m_blockSize);
}

wxString QuorLogReader::describeCutHeader(const wxString& fileName)
{
    const wxULongLong size = wxFileName::FileExists(fileName) ? wxFileName::GetSize(fileName) : wxInvalidSize;
    if (size == wxInvalidSize || size.GetValue() == 0 || size.GetValue() >= static_cast<wxULongLong_t>(kHeaderSize))
        return wxString();
    return wxString::Format("It ends at byte %llu, inside its header of %d bytes: it looks cut off.",
                            static_cast<unsigned long long>(size.GetValue()), kHeaderSize);
}

int QuorLogReader::toNumber(const wxString& value)
{
    size_t at = 0;
    while (at < value.length() && (value[at] == ' ' || value[at] == '\t'))
        ++at;
    bool negative = false;
    if (at < value.length() && (value[at] == '-' || value[at] == '+'))
        negative = value[at++] == '-';
    long long number = 0;
    for (; at < value.length() && value[at] >= '0' && value[at] <= '9'; ++at)
    {
        number = number * 10 + (value[at].GetValue() - '0');
        // Held, so that an absurd value is refused by the range checks, not wrapped into them.
        if (number > INT_MAX)
            number = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        return number > INT_MAX ? INT_MIN : static_cast<int>(-number);
    return number > INT_MAX ? INT_MAX : static_cast<int>(number);
}

wxString QuorLogReader::getHeaderValue(const wxString& key) const
{
    const auto it = m_header.find(key);
    return it == m_header.end() ? wxString() : it->second;
}

int QuorLogReader::ParseHeader()
{
    m_header.clear();
    resetReadingState();
    if (m_file.IsOpened())
        m_file.Close();
    bool opened = false;
    {
        // Our own line below says which log it was.
        wxLogNull quiet;
        opened = m_file.Open(m_fileName, "rb");
    }
    if (!opened)
    {
        Logger::logMessage(0, L"QuorLogReader::ParseHeader() in line:%d cannot open %s", __LINE__, m_fileName);
        return NO_FILE_OR_HEADER;
    }
    m_fileLength = m_file.Length();
    m_header = readHeaderBlock(m_file);
    m_filePos = kHeaderSize;
    if (m_header.empty())
    {
        Logger::logMessage(0, L"QuorLogReader::ParseHeader() in line:%d no header entries in %s", __LINE__,
                           m_fileName);
        return NO_FILE_OR_HEADER;
    }
    const auto refuse = [this](int code, const wxString& why) {
        Logger::logMessage(0, L"QuorLogReader::ParseHeader() in line:%d %s refused (%d): %s", __LINE__, m_fileName,
                           code, why);
        return code;
    };
    const wxString blockSize = getHeaderValue(RawLogHelper::kBlockSize);
    if (m_header.find(RawLogHelper::kBlockSize) == m_header.end())
        return refuse(NO_BLOCK_SIZE, "no BlockSize");
    m_blockSize = toNumber(blockSize);
    if (m_blockSize < 1)
        return refuse(BLOCK_SIZE_TOO_SMALL, "BlockSize=" + blockSize);
    if (m_blockSize > kMaxBlockSize)
        return refuse(BLOCK_SIZE_TOO_LARGE, "BlockSize=" + blockSize);

    const int logVersion = toNumber(getHeaderValue(RawLogHelper::kLogVersion));
    m_version = logVersion == 2 || logVersion == 3 ? logVersion : 1;
    Logger::logMessage(0, "QuorLogReader::ParseHeader() version:%i", m_version);
    // A block smaller than any packet reads as a log without a single record.
    if (m_version >= 2 && m_blockSize < kMinFramedBlockSize)
        return refuse(BLOCK_SIZE_TOO_SMALL, "BlockSize=" + blockSize);

    if (m_version == 1)
    {
        if (m_header.find(RawLogHelper::kDataLength) == m_header.end())
            return refuse(NO_DATA_LENGTH, "no DataLength");
        m_recordLength = toNumber(getHeaderValue(RawLogHelper::kDataLength));
        m_gpsDataLength = toNumber(getHeaderValue(RawLogHelper::kGPSDataLength));
        const wxString sizes = wxString::Format("BlockSize=%d DataLength=%d GPSDataLength=%d", m_blockSize,
                                                m_recordLength, m_gpsDataLength);
        if (m_recordLength < 1)
            return refuse(DATA_LENGTH_TOO_SMALL, sizes);
        if (m_recordLength > 255 - static_cast<int>(VORUPacket::REALTIME_HEADER_SIZE))
            return refuse(DATA_LENGTH_TOO_BIG, sizes);
        if (m_gpsDataLength < 0)
            return refuse(GPS_LENGTH_NEGATIVE, sizes);
        if (static_cast<long long>(m_recordLength) + m_gpsDataLength >= m_blockSize)
            return refuse(NO_ROOM_FOR_RECORD, sizes);
        if (m_gpsDataLength == kGpsFixSize && m_recordLength < kGpsFixSize)
            return refuse(RECORD_SHORTER_THAN_GPS, sizes);
        const int rest = m_blockSize % m_recordLength;
        m_gpsOffset = m_gpsDataLength <= rest ? m_blockSize - rest : m_blockSize - m_recordLength - rest;
    }

    m_headerParsed = true;
    findDataBlocks();
    // The buffer is sized by the first block that can be read whole, so a BlockSize beyond
    // the file never costs memory.
    m_block.clear();
    readBlock();
    return OK;
}

void QuorLogReader::notifyProgress(wxFileOffset position, wxFileOffset length)
{
    if (m_observers.empty())
        return;
    // Scaled together so that logs beyond 2 GB still show the right share.
    while (length > INT_MAX)
    {
        position >>= 1;
        length >>= 1;
    }
    notifyObservers(static_cast<int>(position), static_cast<int>(length));
}

int64_t QuorLogReader::wholeBlocks() const
{
    return m_fileLength > kHeaderSize && m_blockSize > 0 ? (m_fileLength - kHeaderSize) / m_blockSize : 0;
}

void QuorLogReader::findDataBlocks()
{
    // Enough for any log the loggers write; a file of more counts as data past them.
    constexpr size_t kMaxRegions = 1u << 16;
    m_dataRuns.clear();
    const int64_t blocks = wholeBlocks();
    // A block of zeros holds no frame; in a log of fixed-size records it holds records all
    // the same, so there every block is read.
    if (m_version == 1)
    {
        if (blocks > 0)
            m_dataRuns.push_back(BlockRun{0, blocks});
        return;
    }
    const int64_t dataEnd = kHeaderSize + blocks * m_blockSize;
    for (const FileDataRegions::Region& region :
         FileDataRegions::find(std::string(m_fileName.fn_str()), m_fileLength, kMaxRegions))
    {
        const int64_t begin = std::max<int64_t>(region.begin, kHeaderSize);
        const int64_t end = std::min<int64_t>(region.end, dataEnd);
        if (end <= begin)
            continue;
        const int64_t first = (begin - kHeaderSize) / m_blockSize;
        const int64_t last = (end - 1 - kHeaderSize) / m_blockSize;
        // Two regions may share a block.
        if (!m_dataRuns.empty() && m_dataRuns.back().first + m_dataRuns.back().count > first)
            m_dataRuns.back().count = last + 1 - m_dataRuns.back().first;
        else
            m_dataRuns.push_back(BlockRun{first, last + 1 - first});
    }
}

int64_t QuorLogReader::nextBlockWithData(int64_t block) const
{
    const auto run = std::partition_point(m_dataRuns.begin(), m_dataRuns.end(),
                                          [block](const BlockRun& r) { return r.first + r.count <= block; });
    if (run == m_dataRuns.end())
        return wholeBlocks();
    return std::max(block, run->first);
}

int QuorLogReader::readBlock()
{
    if (m_stopped)
        return STOPPED;
    if (m_holdBlock)
        return END_OF_DATA;
    if (m_seekPending)
    {
        m_seekPending = false;
        m_filePos = kHeaderSize + m_blockIdx * m_blockSize;
        m_file.Seek(m_filePos);
    }
    // Used up until a whole block came.
    m_blockPos = m_blockSize;
    if (m_filePos >= kHeaderSize && m_blockSize > 0 && (m_filePos - kHeaderSize) % m_blockSize == 0)
    {
        // A hole reads as zeros, which hold no packet: it is passed over, not read.
        const int64_t block = (m_filePos - kHeaderSize) / m_blockSize;
        const int64_t next = nextBlockWithData(block);
        if (next != block)
        {
            m_filePos = std::min<wxFileOffset>(kHeaderSize + next * m_blockSize, m_fileLength);
            m_file.Seek(m_filePos);
        }
    }
    const wxFileOffset available = m_fileLength - m_filePos;
    if (available < m_blockSize || !m_file.IsOpened())
    {
        notifyProgress(m_fileLength, m_fileLength);
        return m_stopped ? STOPPED : END_OF_DATA;
    }
    if (m_block.size() != static_cast<size_t>(m_blockSize))
        m_block.assign(static_cast<size_t>(m_blockSize), 0);
    m_blockOffset = m_filePos;
    const size_t got = m_file.Read(m_block.data(), m_block.size());
    m_filePos += static_cast<wxFileOffset>(got);
    notifyProgress(m_filePos, m_fileLength);
    if (m_stopped)
        return STOPPED;
    if (got < m_block.size())
        return END_OF_DATA;
    m_blockPos = 0;
    m_framer.reset();
    return OK;
}

void QuorLogReader::seekToData()
{
    if (!m_headerParsed)
        return;
    m_gpsPending = false;
    m_blockIdx = 0;
    m_seekPending = true;
    readBlock();
}

void QuorLogReader::seekToFraction(double x)
{
    if (!m_file.IsOpened() || m_blockSize < 1)
        return;
    if (!(x > 0.0))
        x = 0.0;
    if (x > 1.0)
        x = 1.0;
    const wxFileOffset blocks = wholeBlocks();
    m_blockIdx = static_cast<int64_t>(std::floor(x * static_cast<double>(blocks)));
    m_blockIdx = std::min<int64_t>(std::max<int64_t>(m_blockIdx, 0), blocks);
    m_seekPending = true;
}

void QuorLogReader::restart()
{
    m_blockIdx = 0;
    m_seekPending = true;
}

int64_t QuorLogReader::estimatePacketCount(int samples)
{
    if (!m_headerParsed)
        return -1;
    int64_t dataBlocks = 0;
    for (const BlockRun& run : m_dataRuns)
        dataBlocks += run.count;
    const int64_t taken = std::min<int64_t>(std::max(samples, 1), dataBlocks);
    int64_t packets = 0;
    int64_t read = 0;
    VORUPacket packet;
    auto run = m_dataRuns.begin();
    // Data blocks in the runs before `run`.
    int64_t before = 0;
    for (int64_t sample = 0; sample < taken; ++sample)
    {
        const int64_t wanted = sample * dataBlocks / taken;
        while (run != m_dataRuns.end() && before + run->count <= wanted)
            before += (run++)->count;
        if (run == m_dataRuns.end())
            break;
        m_gpsPending = false;
        m_blockIdx = run->first + (wanted - before);
        m_seekPending = true;
        if (readBlock() != OK)
            break;
        ++read;
        // The packets of this block alone: the reading goes no further than it.
        m_holdBlock = true;
        while (getNext(packet) == OK)
            ++packets;
        m_holdBlock = false;
    }
    seekToData();
    if (read == 0)
        return 0;
    // Rounded up: a log is never taken for smaller than its sample shows.
    return (packets * dataBlocks + read - 1) / read;
}

int QuorLogReader::getNext(VORUPacket& packet)
{
    m_packetOffset = -1;
    switch (m_version)
    {
    case 2:
        return getNextVersion2(packet);
    case 3:
        return getNextVersion3(packet);
    default:
        return getNextVersion1(packet);
    }
}

int QuorLogReader::getNextVersion1(VORUPacket& packet)
{
    if (!m_headerParsed)
        return NO_FILE_OR_HEADER;
    if (m_gpsPending)
    {
        m_gpsPending = false;
        packet = m_currentPacket;
        return OK;
    }
    if (m_blockSize - m_blockPos <= m_recordLength + m_gpsDataLength)
    {
        const int result = readBlock();
        if (result != OK)
            return result;
    }
    // ParseHeader keeps R + G below B, so the record and the GPS area lie inside the block.
    const uint8_t* record = m_block.data() + m_blockPos;
    m_recordOffset = m_blockOffset + m_blockPos;
    makeRecordPacket(record, m_recordLength, nullptr, m_currentPacket);
    // The last byte of the GPS area names the record the fix belongs to.
    const size_t gpsIndexAt = static_cast<size_t>(m_gpsOffset + kGpsFixSize - 1);
    const bool gpsHere =
        m_gpsDataLength == kGpsFixSize && m_blockPos / m_recordLength == static_cast<int8_t>(m_block[gpsIndexAt]);
    if (gpsHere)
    {
        makeRecordPacket(record, m_recordLength, m_block.data() + m_gpsOffset, packet);
        m_gpsPending = true;
    }
    else
    {
        packet = m_currentPacket;
    }
    m_blockPos += m_recordLength;
    return OK;
}

void QuorLogReader::makeRecordPacket(const uint8_t* record, int recordLength, const uint8_t* gpsFix,
                                     VORUPacket& packet)
{
    if (gpsFix == nullptr)
    {
        packet.assignRealtime(0, Voru::REALTIME, kRealtimePage, static_cast<uint8_t>(recordLength), record);
        return;
    }
    // Bytes 14 and on of the record follow the fix.
    std::array<uint8_t, 255> payload{};
    payload[2] = Voru::GPS_PAGE;
    std::copy(gpsFix, gpsFix + kGpsFixSize, payload.begin() + 3);
    std::copy(record + kGpsFixSize, record + recordLength, payload.begin() + 3 + kGpsFixSize);
    packet = VORUPacket(0, Voru::REALTIME, static_cast<uint8_t>(recordLength + 3), payload.data());
}

int QuorLogReader::getNextVersion2(VORUPacket& packet)
{
    return getNextFramed(packet, L"QuorLogReader::getNextVersion2() CRC_ER m_blockIdx:%i");
}

int QuorLogReader::getNextVersion3(VORUPacket& packet)
{
    return getNextFramed(packet, L"QuorLogReader::getNextVersion3() CRC_ER m_blockIdx:%i");
}

int QuorLogReader::getNextFramed(VORUPacket& packet, const wchar_t* crcMessage)
{
    if (!m_headerParsed)
        return NO_FILE_OR_HEADER;
    // A frame never continues into the next block: the decoding starts afresh in each.
    VORUPacketFramer& framer = m_framer;
    for (;;)
    {
        if (m_blockPos >= m_blockSize)
        {
            const int result = readBlock();
            if (result != OK)
                return result;
        }
        const uint8_t* block = m_block.data();
        while (m_blockPos < m_blockSize)
        {
            if (framer.m_state == VORUPacketFramer::IDLE && takeWholeFrame(packet))
                return OK;
            if (m_blockPos >= m_blockSize)
                break;
            const int at = m_blockPos++;
            const int state = framer.putByte(block[at]);
            if (state == VORUPacketFramer::PACKET_OK)
            {
                packet = VORUPacket(framer.m_address, framer.m_type, framer.m_length, framer.m_payload.data(),
                                    framer.m_receivedCrc);
                return OK;
            }
            if (state == VORUPacketFramer::PACKET_CRC_ERROR)
            {
                Logger::logMessage(0, crcMessage, at);
                m_blockPos = m_blockSize;
            }
        }
    }
}

bool QuorLogReader::takeWholeFrame(VORUPacket& packet)
{
    // What the framer would do byte by byte, for a frame that lies whole in the block and
    // is sound: skip to the start byte, check the CRC in one pass, copy the frame once.
    // Anything else is left to the framer, from the start byte on.
    const uint8_t* block = m_block.data();
    const uint8_t* end = block + m_blockSize;
    const uint8_t* start = std::find(block + m_blockPos, end, VORUPacket::START_BYTE);
    if (start == end)
    {
        m_blockPos = m_blockSize;
        return false;
    }
    m_blockPos = static_cast<int>(start - block);
    const int left = m_blockSize - m_blockPos;
    if (left < 6 || left < 6 + start[3])
        return false;
    const unsigned length = start[3];
    const uint16_t received = static_cast<uint16_t>(start[4 + length] | (start[5 + length] << 8));
    if (computeVoruCrc(start + 1, 3u + length) != received)
        return false;
    packet.assignFrame(start, 6u + length);
    m_packetOffset = m_blockOffset + m_blockPos;
    m_blockPos += 6 + static_cast<int>(length);
    return true;
}
