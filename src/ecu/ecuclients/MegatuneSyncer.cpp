/*
 * Runs the synchronisation as a state machine driven by alternating write() and read() calls:
 * request states act in write(), waiting states in read(), and each handler picks the state that
 * follows. The usual path is the real-time answer, the size and CRC answer if the record asks for
 * it, then one round per page until the page index reaches the description's count. A retry is a
 * step back to a request state, which also restarts the shared pass counter. The answer buffer,
 * its length and the measuring flag serve both the real-time and the page stage, so each stage
 * must leave the flag set.
 */
#include "ecu/ecuclients/MegatuneSyncer.h"

#include "foundation/common/Logger.h"
#include "formats/description/VORUDescriptor.h"
#include "ecu/ecuclients/MegatuneConfig.h"
#include "ecu/ecuclients/MegatuneSyncerListener.h"
#include "ecu/ecuclients/DeviceDetector.h"
#include "ecu/eculink/ECUInfo.h"
#include "ecu/eculink/QuorDeviceControllerEvent.h"
#include "ecu/eculink/TimeoutListener.h"
#include "ecu/eculink/TxData.h"
#include "ecu/eculink/VORUPacket.h"
#include "ecu/eculink/VORUPacketHelper.h"
#include "ecu/eculink/VORUPacketList.h"

#include <wx/event.h>
#include <wx/string.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstring>

namespace
{
// Commands longer than this are refused, so the buffer handed to write() must hold at least this
// many bytes.
const size_t kCommandBufferSize = 256;

// The signature as the compiler spells it, its parameter list emptied.
wxString signatureOf(const char* prettyFunction)
{
    const wxString full(prettyFunction);
    return full.BeforeFirst('(') + "()";
}

void logSyncAt(const char* prettyFunction, int line, const wxString& text)
{
    // The text is appended after formatting rather than used as a format, so a percent sign in a
    // logged command stays literal.
    Logger::log(Logger::LEVEL_MESSAGE, signatureOf(prettyFunction) + wxString::Format(" in line:%d ", line) + text);
}

// A macro, because the function name and line number have to be those of the place that logs.
#define SYNC_LOG(text) logSyncAt(__PRETTY_FUNCTION__, __LINE__, (text))

// The block's last two bytes, low byte first; 0 for a block without them.
uint16_t receivedCrc(const uint8_t* bytes, int count)
{
    if (count < 2)
        return 0;
    return static_cast<uint16_t>(bytes[count - 2] | (bytes[count - 1] << 8));
}

bool validBlock(const uint8_t* bytes, int count)
{
    // The CRC is the block's last two bytes, so an empty answer or a single byte counts as invalid
    // without being checked.
    return count >= 2 && checkPacketCrc(bytes, static_cast<unsigned>(count));
}
}

MegatuneSyncer::MegatuneSyncer(wxEvtHandler* eventHandler, MegatuneSyncerListener* syncedListener,
                               TimeoutListener* timeoutListener, VORUDescriptor* descriptor, MegatuneConfig* config)
    : m_eventHandler(eventHandler),
      m_syncedListener(syncedListener),
      m_timeoutListener(timeoutListener),
      m_descriptor(descriptor),
      m_config(config)
{
    if (m_config)
    {
        // addPage() appends, so packets left in a record that was filled before would be followed
        // by a second set.
        m_config->clearPages();
        m_config->pageSizes.clear();
    }
}

MegatuneSyncer::~MegatuneSyncer() = default;

void MegatuneSyncer::write(uint8_t* buffer, int& length)
{
    // Without a record or a description there is nothing to synchronise into or from.
    if ((!m_config || !m_descriptor) && m_state != FAILED && m_state != SYNCED)
    {
        SYNC_LOG("no connection record or no page description!");
        m_state = FAILED;
        return;
    }
    switch (m_state)
    {
    case REQUEST_RT:
        requestRealtime(buffer, length);
        break;
    case REQUEST_SIZES:
        requestSizes(buffer, length);
        break;
    case REQUEST_PAGE:
        requestPage(buffer, length);
        break;
    case START_CHECK:
        startCheck(buffer, length);
        break;
    default:
        break;
    }
}

void MegatuneSyncer::read(uint8_t* data, int length)
{
    // The waiting handlers here take data[0] and ignore the rest, so the caller has to pass one
    // byte at a time. A length of 0 means a silent pass, which is what drives the time-outs.
    // Waiting states are reached through write(), which has checked the record and the
    // description, so the handlers use both without checking again.
    if (length > 0 && !data)
        length = 0;
    switch (m_state)
    {
    case WAIT_RT:
        waitRealtime(data, length);
        break;
    case WAIT_SIZES:
        waitSizes(data, length);
        break;
    case WAIT_PAGE:
        waitPage(data, length);
        break;
    case CHECKING:
        checking(data, length);
        break;
    case PAUSE:
        pause(data, length);
        break;
    default:
        break;
    }
}

bool MegatuneSyncer::isFinished()
{
    return m_state == FAILED || m_state == SYNCED;
}

void MegatuneSyncer::finish()
{
    // Call this once isFinished() is true: in an unfinished state it would report the pages as
    // synchronised and block the later, real report.
    if (m_reported)
        return;
    m_reported = true;
    if (m_state == FAILED)
    {
        if (m_timeoutListener)
            m_timeoutListener->OnTimeout();
    }
    else if (m_syncedListener)
    {
        m_syncedListener->OnPagesSynced();
    }
}

void MegatuneSyncer::OnDeviceFound(int /*deviceType*/, int /*deviceMode*/)
{
    m_state = FAILED;
}

void MegatuneSyncer::OnDeviceNotFound()
{
    m_state = FAILED;
}

// ---- real-time answer ----

void MegatuneSyncer::requestRealtime(uint8_t* buffer, int& length)
{
    SYNC_LOG("request Rt!");
    m_rxDataLength = 0;
    m_passCount = 0;
    // One byte per character, as the ECU reads it; a character beyond Latin-1 cannot go.
    int count = 0;
    for (wxUniChar c : m_config->realtimeCommand)
    {
        if (c.GetValue() > 0xFF || count >= static_cast<int>(kCommandBufferSize))
        {
            // The length becomes 0, so no part of a command goes out; the wait that follows then
            // runs into its time-out.
            SYNC_LOG("INVALID COMMAND - " + m_config->realtimeCommand);
            count = 0;
            break;
        }
        buffer[count++] = static_cast<uint8_t>(c.GetValue());
    }
    length = count;
    m_state = WAIT_RT;
}

void MegatuneSyncer::waitRealtime(uint8_t* data, int length)
{
    // Any check type other than CRC is handled by length: one answer is measured, and a second
    // must reach the same count.
    if (m_config->realtimeCheckType == MegatuneConfig::CRC)
        waitRtCrc(data, length);
    else if (m_measuring)
        waitRtLengthFirst(data, length);
    else
        waitRtLengthSecond(data, length);
}

void MegatuneSyncer::storeRealtimeByte(uint8_t byte)
{
    // With syncBufferSize at 128, the 129th byte goes to index 0 again, so an answer of 130 bytes
    // ends with a count of 2. That is below the default minimum of 50 and leads to another
    // request.
    if (m_rxDataLength > kBufferSize - 1 || m_rxDataLength >= m_config->syncBufferSize)
        m_rxDataLength = 0;
    m_rxBuffer[m_rxDataLength++] = byte;
}

void MegatuneSyncer::waitRtLengthFirst(uint8_t* data, int length)
{
    if (length > 0)
    {
        storeRealtimeByte(data[0]);
        return;
    }
    // The answer carries no length, so its end is taken from the silent passes used up. Bytes
    // return above without resetting the counter, so pauses before and within the answer add up.
    if (waitedAnotherPass(passLimit()))
        return;
    if (m_rxDataLength >= m_config->syncMinAnswer)
    {
        m_realtimeLength = m_rxDataLength;
        m_measuring = false;
        m_state = REQUEST_RT;
    }
    else if (m_rtRetryCount < m_maxRtRetries)
    {
        ++m_rtRetryCount;
        m_state = REQUEST_RT;
    }
    else if (m_rxDataLength == 0 && m_config->deviceType == ECUInfo::DEVICE_K5 && m_config->altRealtimeCommandAllowed)
    {
        // Older K5 firmware answers only "A"; the record keeps the fallback for the run-time
        // client.
        m_config->altRealtimeCommandAllowed = false;
        // The flag cleared above allows this switch once. With the retry count back at 0, "A" gets
        // a first try and three retries of its own.
        m_config->realtimeCommand = "A";
        m_rtRetryCount = 0;
        m_state = REQUEST_RT;
    }
    else
    {
        m_state = FAILED;
    }
}

void MegatuneSyncer::waitRtLengthSecond(uint8_t* data, int length)
{
    if (length > 0)
    {
        // The bytes are counted, not stored, and the answer is accepted as soon as the count
        // matches, without waiting for silence. An answer shorter than the measured one ends in
        // the time-out below and is not retried.
        if (++m_rxDataLength == m_realtimeLength)
        {
            m_measuring = true;
            m_config->realtimeLength = m_rxDataLength;
            realtimeDone();
        }
        return;
    }
    if (waitedAnotherPass(passLimit()))
        return;
    SYNC_LOG(wxString::Format("TIMEOUT - m_rxDataLength: %d", m_rxDataLength));
    // The page stage uses the same flag and must start by measuring.
    m_measuring = true;
    m_state = FAILED;
}

void MegatuneSyncer::waitRtCrc(uint8_t* data, int length)
{
    if (length > 0)
    {
        storeRealtimeByte(data[0]);
        return;
    }
    if (waitedAnotherPass(passLimit()))
        return;
    // An answer too short to hold a CRC fails at once, whereas one with a wrong CRC is requested
    // again up to three times.
    if (m_rxDataLength < 2)
    {
        m_state = FAILED;
        return;
    }
    // This length includes the two CRC bytes, and so does the realtimeLength stored in the record.
    m_realtimeLength = m_rxDataLength;
    if (checkRtCrc())
    {
        m_config->realtimeLength = m_realtimeLength;
        realtimeDone();
    }
    else
    {
        if (m_statistics)
            m_statistics->addCrcError();
        if (m_crcRetryCount < m_maxCrcRetries)
        {
            ++m_crcRetryCount;
            m_state = REQUEST_RT;
        }
        else
            m_state = FAILED;
    }
}

bool MegatuneSyncer::checkRtCrc()
{
    if (m_realtimeLength < 2 || m_realtimeLength > kBufferSize)
    {
        SYNC_LOG(wxString::Format("ERROR - m_realtimeLength: %d is invalid!", m_realtimeLength));
        return false;
    }
    return validBlock(m_rxBuffer, m_realtimeLength);
}

void MegatuneSyncer::realtimeDone()
{
    m_sizeCrcRetryCount = 0;
    m_state = m_config->ecuPageCrc ? REQUEST_SIZES : REQUEST_PAGE;
}

// ---- page sizes and CRCs ----

void MegatuneSyncer::requestSizes(uint8_t* buffer, int& length)
{
    buffer[0] = kSizesRequest;
    length = 1;
    m_passCount = 0;
    SYNC_LOG("request page size and crc!");
    m_state = WAIT_SIZES;
}

void MegatuneSyncer::waitSizes(uint8_t* data, int length)
{
    if (length > 0)
    {
        // putByte() returning true means a complete frame. Frames of other types are logged and
        // passed over, and the wait goes on under the same pass limit.
        if (m_frame.putByte(data[0]))
        {
            if (m_frame.getFrameType() == kSizesFrameType)
            {
                SYNC_LOG("page size and crc response!");
                setPagesSizeAndCrc(m_frame.getFrame());
                // Real-time CRC errors used the same counter; the first page should start with its
                // full number of retries.
                m_crcRetryCount = 0;
                m_state = REQUEST_PAGE;
                return;
            }
            SYNC_LOG(wxString::Format("frame of type 0x%02X ignored", m_frame.getFrameType() & 0xFF));
        }
        else if (m_frame.m_status == TriggerFrameFSMCRC::STATUS_BAD_FRAME && !m_frame.getFrame().empty())
        {
            if (m_statistics)
                m_statistics->addPageError();
            m_passCount = 0;
            sizesAttemptFailed();
            return;
        }
    }
    if (waitedAnotherPass(passLimit()))
        return;
    sizesAttemptFailed();
}

void MegatuneSyncer::sizesAttemptFailed()
{
    // Counts 0, 1 and 2 lead to a new request, so the fourth failed attempt ends the
    // synchronisation.
    if (m_sizeCrcRetryCount <= 2)
    {
        ++m_sizeCrcRetryCount;
        m_state = REQUEST_SIZES;
    }
    else
    {
        m_state = FAILED;
    }
}

bool MegatuneSyncer::setPagesSizeAndCrc(const wxArrayInt& frame)
{
    const int total = static_cast<int>(frame.size());
    // The frame has three bytes per page and three at its end, so its length is a multiple of
    // three. A length of 3 would mean no pages and is refused too.
    if (total <= 3 || total % 3 != 0)
    {
        SYNC_LOG(wxString::Format("page size and crc response of %d bytes refused", total));
        return false;
    }
    // Nine bytes mean two pages: bytes 0 to 3 are the CRCs, low byte first, and bytes 4 and 5 the
    // sizes. With 34 12 78 56 10 20 (hex) at the front, page 0 has CRC 0x1234 and size 16, stored
    // as 18 because the record counts the two CRC bytes.
    const int pages = (total - 3) / 3;
    for (int i = 0; i < pages; ++i)
    {
        const int crc = (frame[2 * i] & 0xFF) | ((frame[2 * i + 1] & 0xFF) << 8);
        const int size = frame[2 * pages + i] & 0xFF;
        SYNC_LOG(wxString::Format("page: %d, size: %d, crc: %04X", i, size, crc));
        const int page = m_descriptor ? m_descriptor->getPageIdByEcuId(i) : -1;
        // The ECU numbers its pages by position; a position the description does not know is left
        // out of the record.
        if (page == -1)
            continue;
        SYNC_LOG(wxString::Format("ecuPageId: %d, qtPageNo: %d", i, page));
        m_config->pageSizes[page] = size + 2;
        m_config->pageCrcs[page] = static_cast<uint32_t>(crc);
        m_announcedPages.insert(page);
    }
    return true;
}

// ---- pages ----

void MegatuneSyncer::requestPage(uint8_t* buffer, int& length)
{
    // This is the successful end: nextPage() returns here after the last page, and a description
    // without pages finishes on the first call.
    if (m_pageIndex >= m_descriptor->getPageCount())
    {
        m_state = SYNCED;
        return;
    }
    m_page = m_descriptor->getPageIdAt(m_pageIndex);
    if (m_page == -1)
    {
        SYNC_LOG(wxString::Format("PAGE NOT FOUND - page idx: %d ", m_pageIndex));
        // A skipped page still counts, so the progress reaches its total.
        postProgress();
        // The state stays REQUEST_PAGE, so the next write() goes on with the following page.
        ++m_pageIndex;
        return;
    }
    m_rxDataLength = 0;
    m_passCount = 0;
    m_overrun = false;
    const wxString text = m_descriptor->getPageReadCommand(m_page);
    const std::unique_ptr<TxData> command = createTxData(text, m_config->deviceType);
    if (!command || command->len <= 0 || command->len > static_cast<int>(kCommandBufferSize))
    {
        SYNC_LOG("INVALID COMMAND - " + text);
        postProgress();
        ++m_pageIndex;
        return;
    }
    std::memcpy(buffer, command->data, static_cast<size_t>(command->len));
    length = command->len;
    // One deadline for the whole answer, which received bytes do not extend: a time-out of 10
    // gives 522 ms.
    m_timer.start(static_cast<unsigned>(std::max(m_timeout, 0) + kPageExtraTimeout));
    m_state = WAIT_PAGE;
}

void MegatuneSyncer::waitPage(uint8_t* data, int length)
{
    // Known sizes allow a page to finish at its last byte. Without them the CRC variant has to
    // wait for the timer, and without a CRC the page is read twice, first for its length and then
    // for its content.
    if (m_config->pageCheckType == MegatuneConfig::CRC)
    {
        if (m_config->ecuPageCrc)
            waitPageCrcSizeKnown(data, length);
        else
            waitPageCrc(data, length);
    }
    else if (m_measuring)
    {
        waitPageLengthFirst(data, length);
    }
    else
    {
        waitPageSecond(data, length);
    }
}

void MegatuneSyncer::waitPageLengthFirst(uint8_t* /*data*/, int length)
{
    if (length > 0)
    {
        // The confirming read stores the page, so a page the buffer cannot hold is refused
        // as soon as it shows.
        if (++m_rxDataLength > kBufferSize)
        {
            SYNC_LOG(wxString::Format("PAGE TOO LONG - page: %d, size: more than %d bytes", m_page, kBufferSize));
            m_state = FAILED;
        }
        return;
    }
    // The page counts as complete on the first silent pass after the deadline, so measuring takes
    // the full time even for a short page.
    if (!m_timer.isExpired())
    {
        idleSleep();
        return;
    }
    // Complete silence may mean the device is gone, so the device check runs before the
    // synchronisation fails.
    if (m_rxDataLength == 0)
    {
        m_state = START_CHECK;
        return;
    }
    m_pageSize = m_rxDataLength;
    m_measuring = false;
    // The page index has not moved, so the same page is requested again and this time stored.
    m_state = REQUEST_PAGE;
}

void MegatuneSyncer::waitPageSecond(uint8_t* data, int length)
{
    if (length > 0)
    {
        if (m_rxDataLength >= kBufferSize || m_rxDataLength >= m_pageSize)
        {
            // Cannot happen with a measured size within the buffer; never write past it.
            m_measuring = true;
            m_state = FAILED;
            return;
        }
        m_rxBuffer[m_rxDataLength++] = data[0];
        if (m_rxDataLength == m_pageSize)
        {
            SYNC_LOG(wxString::Format("PAGE SIZE VERIFIED! - page: %d, size: %d", m_page, m_pageSize));
            // No CRC is expected in this mode, so all received bytes are page image and the stored
            // size has no two bytes added.
            storePage(m_pageSize);
            m_config->pageSizes[m_page] = m_pageSize;
            m_measuring = true;
            nextPage();
        }
        return;
    }
    if (waitedAnotherPass(passLimit() + kPageExtraTimeout))
        return;
    m_measuring = true;
    m_state = FAILED;
}

void MegatuneSyncer::waitPageCrc(uint8_t* data, int length)
{
    // Once the buffer is full, further bytes are dropped and fall through to the timer check, so
    // an endless answer cannot hold the wait open.
    if (length > 0 && storePageByte(data[0]))
        return;
    if (!m_timer.isExpired())
    {
        idleSleep();
        return;
    }
    if (!validBlock(m_rxBuffer, m_rxDataLength))
    {
        if (m_statistics)
            m_statistics->addPageError();
        m_state = START_CHECK;
        return;
    }
    // Of 130 received bytes, 128 are the image and the last two the CRC, while the recorded size
    // stays 130.
    storePage(m_rxDataLength - 2);
    m_config->pageSizes[m_page] = m_rxDataLength;
    m_config->pageCrcs[m_page] = receivedCrc(m_rxBuffer, m_rxDataLength);
    nextPage();
}

void MegatuneSyncer::waitPageCrcSizeKnown(uint8_t* data, int length)
{
    // A page without an announced size reads as 0 here. No received count matches that, so it ends
    // through the timer as a failure.
    const int expected = m_config->pageSizes[m_page];
    if (length > 0 && storePageByte(data[0]))
    {
        if (m_overrun)
        {
            // Each extra byte restarts the quiet time, so the answer is judged after its last byte
            // and not in the middle.
            m_quietTimer.start(kOverrunQuietMs);
            return;
        }
        if (m_rxDataLength != expected)
        {
            // Checked although a byte has just arrived, so that an answer trickling in cannot
            // outlast the deadline.
            if (m_timer.isExpired())
            {
                SYNC_LOG(waitText(expected));
                shortPageEnded(expected);
            }
            return;
        }
        if (!validBlock(m_rxBuffer, m_rxDataLength))
        {
            // Damaged on the way, or the first bytes of a longer page whose CRC is still to
            // come: told apart once the line is quiet.
            m_overrun = true;
            m_quietTimer.start(kOverrunQuietMs);
            return;
        }
        // The record may still hold CRCs from before this exchange, so the comparison below
        // applies just to pages announced in it.
        const uint32_t ecuCrc = m_config->pageCrcs[m_page];
        const uint16_t rxCrc = receivedCrc(m_rxBuffer, m_rxDataLength);
        SYNC_LOG(wxString::Format("ecuCrc: %04X, rxCrc: %04X", ecuCrc, rxCrc));
        // A page that arrived intact but is not the one the ECU announced is as bad as a
        // garbled one.
        if (m_announcedPages.count(m_page) && ecuCrc != rxCrc)
        {
            SYNC_LOG(wxString::Format("ECU CRC MISMATCH - page: %d, ecuCrc: %04X, rxCrc: %04X", m_page, ecuCrc, rxCrc));
            badPage();
            return;
        }
        storePage(m_rxDataLength - 2);
        // The retry allowance is per page; errors on this page must not shorten that of the next.
        m_crcRetryCount = 0;
        nextPage();
        return;
    }
    idleSleep();
    // The wait is logged once, as it ends, not at every pass of it.
    if (m_overrun)
    {
        // The overall deadline also ends the wait, in case the line does not fall quiet.
        if (m_quietTimer.isExpired() || m_timer.isExpired())
        {
            SYNC_LOG(waitText(expected));
            longPageEnded(expected);
        }
        return;
    }
    if (m_timer.isExpired())
    {
        SYNC_LOG(waitText(expected));
        shortPageEnded(expected);
    }
}

wxString MegatuneSyncer::waitText(int expected) const
{
    return wxString::Format("m_page: %d, m_rxDataLength: %d, pageSize: %d", m_page, m_rxDataLength, expected);
}

void MegatuneSyncer::shortPageEnded(int expected)
{
    // A valid CRC shows that the answer is whole but shorter than announced, which is worth
    // another request. Anything else is a cut answer and fails without a retry.
    if (expected >= 2 && m_rxDataLength >= 2 && validBlock(m_rxBuffer, m_rxDataLength))
        pageOfAnotherSize(expected);
    else
        pageAnswerCut();
}

void MegatuneSyncer::longPageEnded(int expected)
{
    // With 130 bytes expected, 194 bytes with a valid CRC are a whole page of 192 instead of 128.
    // An answer of exactly the expected size gets here because its CRC was wrong, and counts as
    // damaged.
    if (m_rxDataLength > expected && validBlock(m_rxBuffer, m_rxDataLength))
    {
        pageOfAnotherSize(expected);
        return;
    }
    // Damaged on the way: the line's error.
    if (m_statistics)
        m_statistics->addPageError();
    badPage();
}

void MegatuneSyncer::pageOfAnotherSize(int expected)
{
    // Both sizes are given without the CRC bytes, as image sizes.
    const RealtimeStatistics::PageOfAnotherSize page{m_page, expected - 2, m_rxDataLength - 2};
    SYNC_LOG(wxString::Format("PAGE SIZE MISMATCH - page: %d, expected: %d, received: %d", page.page, page.expected,
                              page.received));
    if (m_statistics)
        m_statistics->notePageOfAnotherSize(page);
    badPage();
}

void MegatuneSyncer::pageAnswerCut()
{
    // Part of the answer came: bytes lost on the line, not a device that stayed silent.
    if (m_rxDataLength > 0 && m_statistics)
        m_statistics->addPageError();
    m_state = FAILED;
}

void MegatuneSyncer::badPage()
{
    // Damaged answers, CRC mismatches and unexpected sizes share this counter: a page gets four
    // attempts in all, with 256 ms between them.
    if (m_crcRetryCount < m_maxCrcRetries)
    {
        ++m_crcRetryCount;
        m_delayTimer.start(kBadPagePauseMs);
        m_nextState = REQUEST_PAGE;
        m_state = PAUSE;
    }
    else
    {
        m_state = FAILED;
    }
}

bool MegatuneSyncer::storePageByte(uint8_t byte)
{
    if (m_rxDataLength > kBufferSize - 1)
        return false;
    m_rxBuffer[m_rxDataLength++] = byte;
    return true;
}

void MegatuneSyncer::storePage(int count)
{
    postProgress();
    VORUPacketList packets =
        VORUPacketHelper::pageToPackets(*m_descriptor, m_rxBuffer, static_cast<size_t>(std::max(count, 0)), m_page);
    for (VORUPacket* packet : packets)
        m_config->addPage(packet);
    // The record owns the packets now. This list must be one that does not delete its contents, or
    // the record would be left with dangling pointers.
    packets.Clear();
}

void MegatuneSyncer::postProgress()
{
    if (!m_eventHandler)
        return;
    auto* event = new QuorDeviceControllerEvent(QuorDeviceControllerEvent::QDC_EVENT_DEVICE_PAGE_SYNCED);
    event->setPageCount(m_descriptor->getPageCount());
    // The index is sent counting from 1, so progress has to be posted before m_pageIndex moves on;
    // the first page of five reports 1 of 5.
    event->setPageIndex(m_pageIndex + 1);
    // QueueEvent() takes ownership of the event, so it must be neither deleted nor used after this
    // call.
    m_eventHandler->QueueEvent(event);
}

void MegatuneSyncer::nextPage()
{
    ++m_pageIndex;
    m_state = REQUEST_PAGE;
}

// ---- device check and pause ----

void MegatuneSyncer::startCheck(uint8_t* buffer, int& length)
{
    m_detector = std::make_unique<DeviceDetector>(this);
    m_detector->m_timeout = m_timeout;
    m_detector->m_interWriteDelay = m_interWriteDelay;
    m_detector->setIdleSleep(m_idleSleep);
    // The detector's request goes out in this same pass, and its answer is collected from the next
    // read() on.
    m_detector->write(buffer, length);
    m_state = CHECKING;
}

void MegatuneSyncer::checking(uint8_t* data, int length)
{
    if (!m_detector)
    {
        m_state = FAILED;
        return;
    }
    m_detector->read(data, length);
    if (m_detector->isFinished())
    {
        m_detector->finish();
        // Whatever the detector reported, the pages could not be read.
        m_state = FAILED;
    }
}

void MegatuneSyncer::pause(uint8_t* /*data*/, int length)
{
    // Bytes arriving during the pause are dropped, so the tail of a bad answer does not end up in
    // the next one.
    if (length == 0)
        idleSleep();
    if (m_delayTimer.isExpired())
        m_state = m_nextState;
}

void MegatuneSyncer::idleSleep()
{
    // A negative value would turn into a huge unsigned sleep, hence the lower bound of 0.
    wxMilliSleep(static_cast<unsigned long>(std::max(m_idleSleep, 0)));
}

bool MegatuneSyncer::waitedAnotherPass(unsigned limit)
{
    // With a limit of 10, nine passes sleep and return true and the tenth returns false. A limit
    // of 0 gives up on the first pass.
    if (++m_passCount >= limit)
        return false;
    idleSleep();
    return true;
}

unsigned MegatuneSyncer::passLimit() const
{
    // The time-out value is used as a number of passes here, so the real waiting time also depends
    // on m_idleSleep.
    return static_cast<unsigned>(std::max(m_timeout, 0));
}
