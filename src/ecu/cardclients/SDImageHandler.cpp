/*
 * Reads a card image in 512-byte blocks and answers with SDCardEvents to the target. scanDirectory
 * comes first: it finds the last used block and fills the four parallel directory vectors from
 * which fileList builds the records. summarizeLog and extractLog then take one such record and
 * walk its blocks through readBlockData, which checks the range and fills the buffer with zeros on
 * failure. extractLog also depends on the last used block that the scan stored.
 */
#include "ecu/cardclients/SDImageHandler.h"

#include "ecu/cardclients/SDCardEvent.h"
#include "ecu/cardclients/SDCardFileDownloader.h"
#include "ecu/cardclients/SDSummaryFigures.h"
#include "foundation/common/Logger.h"
#include "foundation/common/QuorContextHelper.h"
#include "foundation/config/FirmwareInfo.h"
#include "foundation/config/FirmwareVersion.h"

#include <wx/event.h>
#include <wx/log.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr uint32_t kBlock = SDImageHandler::kBlockSize;
// Bytes 496-511 of a block take no part in the used test.
constexpr unsigned kUsedTestBytes = 496;

// The number is the top 23 bits of three big-endian bytes; the lowest bit of the third is dropped.
// Bytes 00 02 00 give 2 << 7 = 256.
uint32_t firstBlockOf(const uint8_t* entry)
{
    return (uint32_t(entry[0]) << 15) | (uint32_t(entry[1]) << 7) | (uint32_t(entry[2]) >> 1);
}

// A size of 0 marks an unknown format. scanDirectory has to leave on it, because its entry loop
// advances by this size and would not end.
size_t entrySize(uint8_t format)
{
    switch (format)
    {
    case 1:
        return 3;
    case 2:
        return 4;
    case 3:
        return 8;
    default:
        return 0;
    }
}
}

SDImageHandler::SDImageHandler(const wxString& imagePath)
{
    // The dialog reports an unreadable image by the scan's result.
    wxLogNull quiet;
    // If the open fails, m_imageSize stays -1 and readBlockData refuses each read.
    if (m_file.Open(imagePath, "rb"))
        m_imageSize = static_cast<long long>(m_file.Length());
}

SDImageHandler::~SDImageHandler()
{
    if (m_file.IsOpened())
        m_file.Close();
}

// A partial block at the end is not counted: 1300 bytes give 2 blocks.
uint32_t SDImageHandler::readableBlocks() const
{
    if (m_imageSize < static_cast<long long>(kBlock))
        return 0;
    return static_cast<uint32_t>(std::min<long long>(m_imageSize / kBlock, kBlockLimit));
}

// Succeeds only when all count bytes were read. Otherwise the whole buffer is zeroed, so a caller
// that ignores the result, as summarizeLog does, never sees stale data.
bool SDImageHandler::readBlockData(uint32_t block, uint8_t* buffer, uint32_t count)
{
    // 64-bit offsets: a block past 4 GiB never reads a lower block in its place.
    const unsigned long long offset = static_cast<unsigned long long>(block) * kBlock;
    const unsigned long long end = offset + count;
    // The sign test on m_imageSize must come before the casts, where -1 would turn into a huge
    // size.
    const bool inside = block < kBlockLimit && m_file.IsOpened() && m_imageSize >= 0 &&
                        end <= static_cast<unsigned long long>(m_imageSize) &&
                        end <= static_cast<unsigned long long>(kBlockLimit) * kBlock;
    if (inside && m_file.Seek(static_cast<wxFileOffset>(offset)) && m_file.Read(buffer, count) == count)
        return true;
    std::memset(buffer, 0, count);
    return false;
}

// Cuts the buffer into 514-byte slots and leaves a remainder untouched: 1100 bytes hold 2 slots,
// with 72 left over. A block that can't be read leaves its slot all zero, check bytes included,
// which tells it from a readable block of zeros. True means at least one slot was filled.
bool SDImageHandler::readBlocks(uint32_t first, uint8_t* buffer, size_t bufferSize)
{
    bool any = false;
    const size_t slots = bufferSize / kSlotSize;
    for (size_t i = 0; i < slots; ++i)
    {
        uint8_t* slot = buffer + i * kSlotSize;
        // Added in 64 bits, so a high first block can't wrap round to block 0.
        const unsigned long long block = static_cast<unsigned long long>(first) + i;
        if (block < kBlockLimit && readBlockData(static_cast<uint32_t>(block), slot, kBlock))
        {
            slot[kBlock] = 0xFF;
            slot[kBlock + 1] = 0xFF;
            any = true;
        }
        else
            std::memset(slot, 0, kSlotSize);
    }
    return any;
}

// An unreadable block counts as empty, which is what stops the search in findLastUsedBlock at the
// end of the image.
bool SDImageHandler::isBlockEmpty(uint32_t block)
{
    uint8_t data[kBlock];
    if (!readBlockData(block, data, kBlock))
        return true;
    return SDCardFileDownloader::isBlockBlank(data, kBlock);
}

// Relies on the used blocks forming one run, since only a few blocks are probed. The result may be
// 256 without that block having been found used.
uint32_t SDImageHandler::findLastUsedBlock()
{
    // Probes 257, 259, 263, ... until an empty one, then a bisection below it. The probes end
    // at the block limit, which reads as empty.
    uint32_t a = 1;
    uint32_t b = 256;
    int k = 0;
    for (;;)
    {
        b |= a;
        ++k;
        a <<= 1;
        if (isBlockEmpty(b))
            break;
    }
    uint32_t r = b + 1;
    uint32_t d = a << 1;
    // With 300 as the last used block, the probes stop at 319, so r = 320 and d = 128. The rounds
    // then try 320, 320, 288, 304, 296, 300, 302 and 301; an empty block takes the bit d back out
    // of r, a used one keeps it, and r ends at 300.
    for (int i = 0; i < k + 2; ++i)
    {
        if (isBlockEmpty(r))
            r &= ~d;
        d >>= 1;
        r |= d;
        // Keeps the search out of the directory blocks when the 256 bit has been cleared.
        if (r < 256)
            r = 256;
    }
    return r;
}

// Needs a scan first: until then m_lastUsedBlock is 0 and block 0 is read. Returns -1 when the
// block can't be read and -2 when the byte is 0 or 255.
int SDImageHandler::lastUsedBlockByte()
{
    uint8_t data[kBlock];
    if (!readBlockData(m_lastUsedBlock, data, kBlock))
        return -1;
    const uint8_t value = data[510];
    return value == 0 || value == 255 ? -2 : value;
}

// The same number, the next one, and 0 after 255 continue the sequence; 9 after 7 breaks it. With
// the start value -255, the first block tested is a break whatever its byte.
bool SDImageHandler::isSequenceBreak(const uint8_t* block)
{
    const int x = block[0];
    const int p = m_lastSequence;
    m_lastSequence = x;
    return !(x == p || x == p + 1 || (x == 0 && p == 255));
}

// For 10 blocks the floor gives 7, and 7 / 1.16666698 is just below 6, so the cast yields 5.
// Rounding, or a divisor of exactly 7/6, would change the result.
int SDImageHandler::framedLogSeconds(uint32_t blocks)
{
    // The card's own estimate, single-precision constants and all: 10 blocks give 5 s.
    const double q = std::floor(static_cast<double>(blocks) * static_cast<double>(0.1f) * static_cast<double>(7.0f));
    return static_cast<int>(q / 1.1666669845581055);
}

// Without a target the event is dropped. ProcessEvent runs the handlers before it returns, so a
// progress handler can call interrupt() in the middle of a loop; AddPendingEvent queues a clone,
// so the callers' events may live on the stack.
void SDImageHandler::send(SDCardEvent& event, bool atOnce)
{
    if (!m_target)
        return;
    if (atOnce)
        m_target->ProcessEvent(event);
    else
        m_target->AddPendingEvent(event);
}

void SDImageHandler::postListResult(int value, const SDFileEntryArray* entries, const wxString& warning)
{
    SDCardEvent event(0);
    event.setResult(kSdListReady);
    event.setIntValue(value);
    event.setText(warning);
    if (entries)
        event.setEntries(*entries);
    send(event, false);
}

// Stays silent when the firmware info is missing, the firmware is older than 1.1.87 or the two
// versions agree. The notice is queued during the scan and so comes ahead of the list result.
void SDImageHandler::checkCardVersion(const uint8_t* block0)
{
    // As the ECU-side listing does: numbers, not text, so that 1.1.100 counts as newer than
    // 1.1.87; the card's word holds the version in decimal digits.
    auto* info = wxDynamicCast(QuorContextHelper::getObject("FirmwareInfo"), FirmwareInfo);
    if (!info || !(info->getVersion() >= FirmwareVersion(1, 1, 87)))
        return;
    const FirmwareVersion card = SDCardFileDownloader::getVersion(block0);
    if (card == info->getVersion())
        return;
    SDCardEvent event(0);
    event.setResult(kSdCardVersion);
    event.setText(wxString::Format("%d.%d.%d", card.m_major, card.m_minor, card.m_build));
    send(event, false);
}

// Posts exactly one list result on each path. The cached list is replaced only when logs were
// found.
void SDImageHandler::scanDirectory()
{
    // fileList ends the last log at this block, so it must be known before the records are built.
    m_lastUsedBlock = findLastUsedBlock();
    m_firstBlocks.clear();
    m_types.clear();
    m_fwVersions.clear();
    m_serials.clear();
    m_sampleSize = kSampleSize;

    uint8_t format = 0;
    uint8_t data[kBlock];
    wxString warning;
    for (uint32_t i = 0; i < kBlockLimit; ++i)
    {
        // The first blank or unreadable block ends the directory. If that is block 0, as with an
        // image that did not open, the vectors stay empty and the result is kSdListEmpty, not
        // kSdListNotQuor.
        if (!readBlockData(i, data, kBlock) || SDCardFileDownloader::isBlockBlank(data, kBlock))
            break;
        // Comes after the blank test, so a directory that fills all 256 blocks gives no warning if
        // block 256 is blank.
        if (i == kDirectoryBlocks)
        {
            warning = wxString::Format("The directory of this SD card image does not end before block %u, where "
                                       "the logs begin.\nOnly the %u entries of its first %u blocks are listed; "
                                       "the image may be damaged.",
                                       kDirectoryBlocks, static_cast<unsigned>(m_firstBlocks.size()), kDirectoryBlocks);
            Logger::logMessage(0, "%s in line:%d %s", __PRETTY_FUNCTION__, __LINE__, warning);
            break;
        }
        if (i == 0)
        {
            if (!SDCardFileDownloader::hasMarker(data))
            {
                postListResult(kSdListNotQuor, nullptr);
                return;
            }
            format = SDCardFileDownloader::getDirectoryFormat(data);
            checkCardVersion(data);
        }
        // The format is read from block 0 alone and holds for the later directory blocks too.
        const size_t size = entrySize(format);
        if (size == 0)
        {
            SDCardFileDownloader::stampListTime();
            postListResult(kSdListEmpty, nullptr);
            return;
        }
        // Entries start at byte 8 of each directory block, which leaves room for 168, 126 or 63 of
        // them at 3, 4 or 8 bytes.
        for (size_t at = 8; at + size <= kBlock; at += size)
        {
            const uint8_t* e = data + at;
            const uint32_t first = firstBlockOf(e);
            // A zero ends this block's entries only; the outer loop still goes on to the next
            // block.
            if (first == 0)
                break;
            // All four vectors grow together, because fileList reads them with one index. Format 1
            // has no type byte and counts as kind 1; -1 stands for a version word or serial number
            // the format doesn't carry.
            m_firstBlocks.push_back(first);
            m_types.push_back(format == 1 ? 1 : e[3]);
            m_fwVersions.push_back(format == 3 ? e[4] * 256 + e[5] : -1);
            m_serials.push_back(format == 3 ? e[6] * 256 + e[7] : -1);
        }
    }

    if (m_firstBlocks.empty())
    {
        SDCardFileDownloader::stampListTime();
        postListResult(kSdListEmpty, nullptr, warning);
        return;
    }
    const SDFileEntryArray list = fileList();
    SDCardFileDownloader::setCachedList(list);
    SDCardFileDownloader::stampListTime();
    postListResult(kSdListFound, &list, warning);
}

// A record for each log of the directory, running to the block before the next log's first
// (the last one to the last used block); a log without blocks is left out.
SDFileEntryArray SDImageHandler::fileList() const
{
    SDFileEntryArray list;
    for (size_t j = 0; j < m_firstBlocks.size(); ++j)
    {
        const uint32_t s = m_firstBlocks[j];
        // The subtraction can't wrap, as scanDirectory stores no first block of 0.
        const uint32_t e = j + 1 < m_firstBlocks.size() ? m_firstBlocks[j + 1] - 1 : m_lastUsedBlock;
        // The strict test also drops entries whose successor starts at a lower block. Firsts 256
        // and 300 with last used block 400 give the logs 256-299 and 300-400.
        if (!(s < e))
            continue;
        // Both ends belong to the log: 256 to 299 is 44 blocks.
        const uint32_t n = e - s + 1;
        SDFileEntry record;
        record.m_id = -1;
        record.m_kind = static_cast<uint8_t>(m_types[j]);
        if (m_types[j] == 1)
        {
            record.m_duration = SDCardFileDownloader::logSeconds(n, static_cast<unsigned>(m_sampleSize));
            record.m_recordLength = m_sampleSize;
        }
        else if (m_types[j] == 2)
        {
            record.m_duration = framedLogSeconds(n);
            record.m_durationApprox = true;
        }
        record.m_firstBlock = s;
        record.m_lastBlock = e;
        record.m_cardLastBlock = static_cast<int>(m_lastUsedBlock);
        record.m_summarySamples = 0;
        record.m_fwVersionWord = m_fwVersions[j];
        record.m_serialNumber = m_serials[j];
        list.Add(record);
    }
    return list;
}

void SDImageHandler::summarizeLog(const SDFileEntry& entry)
{
    const int type = entry.m_kind;
    const uint32_t s = entry.m_firstBlock;
    const uint32_t e = entry.m_lastBlock;
    wxVariantHash summary;
    for (const char* key : {"Max RPM", "AVG RPM", "Max MAP", "AVG MAP", "ALS On", "Launch On"})
        summary[key] = 0L;
    summary["#debug_hasvalidGPS"] = false;
    summary["GPS DateTime"] = wxString();
    summary["#debug_datatype"] = static_cast<long>(type);
    wxVariantHash work;

    const uint32_t readCount = static_cast<uint32_t>(std::max(entry.m_summarySamples, 1));
    // Spreads the reads over the log: a span of 1000 blocks with 100 wanted gives step 10. The
    // division rounds down, so a span of 1050 reads 105 blocks; the averages therefore divide by
    // count, not by the number asked for.
    const uint32_t step = std::max<uint32_t>((e > s ? e - s : 0) / readCount, 1);
    long count = 0;
    uint8_t data[kBlock];
    // The 64-bit counter can't wrap when a step passes the end. With e equal to s the body never
    // runs, so the percentage below has no zero divisor.
    for (unsigned long long b = s; b < e; b += step)
    {
        ++count;
        readBlockData(static_cast<uint32_t>(b), data, kBlock);
        SDCardEvent progress(0);
        progress.setResult(kSdSummaryProgress);
        progress.setVariant(wxVariant(static_cast<double>(b - s) * 100.0 / static_cast<double>(e - s)));
        send(progress, true);
        // Kind 2 totals gather in work under the downloader's keys; other kinds are read at fixed
        // offsets straight into summary.
        if (type == 2)
        {
            SDCardFileDownloader::addSummary(data, kBlock, work);
            continue;
        }
        // A big-endian 16-bit value without its two lowest bits: bytes 04 B0 are 1200, which gives
        // 300.
        const long map = ((long(data[4]) << 8) + data[5]) >> 2;
        const long rpm = (long(data[14]) << 8) + data[15];
        if (SDSummaryFigures::asLong(summary, "Max RPM") < rpm)
            summary["Max RPM"] = rpm;
        if (SDSummaryFigures::asLong(summary, "Max MAP") < map)
            summary["Max MAP"] = map;
        // Until setAverages replaces them after the loop, the AVG keys hold running sums and the
        // two On keys hold plain counts.
        summary["AVG RPM"] = SDSummaryFigures::asLong(summary, "AVG RPM") + rpm;
        summary["AVG MAP"] = SDSummaryFigures::asLong(summary, "AVG MAP") + map;
        if (data[47] & 0x80)
            summary["ALS On"] = SDSummaryFigures::asLong(summary, "ALS On") + 1;
        if (data[47] & 0x40)
            summary["Launch On"] = SDSummaryFigures::asLong(summary, "Launch On") + 1;
    }

    if (type == 2)
        SDSummaryFigures::setFromStats(summary, work);
    else
    {
        summary["Sample count"] = count;
        // A record without blocks to read has no averages rather than NaN.
        SDSummaryFigures::setAverages(summary, count, SDSummaryFigures::asLong(summary, "AVG RPM"), SDSummaryFigures::asLong(summary, "AVG MAP"),
                                      SDSummaryFigures::asLong(summary, "ALS On"), SDSummaryFigures::asLong(summary, "Launch On"));
        summary["#debug_hasvalidGPS"] = false;
        summary["GPS DateTime"] = "not present";
    }

    if (entry.m_fwVersionWord < 0)
        summary["FW version"] = "unknown";
    else
    {
        int major = 0;
        int minor = 0;
        int build = 0;
        int flags = 0;
        SDCardFileDownloader::splitPackedVersion(entry.m_fwVersionWord, major, minor, build, flags);
        summary["FW version"] = wxString::Format("%d.%d.%02d (%d)", major, minor, build, flags);
    }
    summary["Serial #"] =
        entry.m_serialNumber < 0 ? wxString("not present") : wxString::Format("%06d", entry.m_serialNumber);

    SDCardEvent result(0);
    result.setResult(kSdSummaryDone);
    result.setSummary(summary);
    send(result, false);
}

void SDImageHandler::extractLog(const SDFileEntry& entry)
{
    const uint32_t s = entry.m_firstBlock;
    const uint32_t e = entry.m_lastBlock;
    // A last block of 0 means an open end. The limit on the next line then stops the copy at the
    // last used block, so without an earlier scan only the first block is looked at.
    uint32_t last = e == 0 ? UINT32_MAX : e;
    last = std::min(last, m_lastUsedBlock);
    m_lastSequence = -255;

    // Room for every block that can be copied, which the image itself bounds.
    const uint32_t readable = readableBlocks();
    // The loop below handles block s even when last lies before it, hence the max. For s = 256,
    // last = 299 and 1000 readable blocks this gives 44; a start beyond the image gives 0.
    const uint32_t copyable = s < readable ? std::min<uint32_t>(std::max(last, s), readable - 1) - s + 1 : 0;
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(copyable) * kBlock);

    // Unsigned 32-bit like the card's own numbers; a one-block record counts as one.
    const uint32_t span = std::max<uint32_t>(e - s, 1);
    uint8_t data[kBlock];
    for (uint32_t b = s;; ++b)
    {
        SDCardEvent progress(0);
        progress.setResult(kSdDownloadProgress);
        progress.setVariant(wxVariant(static_cast<double>(b - s + 1) * 100.0 / static_cast<double>(span)));
        send(progress, true);
        // Unreadable and unused blocks are left out, not written as zeros, so the result can be
        // shorter than the record's range.
        if (readBlockData(b, data, kBlock) && SDCardFileDownloader::blockHasData(data, kUsedTestBytes))
        {
            // A break discards what was gathered so far, leaving only the blocks from the last
            // break on: first bytes 5, 6, 9, 10 keep the blocks 9 and 10. The break reported for
            // the first block clears an empty buffer.
            if (entry.m_kind != 2 && isSequenceBreak(data))
                out.clear();
            out.insert(out.end(), data, data + kBlock);
        }
        // Tested after the progress event, whose handler may have interrupted the copy.
        if (b >= last || isInterrupted())
            break;
    }

    SDCardEvent result(0);
    if (isInterrupted())
    {
        result.setResult(kSdAborted);
        send(result, false);
        return;
    }
    // A log with no used blocks also ends here, with empty data.
    result.setResult(kSdDownloaded);
    result.setFileData(std::move(out));
    result.setIntValue2(entry.m_kind);
    send(result, false);
}
