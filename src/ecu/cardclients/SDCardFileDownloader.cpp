/*
 * Downloads one log through a state machine that its caller drives: write() sends the next command
 * and enters a waiting state, read() takes the answer a byte a call and picks the next sending
 * state. A status poll comes first, then block requests follow until the end block is in; a
 * time-out or a garbled group leads back to the poll. Once isFinished() is true, finish() hands
 * the bytes or the failure to the handler. The static part decodes blocks and versions, sums up
 * logged frames and keeps a mutex-guarded file list for the whole process.
 */
#include "ecu/cardclients/SDCardFileDownloader.h"

#include "ecu/cardclients/SDCardEvent.h"
#include "foundation/common/Logger.h"
#include "foundation/common/Math.h"
#include "ecu/eculink/EscapedCrcFrame.h"

#include <wx/datetime.h>
#include <wx/event.h>
#include <wx/time.h>
#include <wx/utils.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>

namespace
{
// The cached file list and what belongs with it; one lock for all of it.
struct ListCache
{
    // Not recursive, so an accessor that holds it must not call another one; getListTimeText()
    // goes through getListTime() and takes no lock itself.
    std::mutex lock;
    SDFileEntryArray list;
    bool reread = true;
    uint8_t ownerState = 0;
    int ownerSerial = -1;
    long stamp = -1;
};

ListCache& cache()
{
    static ListCache instance;
    return instance;
}

// Never reserved beyond this up front: a record with no usable end must not allocate the card.
const size_t kMaxReserve = size_t(64) << 20;

const size_t kMaxGpsFrame = 252;

}

// m_rxBuffer takes its size from m_blocksPerRequest, which must therefore stay declared before it.
// Each block gets 516 bytes though an answer has 514, so a group of 60 fills 30840 of 30960.
SDCardFileDownloader::SDCardFileDownloader(const MMCFilesDesc& file, wxEvtHandler* handler, int blocksPerRequest)
    : m_blocksPerRequest(blocksPerRequest == kGroupBlocks ? kGroupBlocks : 1),
      m_state(SendStatus),
      m_sendPending(true),
      m_rxBuffer(static_cast<size_t>(m_blocksPerRequest) * kBlockBufferSize, 0),
      m_rxCount(0),
      m_readRetries(0),
      m_statusRetries(0),
      m_file(file),
      m_endBlock(0),
      m_currentBlock(file.m_firstBlock),
      m_handler(handler),
      m_timeoutCounter(0),
      m_busyCount(0)
{
    // A last block of 0 means that no end is given, and the card's last block decides. Otherwise
    // the smaller one wins: last 500 on a card ending at 450 gives 450.
    const unsigned last = m_file.m_lastBlock == 0 ? std::numeric_limits<unsigned>::max() : m_file.m_lastBlock;
    m_endBlock = std::min(last, static_cast<unsigned>(m_file.m_cardLastBlock));
    if (m_file.m_firstBlock <= m_endBlock)
    {
        const size_t blocks = size_t(m_endBlock - m_file.m_firstBlock) + 1;
        m_data.reserve(std::min(blocks * kBlockSize, kMaxReserve));
    }
    else
    {
        // Nothing to read; an unsigned span here would have asked for gigabytes.
        Logger::logMessage(0, "%s in line:%d first block %u lies beyond the end %u", __PRETTY_FUNCTION__, __LINE__,
                           m_file.m_firstBlock, m_endBlock);
        // isFinished() is then true before any request is sent, and unless interrupted the
        // download ends as an empty file.
        m_state = Done;
    }
    Logger::logMessage(0, "startIdx=%d, endIdx =%d", static_cast<int>(m_currentBlock), static_cast<int>(m_endBlock));
}

SDCardFileDownloader::~SDCardFileDownloader() = default;

// Sends at most one command a call. In the waiting and final states buffer and length stay as
// passed; the longest command takes 9 bytes, without a terminating zero.
void SDCardFileDownloader::write(uint8_t* buffer, int& length)
{
    m_timeout = kEmptyReadLimit;
    switch (m_state)
    {
    case SendStatus:
        std::memcpy(buffer, "msdmss", 6);
        length = 6;
        m_timeoutCounter = 0;
        m_state = WaitStatus;
        break;
    case SendDisable:
        std::memcpy(buffer, "msd", 3);
        length = 3;
        m_state = WaitDisable;
        break;
    case SendRead:
        if (m_sendPending)
            sendBlockRequest(buffer, length);
        break;
    default:
        break;
    }
}

void SDCardFileDownloader::read(uint8_t* data, int length)
{
    m_idleSleep = 2;
    switch (m_state)
    {
    case WaitStatus:
        checkStatus(data, length);
        break;
    case WaitDisable:
        checkDisable();
        break;
    case WaitBlocks:
        readSector(data, length);
        break;
    default:
        break;
    }
}

// Not a pure query: an interrupt wins over whatever state was reached, even Done, so a log that
// has just come in completely is reported as aborted and its bytes are discarded.
bool SDCardFileDownloader::isFinished()
{
    if (isInterrupted())
        m_state = Aborted;
    return m_state == TimedOut || m_state == Done || m_state == Aborted;
}

void SDCardFileDownloader::finish()
{
    if (!m_handler)
        return;
    SDCardEvent event(0);
    if (m_state == Done)
    {
        Logger::logMessage(0, "%s in line:%d Data=%p, datasize=%d", __PRETTY_FUNCTION__, __LINE__,
                           static_cast<const void*>(m_data.data()), static_cast<int>(m_data.size()));
        event.setResult(kSdDownloaded);
        event.setFileData(std::move(m_data));
        event.setIntValue2(m_file.m_kind);
    }
    else if (m_state == Aborted)
    {
        Logger::logMessage(0, "%s in line:%d Aborted", __PRETTY_FUNCTION__, __LINE__);
        event.setResult(kSdAborted);
    }
    else
    {
        Logger::logMessage(0, "%s in line:%d Timeout", __PRETTY_FUNCTION__, __LINE__);
        event.setResult(kSdTimeout);
    }
    // Leaves a moved-from vector definitely empty, and drops the partial log after an abort or
    // time-out.
    m_data.clear();
    m_handler->AddPendingEvent(event);
}

// Sets a flag and leaves m_state alone, which is changed by the thread that runs read() and
// write().
void SDCardFileDownloader::interrupt()
{
    setInterrupted();
}

// Judges the first byte: '0' lets the block requests start, 'u' means busy and leads to a new
// poll. Another byte just resets the time-out count, and the waiting goes on.
void SDCardFileDownloader::checkStatus(const uint8_t* buf, int len)
{
    if (len == 0)
    {
        ++m_timeoutCounter;
        wxMilliSleep(static_cast<unsigned long>(m_idleSleep));
        // The 151st empty read in a row ends this poll. Nine such polls are repeated; the tenth
        // gives up.
        if (m_timeoutCounter > m_timeout)
        {
            if (++m_statusRetries > kRetryLimit)
            {
                Logger::logMessage(0, "%s in line:%d m_timeoutCounter: %d, m_timeout: %d", __PRETTY_FUNCTION__,
                                   __LINE__, int(m_timeoutCounter), m_timeout);
                m_state = TimedOut;
            }
            else
            {
                m_state = SendStatus;
            }
        }
        return;
    }
    m_timeoutCounter = 0;
    if (buf[0] == '0')
    {
        // m_sendPending is already true here, from the constructor or from retryGroup(); without
        // it write() would send nothing in SendRead.
        m_state = SendRead;
        m_busyCount = 0;
        m_statusRetries = 0;
    }
    else if (buf[0] == 'u')
    {
        ++m_busyCount;
        // The busy count survives the new poll, so the eleventh busy answer in succession switches
        // to "msd".
        m_state = SendStatus;
        wxMilliSleep(100);
        if (m_busyCount > kBusyLimit)
        {
            Logger::logMessage(0, "%s in line:%d ERROR: mss still responding 'u' after 10 tries", __PRETTY_FUNCTION__,
                               __LINE__);
            m_state = SendDisable;
        }
    }
}

// Runs on the next read() whatever came in, even nothing. After the pause the blocks are requested
// without another status poll; if the card stays silent, retryGroup() brings the poll back.
void SDCardFileDownloader::checkDisable()
{
    Logger::logMessage(0, "%s in line:%d", __PRETTY_FUNCTION__, __LINE__);
    wxMilliSleep(1000);
    m_sendPending = true;
    m_timeoutCounter = 0;
    m_statusRetries = 0;
    m_state = SendRead;
}

void SDCardFileDownloader::postProgress(double percent)
{
    if (!m_handler)
        return;
    SDCardEvent event(0);
    event.setResult(kSdDownloadProgress);
    event.setVariant(wxVariant(percent));
    m_handler->AddPendingEvent(event);
}

// Writes the request for m_currentBlock, such as "msg001A2B" for block 0x1A2B. The receive buffer
// is reset first, so what was collected of an abandoned group does not count towards the new
// answer.
void SDCardFileDownloader::sendBlockRequest(uint8_t* buffer, int& length)
{
    std::fill(m_rxBuffer.begin(), m_rxBuffer.end(), 0);
    m_rxCount = 0;
    // A group reports its progress from readSector() instead, block by block, as one request
    // covers 60 of them.
    if (m_blocksPerRequest == 1)
    {
        // The span from the first to the end block; a one-block log counts as one.
        const double span = std::max(1.0, double(m_endBlock) - double(m_file.m_firstBlock));
        postProgress((double(m_currentBlock) - double(m_file.m_firstBlock) + 1.0) * 100.0 / span);
    }
    const wxString command =
        wxString::Format("%s%06X", m_blocksPerRequest == 1 ? "msg" : "msG", m_currentBlock & 0xFFFFFFu);
    Logger::logMessage(0, "%s in line:%d %s", __PRETTY_FUNCTION__, __LINE__, command);
    const wxScopedCharBuffer bytes = command.ToAscii();
    std::memcpy(buffer, bytes.data(), bytes.length());
    length = static_cast<int>(bytes.length());
    m_sendPending = false;
    m_state = WaitBlocks;
}

// m_currentBlock and m_data stay as they are, so the same group is fetched again and nothing is
// stored twice. The limit counts failures in a row: a good group resets the count, and the tenth
// failure ends the download.
void SDCardFileDownloader::retryGroup()
{
    if (++m_readRetries > kRetryLimit)
    {
        Logger::logMessage(0, "%s in line:%d m_timeoutCounter: %d, m_timeout: %d", __PRETTY_FUNCTION__, __LINE__,
                           int(m_timeoutCounter), m_timeout);
        m_state = TimedOut;
        return;
    }
    m_state = SendStatus;
    m_sendPending = true;
    m_timeoutCounter = 0;
    m_statusRetries = 0;
}

// Gathers one byte a call until the group is complete, then checks it, stores it and moves on.
// Checking and storing are separate passes: if blocks were stored while being checked, a bad fifth
// block would leave the first four in m_data and the repeat would add them again.
void SDCardFileDownloader::readSector(const uint8_t* buf, int len)
{
    if (len == 0)
    {
        ++m_timeoutCounter;
        wxMilliSleep(static_cast<unsigned long>(m_idleSleep));
        if (m_timeoutCounter > m_timeout)
            retryGroup();
        return;
    }
    m_timeoutCounter = 0;
    const unsigned groupSize = unsigned(m_blocksPerRequest) * kBlockAnswerSize;
    if (m_rxCount >= groupSize)
        return;
    m_rxBuffer[m_rxCount++] = buf[0];

    if (m_blocksPerRequest > 1 && m_rxCount % kBlockAnswerSize == 0)
    {
        const unsigned k = m_rxCount / kBlockAnswerSize;
        const double span = std::max(1.0, double(m_endBlock) - double(m_file.m_firstBlock));
        // Rounded up to whole groups, as a last group is received in full. With first block 0 and
        // end 130 the span becomes 180; the 29th block of the group at 60 gives (60 + 29 + 1) *
        // 100 / 180 = 50 percent.
        const double r = std::ceil(span / kGroupBlocks) * kGroupBlocks;
        postProgress((double(m_currentBlock) - double(m_file.m_firstBlock) + k + 1) * 100.0 / r);
    }
    if (m_rxCount < groupSize)
        return;

    // The blocks of the group that belong to the log; the rest of a last group is the card's.
    unsigned kept = 0;
    // Summed in 64 bits, so an index near the top of the range cannot wrap. With the end at 130,
    // the group at 120 keeps 11 blocks, 120 to 130.
    for (int i = 0; i < m_blocksPerRequest && uint64_t(m_currentBlock) + unsigned(i) <= m_endBlock; ++i)
        ++kept;
    for (unsigned i = 0; i < kept; ++i)
    {
        const uint8_t* block = &m_rxBuffer[i * kBlockAnswerSize];
        // A blank block is dropped whatever its check bytes say; a block with data must be
        // intact, or the whole group is asked again.
        if (blockHasData(block, kBlockSize) && !checkBlockCrc(block, kBlockAnswerSize))
        {
            Logger::logMessage(0, "%s in line:%d block %u garbled, the group is asked again", __PRETTY_FUNCTION__,
                               __LINE__, m_currentBlock + i);
            retryGroup();
            return;
        }
    }
    for (unsigned i = 0; i < kept; ++i)
    {
        const uint8_t* block = &m_rxBuffer[i * kBlockAnswerSize];
        if (blockHasData(block, kBlockSize))
            m_data.insert(m_data.end(), block, block + kBlockSize);
    }
    m_readRetries = 0;
    const uint64_t next = uint64_t(m_currentBlock) + unsigned(m_blocksPerRequest);
    if (next > m_endBlock)
    {
        m_state = Done;
        return;
    }
    m_currentBlock = static_cast<unsigned>(next);
    m_sendPending = true;
    m_state = SendRead;
}

// Block helpers.

bool SDCardFileDownloader::blockHasData(const uint8_t* data, unsigned len)
{
    // The OR stays 0 if the bytes are all 0x00, the AND stays 0xFF if they are all 0xFF. Those two
    // patterns, and a length of 0, count as no data.
    uint8_t any = 0;
    uint8_t all = 0xFF;
    for (unsigned i = 0; i < len; ++i)
    {
        any |= data[i];
        all &= data[i];
    }
    return any != 0 && all != 0xFF;
}

bool SDCardFileDownloader::isBlockBlank(const uint8_t* data, unsigned len)
{
    // By sum, as the card's tools test it; only all-0x00 and all-0xFF reach 0 or 255 * len.
    uint64_t sum = 0;
    for (unsigned i = 0; i < len; ++i)
        sum += data[i];
    return sum == 0 || sum == uint64_t(255) * len;
}

// Ten records a second. The inner division comes first because it counts whole records in a block:
// with 75 bytes 6 fit, so 60 blocks give 60 * 6 / 10 = 36 s. A record longer than 512 bytes gives
// 0.
int SDCardFileDownloader::logSeconds(unsigned blocks, unsigned recordLength)
{
    if (recordLength == 0)
        return 0;
    return static_cast<int>(uint64_t(blocks) * (512u / recordLength) / 10u);
}

// Like logSeconds() with a fixed seven records a block: 100 blocks give 70 s.
int SDCardFileDownloader::logSecondsFixed(unsigned blocks)
{
    return static_cast<int>(uint64_t(blocks) * 7u / 10u);
}

int SDCardFileDownloader::logSecondsKind2(unsigned blocks)
{
    return static_cast<int>(uint64_t(blocks) * 6u / 10u);
}

// The CRC starts at 0 and covers len - 2 bytes. The last two hold the received value, so 0x12 0x34
// is read as 0x1234; fewer than two bytes cannot hold it and fail.
bool SDCardFileDownloader::checkBlockCrc(const uint8_t* data, unsigned len)
{
    if (len < 2)
        return false;
    uint16_t crc = 0;
    for (unsigned i = 0; i + 2 < len; ++i)
        crc = Math::crc16XmodemUpdate(crc, data[i]);
    const unsigned received = unsigned(data[len - 2]) * 256u + data[len - 1];
    if (crc == received)
        return true;
    Logger::logMessage(0, "SDCard block invalid CRC, calculated=%04x, received=%04x", unsigned(crc), received);
    return false;
}

bool SDCardFileDownloader::hasMarker(const uint8_t* block)
{
    return std::memcmp(block, "QUOR", 4) == 0;
}

// Decimal digits in a big-endian word: bytes 0x27 0xCB are 10187, which getVersion() splits into
// 1.1.87.
int SDCardFileDownloader::getVersionNumber(const uint8_t* block)
{
    return block[4] * 256 + block[5];
}

FirmwareVersion SDCardFileDownloader::getVersion(const uint8_t* block)
{
    const int v = getVersionNumber(block);
    return FirmwareVersion(v / 10000, (v / 100) % 100, v % 100);
}

uint8_t SDCardFileDownloader::getDirectoryFormat(const uint8_t* block)
{
    return block[7];
}

// Unlike the card's decimal number, this word is packed in bits: three each for variant, major and
// minor, then seven for build. 1239 = 1024 + 128 + 87 gives 1.1.87, variant 0.
void SDCardFileDownloader::splitPackedVersion(int word, int& major, int& minor, int& build, int& variant)
{
    Logger::logMessage(0, "FW ver = %d", word);
    major = (word >> 10) & 7;
    minor = (word >> 7) & 7;
    build = word & 127;
    variant = (word >> 13) & 7;
}

namespace
{
// The escaped CRC frame decoder of the link, specialised for the statistics: it keeps only
// the fields the statistics read (the first bytes and the type) and runs the CRC as the bytes
// come, two bytes behind, so no frame is ever buffered or allocated.
class SummaryFrameReader
{
public:
    // Must stay above 47, the highest index addSummary() reads. Later bytes are counted and enter
    // the CRC but are not stored.
    static constexpr size_t kHead = 64;

    // True when the byte ended a frame with a good CRC.
    bool putByte(uint8_t byte)
    {
        if (m_escaped)
        {
            m_escaped = false;
            if (byte == (EscapedCrcFrame::kEscape ^ EscapedCrcFrame::kEscapeXor))
                append(EscapedCrcFrame::kEscape);
            else if (byte == (EscapedCrcFrame::kEnd ^ EscapedCrcFrame::kEscapeXor))
                append(EscapedCrcFrame::kEnd);
            else
                restart();
            return false;
        }
        if (byte == EscapedCrcFrame::kEscape)
        {
            m_escaped = true;
            return false;
        }
        if (byte != EscapedCrcFrame::kEnd)
        {
            append(byte);
            return false;
        }
        // A type and two CRC bytes are the least a frame can have, so two end bytes in a row are
        // no frame. Length and type are saved before restart() clears them.
        const bool good = m_count >= 3 && checkCrc();
        m_frameCount = m_count;
        m_frameType = m_type;
        restart();
        return good;
    }

    // Of the frame just ended: its length with the CRC, its type, its first bytes.
    size_t frameSize() const { return m_frameCount; }
    int frameType() const { return m_frameType; }
    // Describes the ended frame until the next putByte(). Bytes beyond its length may be left from
    // earlier frames, so frameSize() has to be checked first.
    const uint8_t* head() const { return m_head; }

private:
    // The last two bytes wait in m_tail because they may turn out to be the CRC. A byte pushed out
    // of it enters the running CRC and becomes the type; when the frame ends, the last one pushed
    // out is the real type.
    void append(uint8_t byte)
    {
        if (m_count >= 2)
        {
            m_crc = Math::crc16Update(m_crc, m_tail[0]);
            m_type = m_tail[0];
        }
        m_tail[0] = m_tail[1];
        m_tail[1] = byte;
        if (m_count < kHead)
            m_head[m_count] = byte;
        ++m_count;
    }

    bool checkCrc() const
    {
        // Low byte first, the reverse of the card's block CRC.
        const uint16_t received = static_cast<uint16_t>(m_tail[0] | (m_tail[1] << 8));
        if (received == m_crc)
            return true;
        Logger::logMessage(0, "TriggerFrameFSM::checkCRC() CRC error 0x%04X, 0x%04X", unsigned(received),
                           unsigned(m_crc));
        return false;
    }

    void restart()
    {
        m_count = 0;
        m_crc = 0xFFFF;
        m_type = -1;
        m_escaped = false;
    }

    uint8_t m_head[kHead] = {};
    uint8_t m_tail[2] = {};
    size_t m_count = 0;
    uint16_t m_crc = 0xFFFF;
    int m_type = -1;
    bool m_escaped = false;
    size_t m_frameCount = 0;
    int m_frameType = -1;
};

// The order of the names must match the enum below, which supplies the index; the index is not
// range-checked.
const wxString& key(int which)
{
    static const wxString keys[] = {"samples", "maxrpm", "maxmap", "avgrpm", "avgmap",
                                    "launchon", "alson", "hasvalidGPS", "gpsdatetime"};
    return keys[which];
}
enum
{
    K_SAMPLES,
    K_MAXRPM,
    K_MAXMAP,
    K_AVGRPM,
    K_AVGMAP,
    K_LAUNCHON,
    K_ALSON,
    K_HASVALIDGPS,
    K_GPSDATETIME
};

long statLong(wxVariantHash& stats, int which)
{
    wxVariantHash::iterator it = stats.find(key(which));
    if (it == stats.end() || it->second.IsNull())
        return 0;
    return it->second.GetLong();
}
}

// Merges into stats, so a log can be passed in several pieces, but the decoder is local: a frame
// cut at the end of one piece is not continued in the next. The avgrpm and avgmap keys hold
// running sums, which give averages once divided by samples.
bool SDCardFileDownloader::addSummary(const uint8_t* data, unsigned len, wxVariantHash& stats)
{
    SummaryFrameReader decoder;
    long samples = 0;
    long maxRpm = 0;
    long maxMap = 0;
    long rpmSum = 0;
    long mapSum = 0;
    long launch = 0;
    long als = 0;
    bool gpsFound = false;
    int gpsDate = 0;
    int gpsTime = 0;
    for (unsigned i = 0; i < len; ++i)
    {
        if (!decoder.putByte(data[i]))
            continue;
        // The bytes before the type and the CRC; a frame too short for its fields is skipped.
        const size_t body = decoder.frameSize() - 3;
        const uint8_t* frame = decoder.head();
        const int type = decoder.frameType();
        if (type == SDFileEntry::kRealtimeFrame && body > 47)
        {
            ++samples;
            const long rpm = frame[14] * 256 + frame[15];
            const long map = (frame[4] * 256 + frame[5]) / 4;
            maxRpm = std::max(maxRpm, rpm);
            maxMap = std::max(maxMap, map);
            rpmSum += rpm;
            mapSum += map;
            if (frame[47] & kKind2LaunchBit)
                ++launch;
            if (frame[47] & kKind2AlsBit)
                ++als;
        }
        else if (type == SDFileEntry::kGpsFrame && body > 16 && decoder.frameSize() <= kMaxGpsFrame)
        {
            const int d = frame[13] * 256 + frame[14];
            // The low seven bits are the years since 2000, so dates up to 2010 are rejected. Among
            // the accepted frames the last one wins.
            if ((d & 127) > 10)
            {
                gpsFound = true;
                gpsDate = d;
                gpsTime = frame[15] * 256 + frame[16];
            }
        }
    }
    stats[key(K_SAMPLES)] = statLong(stats, K_SAMPLES) + samples;
    stats[key(K_MAXRPM)] = std::max(maxRpm, statLong(stats, K_MAXRPM));
    stats[key(K_MAXMAP)] = std::max(maxMap, statLong(stats, K_MAXMAP));
    stats[key(K_AVGRPM)] = statLong(stats, K_AVGRPM) + rpmSum;
    stats[key(K_AVGMAP)] = statLong(stats, K_AVGMAP) + mapSum;
    stats[key(K_LAUNCHON)] = statLong(stats, K_LAUNCHON) + launch;
    stats[key(K_ALSON)] = statLong(stats, K_ALSON) + als;
    wxVariantHash::iterator valid = stats.find(key(K_HASVALIDGPS));
    if (valid == stats.end() || valid->second.IsNull() || !valid->second.GetBool())
    {
        stats[key(K_HASVALIDGPS)] = gpsFound;
        if (gpsFound)
        {
            const int d = gpsDate;
            const int t = gpsTime;
            // Date word 31503 is 15 * 2048 + 6 * 128 + 15, printed as 15/06/2015. The time word is
            // decimal, with hours, minutes and tens of seconds: 14375 gives 14:37:50.
            stats[key(K_GPSDATETIME)] = wxString::Format("%02d/%02d/%04d\n%02d:%02d:%02d", (d >> 11) & 31, (d >> 7) & 15,
                                                         (d & 127) + 2000, t / 1000, (t % 1000) / 10, (t % 10) * 10);
        }
    }
    return true;
}

// The cached file list.

long SDCardFileDownloader::stampListTime()
{
    std::lock_guard<std::mutex> lock(cache().lock);
    cache().stamp = wxGetLocalTime();
    return cache().stamp;
}

long SDCardFileDownloader::getListTime()
{
    std::lock_guard<std::mutex> lock(cache().lock);
    return cache().stamp;
}

wxString SDCardFileDownloader::getListTimeText()
{
    const long stamp = getListTime();
    if (stamp < 0)
        return "unknown";
    return wxDateTime(static_cast<time_t>(stamp)).Format("%d/%m/%Y\n%H:%M:%S", wxDateTime::Local);
}

// State 2 also forgets the owner's serial, so setListOwnerSerial() has to come after this call,
// not before it.
void SDCardFileDownloader::setListCacheState(uint8_t state)
{
    std::lock_guard<std::mutex> lock(cache().lock);
    cache().ownerState = state;
    if (state == 2)
        cache().ownerSerial = -1;
}

uint8_t SDCardFileDownloader::getListCacheState()
{
    std::lock_guard<std::mutex> lock(cache().lock);
    return cache().ownerState;
}

void SDCardFileDownloader::setListOwnerSerial(int serial)
{
    std::lock_guard<std::mutex> lock(cache().lock);
    cache().ownerSerial = serial;
}

int SDCardFileDownloader::getListOwnerSerial()
{
    std::lock_guard<std::mutex> lock(cache().lock);
    return cache().ownerSerial;
}

SDFileEntryArray SDCardFileDownloader::getCachedList()
{
    std::lock_guard<std::mutex> lock(cache().lock);
    return cache().list;
}

void SDCardFileDownloader::setCachedList(const SDFileEntryArray& list)
{
    std::lock_guard<std::mutex> lock(cache().lock);
    cache().list = list;
}

bool SDCardFileDownloader::needsReread()
{
    std::lock_guard<std::mutex> lock(cache().lock);
    return cache().reread;
}

void SDCardFileDownloader::setReread(bool reread)
{
    std::lock_guard<std::mutex> lock(cache().lock);
    cache().reread = reread;
}

// Both change under one lock, so no other thread can find the list emptied while the flag still
// calls it current.
void SDCardFileDownloader::invalidateList()
{
    std::lock_guard<std::mutex> lock(cache().lock);
    cache().list.Clear();
    cache().reread = true;
}

// These values have to match the initialisers of ListCache.
void SDCardFileDownloader::resetListCache()
{
    std::lock_guard<std::mutex> lock(cache().lock);
    cache().list.Clear();
    cache().reread = true;
    cache().ownerState = 0;
    cache().ownerSerial = -1;
    cache().stamp = -1;
}
