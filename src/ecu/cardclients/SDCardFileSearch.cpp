/*
 * Finds the logs on the card in stages: a status poll, a doubling and halving search for the last
 * used block, a read of that block for the record length, then the directory blocks from 0 on.
 * write() sends the request of the current stage and read() collects the answer a byte a call. A
 * block request that times out goes back through the poll, and m_stateAfterStatus names the stage
 * to resume. buildRecords() turns the collected entries into the shared cached list, which
 * finish() posts. While that list is current, the card is not read at all.
 */
#include "ecu/cardclients/SDCardFileSearch.h"

#include "ecu/cardclients/SDCardEvent.h"
#include "ecu/cardclients/SDCardFileDownloader.h"
#include "foundation/common/Logger.h"
#include "foundation/common/QuorContextHelper.h"
#include "foundation/config/FirmwareInfo.h"
#include "foundation/config/FirmwareVersion.h"

#include <wx/event.h>
#include <wx/utils.h>

#include <cstring>

namespace
{
const unsigned kAnswerSize = SDCardFileDownloader::kBlockAnswerSize;
const unsigned kBlockSize = SDCardFileDownloader::kBlockSize;
}

SDCardFileSearch::SDCardFileSearch(wxEvtHandler* handler)
    : m_handler(handler),
      m_state(STATE_SEND_STATUS),
      m_stateAfterStatus(STATE_PROBE),
      m_position(kLowerBound),
      m_lowerBound(kLowerBound),
      m_endBlock(0),
      m_recordLength(0),
      m_depth(0),
      m_step(1),
      m_growing(true),
      m_rxCount(0),
      m_result(kSdListFound),
      m_emptyReads(0),
      m_retries(0),
      m_busyCount(0),
      m_listRead(true)
{
    std::memset(m_rx, 0, sizeof(m_rx));
    if (!SDCardFileDownloader::needsReread())
    {
        // finish() then posts the cached list and, as m_listRead is false, leaves its time stamp
        // alone.
        m_state = STATE_FINISHED;
        m_listRead = false;
    }
}

void SDCardFileSearch::write(uint8_t* buffer, int& length)
{
    m_timeout = static_cast<int>(kEmptyReadLimit);
    switch (m_state)
    {
    case STATE_SEND_STATUS:
        std::memcpy(buffer, "msdmss", 6);
        length = 6;
        m_state = STATE_READ_STATUS;
        break;
    case STATE_SEND_MSD:
        std::memcpy(buffer, "msd", 3);
        length = 3;
        m_state = STATE_PAUSE;
        break;
    case STATE_PROBE:
        if (m_growing)
        {
            m_position |= m_step;
            m_step *= 2;
            ++m_depth;
        }
        sendBlock(buffer, length, m_position, true);
        Logger::logMessage(0, "Command=%s", wxString(reinterpret_cast<const char*>(buffer), size_t(length)));
        m_state = STATE_PROBE_ANSWER;
        break;
    case STATE_END_REQUEST:
        sendBlock(buffer, length, m_endBlock, false);
        m_state = STATE_END_ANSWER;
        break;
    case STATE_DIR_REQUEST:
        getInode(buffer, length);
        m_state = STATE_DIR_ANSWER;
        break;
    // This state and the next send nothing: the work is done inside write(), and length stays as
    // passed.
    case STATE_BUILD:
        buildRecords();
        break;
    case STATE_ENDING:
        m_state = STATE_FINISHED;
        break;
    default:
        break;
    }
}

void SDCardFileSearch::read(uint8_t* data, int length)
{
    m_idleSleep = 2;
    switch (m_state)
    {
    case STATE_READ_STATUS:
        checkStatusBeforeGet(data, length);
        break;
    // The reply to "msd" is not examined; the next read, even an empty one, starts the pause and
    // then a new poll.
    case STATE_PAUSE:
        wxMilliSleep(1000);
        m_state = STATE_SEND_STATUS;
        break;
    case STATE_PROBE_ANSWER:
        if (collect(data, length))
            probeAnswered();
        break;
    case STATE_END_ANSWER:
        if (collect(data, length))
            endBlockAnswered();
        break;
    case STATE_DIR_ANSWER:
        if (collect(data, length))
            directoryAnswered();
        break;
    default:
        break;
    }
}

bool SDCardFileSearch::isFinished()
{
    return m_state == STATE_FINISHED || m_state == STATE_FINISHED_TIMEOUT;
}

// -42 and -22 are internal codes, not list outcomes. They are sorted out first, so neither a time
// stamp nor a list goes with them.
void SDCardFileSearch::finish()
{
    Logger::logMessage(0, "%s in line:%d", __PRETTY_FUNCTION__, __LINE__);
    if (m_result == -42)
    {
        Logger::logMessage(0, "%s in line:%d Timeout", __PRETTY_FUNCTION__, __LINE__);
        post(kSdTimeout);
        return;
    }
    if (m_result == -22)
    {
        Logger::logMessage(0, "%s in line:%d msd/mss failed)", __PRETTY_FUNCTION__, __LINE__);
        post(kSdUnknownStatus);
        return;
    }
    if (m_listRead)
        SDCardFileDownloader::stampListTime();
    if (!m_handler)
        return;
    SDCardEvent event(0);
    event.setResult(kSdListReady);
    event.setIntValue(m_result);
    event.setEntries(SDCardFileDownloader::getCachedList());
    m_handler->AddPendingEvent(event);
}

void SDCardFileSearch::post(int code)
{
    if (!m_handler)
        return;
    SDCardEvent event(0);
    event.setResult(code);
    m_handler->AddPendingEvent(event);
}

// '0' resumes the stage in m_stateAfterStatus, '1' leads to "msd" and a new poll. 'u' keeps this
// state, so the next byte is judged without sending "msdmss" again, and more than kBusyLimit of
// them end the search. An unanswered poll ends it too, without the retries that block requests
// get.
void SDCardFileSearch::checkStatusBeforeGet(uint8_t* data, int length)
{
    if (length == 0)
    {
        ++m_emptyReads;
        wxMilliSleep(2);
        if (m_emptyReads > kEmptyReadLimit)
        {
            m_result = -42;
            m_state = STATE_FINISHED_TIMEOUT;
        }
        return;
    }
    m_emptyReads = 0;
    switch (data[0])
    {
    case '0':
        Logger::logMessage(0, "%s in line:%d mss OK", __PRETTY_FUNCTION__, __LINE__);
        m_busyCount = 0;
        m_state = m_stateAfterStatus;
        break;
    case 'u':
        ++m_busyCount;
        wxMilliSleep(100);
        if (m_busyCount > kBusyLimit)
        {
            Logger::logMessage(0, "%s in line:%d ERROR: mss still responding 'u' after %d tries", __PRETTY_FUNCTION__,
                               __LINE__, int(kBusyLimit));
            m_result = -22;
            m_state = STATE_FINISHED;
        }
        break;
    case '1':
        Logger::logMessage(0, "%s in line:%d mss returned 1, sending msd", __PRETTY_FUNCTION__, __LINE__);
        m_busyCount = 0;
        m_state = STATE_SEND_MSD;
        break;
    default:
        break;
    }
}

// Has to precede each answer that collect() gathers, since it empties the receive buffer.
// m_retries is left alone, or repeats would never reach their limit. The flag affects just the
// case of the digits: block 171 is "msg0000AB" or "msg0000ab".
void SDCardFileSearch::sendBlock(uint8_t* buffer, int& length, uint32_t block, bool upper)
{
    std::memset(m_rx, 0, sizeof(m_rx));
    m_rxCount = 0;
    m_emptyReads = 0;
    const wxString command = wxString::Format(upper ? "msg%06X" : "msg%06x", block & 0xFFFFFFu);
    const wxScopedCharBuffer bytes = command.ToAscii();
    std::memcpy(buffer, bytes.data(), bytes.length());
    length = static_cast<int>(bytes.length());
}

void SDCardFileSearch::getInode(uint8_t* buffer, int& length)
{
    sendBlock(buffer, length, m_position, false);
    Logger::logMessage(0, "%s in line:%d %s", __PRETTY_FUNCTION__, __LINE__,
                       wxString(reinterpret_cast<const char*>(buffer), size_t(length)));
    post(kSdSearching);
}

// Returns true once all 514 bytes are in m_rx. On a time-out requestTimedOut() has already changed
// m_state, and the false keeps the caller from evaluating a partial answer.
bool SDCardFileSearch::collect(const uint8_t* data, int length)
{
    if (length == 0)
    {
        ++m_emptyReads;
        wxMilliSleep(2);
        if (m_emptyReads > kEmptyReadLimit)
            requestTimedOut();
        return false;
    }
    m_emptyReads = 0;
    if (m_rxCount < kAnswerSize)
        m_rx[m_rxCount++] = data[0];
    return m_rxCount >= kAnswerSize;
}

void SDCardFileSearch::requestTimedOut()
{
    if (++m_retries > kRetryLimit)
    {
        m_result = -42;
        m_state = STATE_FINISHED_TIMEOUT;
        return;
    }
    switch (m_state)
    {
    case STATE_PROBE_ANSWER:
        // A doubling probe is written again with the same bit; a halving one is simply
        // asked again, with its own step, so the repeat decides what the first would have.
        if (m_growing)
            m_step /= 2;
        m_stateAfterStatus = STATE_PROBE;
        break;
    case STATE_END_ANSWER:
        m_stateAfterStatus = STATE_END_REQUEST;
        break;
    default:
        m_stateAfterStatus = STATE_DIR_REQUEST;
        break;
    }
    m_emptyReads = 0;
    m_state = STATE_SEND_STATUS;
}

// Takes the used blocks to lie without a gap, so that a blank one means past the end. With a lower
// bound of 0 and data in blocks 0 to 5, growing probes 1, 3 and 7, which is blank; halving then
// asks 8, 8, 4, 6 and 5 and ends on 5.
void SDCardFileSearch::probeAnswered()
{
    const bool blank = SDCardFileDownloader::isBlockBlank(m_rx, kBlockSize);
    if (m_growing)
    {
        if (blank)
        {
            // In that example 7 becomes 8 and the step 16, one bit above it. The first halving
            // answer therefore clears nothing, and block 8 is asked again with step 8.
            m_position += 1;
            m_step *= 2;
            m_growing = false;
            ++m_depth;
        }
    }
    else
    {
        // Blank means that the bit tried last was too much, so it is taken out before the next
        // lower bit is tried.
        if (blank)
            m_position &= ~m_step;
        m_step /= 2;
        m_position |= m_step;
        if (m_position < m_lowerBound)
            m_position = m_lowerBound;
        --m_depth;
    }
    post(kSdSearching);
    m_retries = 0;
    // A depth of 4 takes five answers to fall to -1. By then the step has reached 0, so m_position
    // is final.
    if (m_depth < 0)
    {
        m_endBlock = m_position;
        m_state = STATE_END_REQUEST;
    }
    else
    {
        m_state = STATE_PROBE;
    }
}

// Takes the record length from byte 510 of the last used block. -1 marks a bad CRC and -2 an
// unusable value; both lie outside the 64 to 75 that buildRecords() accepts, so the default length
// applies.
void SDCardFileSearch::endBlockAnswered()
{
    if (!SDCardFileDownloader::checkBlockCrc(m_rx, kAnswerSize))
        m_recordLength = -1;
    else if (m_rx[510] >= 1 && m_rx[510] <= 254)
        m_recordLength = m_rx[510];
    else
        m_recordLength = -2;
    // From here on m_position counts directory blocks.
    m_position = 0;
    m_retries = 0;
    m_state = STATE_DIR_REQUEST;
}

// Handles one directory block and asks for the next, until a blank one ends the directory. Entries
// start at byte 8, behind the marker, the version and the format.
void SDCardFileSearch::directoryAnswered()
{
    if (SDCardFileDownloader::isBlockBlank(m_rx, kBlockSize))
    {
        m_state = STATE_BUILD;
        return;
    }
    if (!SDCardFileDownloader::hasMarker(m_rx))
    {
        Logger::logMessage(0, "%s in line:%d directory block %u has no marker", __PRETTY_FUNCTION__, __LINE__,
                           m_position);
        SDCardFileDownloader::setReread(false);
        m_result = kSdListNotQuor;
        m_state = STATE_ENDING;
        return;
    }

    // Compared as numbers: as text "1.1.100" would sort below "1.1.87", and the card stores
    // the version in decimal digits, not in the packed word of the identity.
    auto* info = wxDynamicCast(QuorContextHelper::getObject("FirmwareInfo"), FirmwareInfo);
    if (info && info->getVersion() >= FirmwareVersion(1, 1, 87))
    {
        const FirmwareVersion card = SDCardFileDownloader::getVersion(m_rx);
        // A difference is reported and reading goes on. The test runs for each directory block, so
        // the event can come more than once.
        if (card != info->getVersion())
        {
            if (m_handler)
            {
                SDCardEvent event(0);
                event.setResult(kSdCardVersion);
                event.setText(wxString::Format("%d.%d.%d", card.m_major, card.m_minor, card.m_build));
                m_handler->AddPendingEvent(event);
            }
        }
    }

    const uint8_t format = SDCardFileDownloader::getDirectoryFormat(m_rx);
    unsigned entrySize = 0;
    if (format == 1)
        entrySize = 3;
    else if (format == 2)
        entrySize = 4;
    else if (format == 3)
        entrySize = 8;
    if (entrySize == 0)
    {
        Logger::logMessage(0, "%s in line:%d unknown entry format %d", __PRETTY_FUNCTION__, __LINE__, int(format));
        SDCardFileDownloader::setReread(false);
        m_result = kSdListEmpty;
        m_state = STATE_ENDING;
        return;
    }
    for (unsigned offset = 8; offset + entrySize <= kBlockSize; offset += entrySize)
    {
        const uint8_t* e = m_rx + offset;
        // A big-endian 24-bit number counting half blocks: 0x002000 is 8192 and gives block 4096.
        // A result of 0 ends the entries of this directory block.
        const uint32_t start = (uint32_t(e[0]) << 16) | (uint32_t(e[1]) << 8) | e[2];
        const uint32_t first = start / 2;
        if (first == 0)
            break;
        // The four vectors must grow together, since buildRecords() reads them by one index. -1
        // stands for a field that the format lacks.
        m_firstBlocks.push_back(first);
        m_kinds.push_back(format == 1 ? 1 : e[3]);
        m_fwWords.push_back(format == 3 ? e[4] * 256 + e[5] : -1);
        m_serials.push_back(format == 3 ? e[6] * 256 + e[7] : -1);
    }
    ++m_position;
    m_retries = 0;
    m_state = STATE_DIR_REQUEST;
}

void SDCardFileSearch::buildRecords()
{
    if (m_firstBlocks.empty())
    {
        m_result = kSdListEmpty;
        m_state = STATE_ENDING;
        return;
    }
    const int recordLength = (m_recordLength < 64 || m_recordLength > 75) ? kDefaultRecordLength : m_recordLength;
    SDFileEntryArray list;
    for (size_t i = 0; i < m_firstBlocks.size(); ++i)
    {
        MMCFilesDesc record;
        record.m_firstBlock = m_firstBlocks[i];
        // A log ends where the next one begins: starts 100 and 160 with end block 200 give 100 to
        // 159 and 160 to 200.
        record.m_lastBlock = i + 1 < m_firstBlocks.size() ? m_firstBlocks[i + 1] - 1 : m_endBlock;
        // Skips one-block logs and repeated or descending starts, which also keeps the unsigned
        // block count below from wrapping.
        if (record.m_firstBlock >= record.m_lastBlock)
            continue;
        const unsigned blocks = record.m_lastBlock - record.m_firstBlock + 1;
        record.m_recordLength = recordLength;
        record.m_kind = static_cast<uint8_t>(m_kinds[i]);
        if (m_kinds[i] == 1)
        {
            record.m_duration = SDCardFileDownloader::logSeconds(blocks, unsigned(recordLength));
            record.m_durationApprox = false;
        }
        else if (m_kinds[i] == 2)
        {
            record.m_duration = SDCardFileDownloader::logSecondsKind2(blocks);
            record.m_durationApprox = true;
        }
        // SDCardFileDownloader clips its range to this block.
        record.m_cardLastBlock = static_cast<int>(m_endBlock);
        record.m_fwVersionWord = m_fwWords[i];
        record.m_serialNumber = m_serials[i];
        list.Add(record);
    }
    m_result = kSdListFound;
    // List first, flag second: a thread that sees the flag cleared then finds the new list.
    SDCardFileDownloader::setCachedList(list);
    SDCardFileDownloader::setReread(false);
    m_state = STATE_ENDING;
}
