/*
 * Samples a log with a state machine that write() and read() drive in turn: once the status answer
 * is '0', blocks are requested one by one, gathered in m_rx and judged by blockComplete(). A good
 * block leads straight to the next one, while a bad or late one goes back through the status
 * request. The first block is taken as the header and not counted. Kind 1 figures build up in
 * m_display and kind 2 figures in m_stats, and computeResult() finishes them before finish() posts
 * the map. m_state is atomic because interrupt() can change it between two steps.
 */
#include "ecu/cardclients/SDCardFileSummary.h"

#include "ecu/cardclients/SDCardEvent.h"
#include "ecu/cardclients/SDCardFileDownloader.h"
#include "ecu/cardclients/SDSummaryFigures.h"
#include "foundation/common/Logger.h"

#include <wx/event.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstring>

namespace
{
const unsigned kSummaryAnswerSize = SDCardFileDownloader::kBlockAnswerSize;
const unsigned kSummaryBlockSize = SDCardFileDownloader::kBlockSize;
}

SDCardFileSummary::SDCardFileSummary(const MMCFilesDesc& file, wxEvtHandler* handler)
    : m_handler(handler),
      m_state(STATE_SEND_STATUS),
      m_sendFlag(true),
      m_headerPending(true),
      m_rxCount(0),
      m_kind(file.m_kind),
      m_currentBlock(file.m_firstBlock),
      m_firstBlock(file.m_firstBlock),
      m_lastBlock(file.m_lastBlock),
      m_step(1),
      m_samples(0),
      m_retries(0),
      m_busyCount(0),
      m_timeouts(0)
{
    std::memset(m_rx, 0, sizeof(m_rx));
    // No sample count would divide by zero: one sample then.
    const unsigned samples = file.m_summarySamples > 0 ? unsigned(file.m_summarySamples) : 1u;
    // A last block at or below the first gives span 0 instead of an unsigned wrap; the step is
    // then 1 and the run ends after the first block.
    const unsigned span = m_lastBlock > m_firstBlock ? m_lastBlock - m_firstBlock : 0u;
    // The division rounds down, so more blocks than asked for may be read: blocks 1000 to 1250
    // with 100 samples give 250 / 100 = 2, which reads 126 blocks, header included. The lower
    // bound of 1 keeps m_currentBlock moving forward.
    m_step = static_cast<int>(std::max(1u, span / samples));

    // countKind1() reads these entries back, so they must start at zero. During a kind 1 run the
    // two AVG entries hold plain sums and the two On entries hold block counts until
    // computeResult() runs.
    m_display["Max RPM"] = 0L;
    m_display["AVG RPM"] = 0L;
    m_display["Max MAP"] = 0L;
    m_display["AVG MAP"] = 0L;
    m_display["ALS On"] = 0L;
    m_display["Launch On"] = 0L;
    m_display["#debug_hasvalidGPS"] = false;
    m_display["GPS DateTime"] = "not present";
    m_display["#debug_datatype"] = static_cast<long>(m_kind);
    if (file.m_fwVersionWord < 0)
    {
        m_display["FW version"] = "unknown";
    }
    else
    {
        int major = 0, minor = 0, build = 0, variant = 0;
        SDCardFileDownloader::splitPackedVersion(file.m_fwVersionWord, major, minor, build, variant);
        m_display["FW version"] = wxString::Format("%d.%d.%02d (%d)", major, minor, build, variant);
    }
    m_display["Serial #"] = file.m_serialNumber < 0 ? wxString("not present")
                                                    : wxString::Format("%06d", file.m_serialNumber);
}

void SDCardFileSummary::write(uint8_t* buffer, int& length)
{
    m_timeout = static_cast<int>(kAnswerMs);
    m_interWriteDelay = 0;
    const int state = m_state.load();
    if (state == STATE_SEND_STATUS)
    {
        std::memcpy(buffer, "mss", 3);
        length = 3;
        m_timer.start(kAnswerMs);
        // An interrupt that came meanwhile must stay.
        int expected = STATE_SEND_STATUS;
        // The state advances only if it is still the one acted on; a plain store here could
        // overwrite STATE_INTERRUPTED.
        m_state.compare_exchange_strong(expected, STATE_READ_STATUS);
    }
    else if (state == STATE_BLOCK_REQUEST && m_sendFlag)
    {
        // A repeated request must start with an empty buffer, or its bytes would be appended to
        // the rest of the failed answer.
        std::memset(m_rx, 0, sizeof(m_rx));
        m_rxCount = 0;
        postProgress();
        // The mask keeps the number to six hex digits, so the command is nine characters long:
        // block 300 is sent as "msg00012C".
        const wxScopedCharBuffer bytes = wxString::Format("msg%06X", m_currentBlock & 0xFFFFFFu).ToAscii();
        std::memcpy(buffer, bytes.data(), bytes.length());
        length = static_cast<int>(bytes.length());
        m_sendFlag = false;
        m_timer.start(kAnswerMs);
        int expected = STATE_BLOCK_REQUEST;
        m_state.compare_exchange_strong(expected, STATE_BLOCK_ANSWER);
    }
}

void SDCardFileSummary::read(uint8_t* data, int length)
{
    const int state = m_state.load();
    if (state == STATE_READ_STATUS)
        checkStatus(data, length);
    else if (state == STATE_BLOCK_ANSWER)
        readBlock(data, length);
}

bool SDCardFileSummary::isFinished()
{
    // The read path stores m_state without a compare, so it can overwrite the state set by
    // interrupt(). The separate flag brings it back here, before the state is judged.
    if (isInterrupted())
        m_state = STATE_INTERRUPTED;
    const int state = m_state.load();
    return state == STATE_TIMED_OUT || state == STATE_BUSY || state == STATE_COMPLETE || state == STATE_INTERRUPTED;
}

void SDCardFileSummary::finish()
{
    if (!m_handler)
        return;
    SDCardEvent event(0);
    switch (m_state.load())
    {
    case STATE_COMPLETE:
        event.setResult(kSdSummaryDone);
        event.setSummary(m_display);
        break;
    case STATE_INTERRUPTED:
        event.setResult(kSdAborted);
        break;
    case STATE_BUSY:
        event.setResult(kSdUnknownStatus);
        break;
    // Of the states that end a run, this leaves STATE_TIMED_OUT.
    default:
        event.setResult(kSdTimeout);
        break;
    }
    // AddPendingEvent() queues a clone, so the local event may go out of scope.
    m_handler->AddPendingEvent(event);
}

void SDCardFileSummary::interrupt()
{
    setInterrupted();
    m_state = STATE_INTERRUPTED;
}

void SDCardFileSummary::postProgress()
{
    if (!m_handler)
        return;
    // The doubles keep the subtraction from wrapping and the minimum of 1 avoids a division by
    // zero. With blocks 1000 to 1500, block 1250 reports 50; a repeated block reports the same
    // value again.
    const double span = std::max(1.0, double(m_lastBlock) - double(m_firstBlock));
    SDCardEvent event(0);
    event.setResult(kSdSummaryProgress);
    event.setVariant(wxVariant((double(m_currentBlock) - double(m_firstBlock)) * 100.0 / span));
    m_handler->AddPendingEvent(event);
}

// An answer other than '0' or 'u' is ignored and the wait goes on; the timer is looked at only
// when a read comes back empty.
void SDCardFileSummary::checkStatus(uint8_t* data, int length)
{
    if (length == 0)
    {
        wxMilliSleep(1);
        if (m_timer.isExpired())
            m_state = STATE_TIMED_OUT;
        return;
    }
    if (data[0] == '0')
    {
        m_busyCount = 0;
        m_state = STATE_BLOCK_REQUEST;
    }
    else if (data[0] == 'u')
    {
        // Ten busy answers in a row are each followed by a pause and a new request; the eleventh
        // ends the run. A '0' starts the count afresh.
        if (++m_busyCount > kBusyLimit)
        {
            Logger::logMessage(0, "%s in line:%d ERROR: mss still responding 'u' after 10 tries", __PRETTY_FUNCTION__,
                               __LINE__);
            m_state = STATE_BUSY;
            return;
        }
        wxMilliSleep(100);
        m_state = STATE_SEND_STATUS;
    }
}

void SDCardFileSummary::readBlock(uint8_t* data, int length)
{
    if (length == 0)
    {
        wxMilliSleep(1);
        if (!m_timer.isExpired())
            return;
        // m_timeouts is not reset between blocks, so five late answers are tolerated over the
        // whole run and the sixth ends it.
        if (++m_timeouts > kTimeoutLimit)
        {
            m_state = STATE_TIMED_OUT;
            return;
        }
        m_sendFlag = true;
        m_state = STATE_SEND_STATUS;
        return;
    }
    // One byte is taken per call. The timer is not restarted for it, so kAnswerMs runs from the
    // request and covers the whole block.
    if (m_rxCount < kSummaryAnswerSize)
        m_rx[m_rxCount++] = data[0];
    if (m_rxCount == kSummaryAnswerSize)
        blockComplete();
}

void SDCardFileSummary::blockComplete()
{
    // Blank is judged on the data alone: the check bytes of an erased block (0x7FA1) would
    // make a block of 0xFF pass as a sample of 65535 rpm.
    const bool good = SDCardFileDownloader::checkBlockCrc(m_rx, kSummaryAnswerSize) &&
                      SDCardFileDownloader::blockHasData(m_rx, kSummaryBlockSize);
    // Bad answers one to four raise m_retries to 4 and ask again. The fifth answer for the same
    // block skips this part, so the block is passed over without being counted and one unreadable
    // spot does not stop the run.
    if (m_retries <= kRetryLimit)
    {
        if (good)
        {
            if (!m_headerPending)
            {
                ++m_samples;
                m_retries = 0;
                if (m_kind == 2)
                    SDCardFileDownloader::addSummary(m_rx, kSummaryBlockSize, m_stats);
                else
                    countKind1(m_rx);
            }
        }
        else
        {
            ++m_retries;
            m_sendFlag = true;
            m_state = STATE_SEND_STATUS;
            return;
        }
    }
    m_headerPending = false;
    m_retries = 0;
    // Added in 64 bits, because a 32-bit sum near the top of the range would wrap to a small
    // number and the end would be missed.
    const uint64_t next = uint64_t(m_currentBlock) + unsigned(m_step);
    if (next > m_lastBlock)
    {
        computeResult();
        m_state = STATE_COMPLETE;
        return;
    }
    m_currentBlock = static_cast<uint32_t>(next);
    m_sendFlag = true;
    m_state = STATE_BLOCK_REQUEST;
}

void SDCardFileSummary::countKind1(const uint8_t* block)
{
    // Both values are stored high byte first: bytes 0x0F 0xA0 give 4000 rpm. The MAP word also
    // loses its two lowest bits, so 0x03 0x20 is 800 and becomes 200.
    const long rpm = block[14] * 256 + block[15];
    const long map = (block[4] * 256 + block[5]) >> 2;
    if (rpm > SDSummaryFigures::asLong(m_display, "Max RPM"))
        m_display["Max RPM"] = rpm;
    if (map > SDSummaryFigures::asLong(m_display, "Max MAP"))
        m_display["Max MAP"] = map;
    m_display["AVG RPM"] = SDSummaryFigures::asLong(m_display, "AVG RPM") + rpm;
    m_display["AVG MAP"] = SDSummaryFigures::asLong(m_display, "AVG MAP") + map;
    if (block[47] & SDCardFileDownloader::kKind1AlsBit)
        m_display["ALS On"] = SDSummaryFigures::asLong(m_display, "ALS On") + 1;
    // Launch control has a bit of its own; counting the ALS bit made both shares equal.
    if (block[47] & SDCardFileDownloader::kKind1LaunchBit)
        m_display["Launch On"] = SDSummaryFigures::asLong(m_display, "Launch On") + 1;
}

// Must run once, after the last block: for kind 1 it replaces the running sums in m_display by the
// results, so a second pass would take averages for sums.
void SDCardFileSummary::computeResult()
{
    if (m_kind == 1)
    {
        m_display["SampleCount"] = static_cast<long>(m_samples);
        SDSummaryFigures::setAverages(m_display, static_cast<long>(m_samples), SDSummaryFigures::asLong(m_display, "AVG RPM"),
                                      SDSummaryFigures::asLong(m_display, "AVG MAP"), SDSummaryFigures::asLong(m_display, "ALS On"),
                                      SDSummaryFigures::asLong(m_display, "Launch On"));
    }
    else if (m_kind == 2)
        SDSummaryFigures::setFromStats(m_display, m_stats);
}
