/*
 * Runs one logger command as a state machine: the constructor picks the first Send state, write()
 * sends its text and moves to a waiting state, and read() passes the answer to the matching check,
 * which posts the outcome or returns to a Send state. Erase is the long path: clear, wait, poll
 * the status, read block 0, and start over while it still holds data. Version and block 0 answers
 * share m_block, m_received and the retry logic in takeAnswer(). Start, stop and erase drop the
 * cached file list before their command goes out.
 */
#include "ecu/cardclients/SDCardK5Logger.h"

#include "ecu/cardclients/SDCardEvent.h"
#include "ecu/cardclients/SDCardFileDownloader.h"
#include "foundation/common/Logger.h"
#include "foundation/config/FirmwareVersion.h"

#include <wx/event.h>
#include <wx/utils.h>

#include <cstring>

namespace
{
// Size of the allocation behind m_block. appendToBlock() fills it up to kLoggerAnswerSize, which
// must therefore not be larger.
const unsigned kBlockBytes = 516;
const unsigned kLoggerAnswerSize = SDCardFileDownloader::kBlockAnswerSize;

// Copies the text without its terminating zero, so "mss" sets length to 3. The caller's buffer
// must have room for the command.
void put(uint8_t* buffer, int& length, const char* command)
{
    const size_t n = std::strlen(command);
    std::memcpy(buffer, command, n);
    length = static_cast<int>(n);
}
}

SDCardK5Logger::SDCardK5Logger(SDLogCommand command, wxEvtHandler* handler)
    : m_command(command),
      m_state(Finished),
      m_handler(handler),
      m_startBusyCount(0),
      m_emptyReads(0),
      m_answerRetries(0),
      m_eraseBusyCount(0),
      m_block(nullptr),
      m_received(0),
      m_eraseAttempts(0),
      m_eraseWaitMs(kEraseWaitMs)
{
    m_eraseWatch.Start();
    switch (command)
    {
    case SD_LOG_START:
        m_state = SendStart;
        break;
    case SD_LOG_STOP:
        m_state = SendStop;
        break;
    case SD_LOG_ERASE:
        m_state = SendErase;
        break;
    case SD_LOG_GET_VERSION:
        Logger::logMessage(0, "%s in line:%d", __PRETTY_FUNCTION__, __LINE__);
        m_state = SendVersionRead;
        break;
    default:
        m_state = Finished;
        break;
    }
}

SDCardK5Logger::~SDCardK5Logger()
{
    // The block is still allocated after an erase or a version read that timed out; after a
    // successful version read it is null, which delete[] accepts.
    delete[] m_block;
}

void SDCardK5Logger::post(int code, int value, const wxString& text)
{
    if (!m_handler)
        return;
    SDCardEvent event(0);
    event.setResult(code);
    event.setIntValue(value);
    if (!text.empty())
        event.setText(text);
    // The event is cloned into the handler's queue, so the local one may be destroyed on return.
    m_handler->AddPendingEvent(event);
}

void SDCardK5Logger::write(uint8_t* buffer, int& length)
{
    m_timeout = 200;
    switch (m_state)
    {
    case SendVersionRead:
        // A retry comes back through this state, and the new answer has to start at the beginning
        // of the block.
        m_received = 0;
        if (!m_block)
            m_block = new uint8_t[kBlockBytes]();
        put(buffer, length, "msdmsg000000");
        m_timer.start(kAnswerMs);
        m_state = WaitVersion;
        break;
    case SendStart:
        SDCardFileDownloader::invalidateList();
        m_startBusyCount = 0;
        // The closing "mss" is the same status request that SendStartPoll sends alone, so both
        // answers go to checkStartStatus(). Polling with "mss" alone avoids giving the start
        // command again.
        put(buffer, length, "msemss");
        m_state = WaitStartStatus;
        break;
    case SendStop:
        SDCardFileDownloader::invalidateList();
        sendStop(buffer, length);
        break;
    case SendErase:
        SDCardFileDownloader::invalidateList();
        sendErase(buffer, length);
        break;
    case SendStartPoll:
        put(buffer, length, "mss");
        m_state = WaitStartStatus;
        break;
    case SendGetBlock0:
        sendGetBlock0(buffer, length);
        break;
    // Nothing is sent while the card erases. The wait is tested from write() and read() alike, so
    // either call can end it.
    case EraseWait:
        eraseWaitTest();
        break;
    case SendErasePoll:
        put(buffer, length, "mss");
        m_timer.start(kAnswerMs);
        m_state = WaitEraseStatus;
        break;
    default:
        break;
    }
}

void SDCardK5Logger::read(uint8_t* data, int length)
{
    switch (m_state)
    {
    case WaitVersion:
        readVersion(data, length);
        break;
    case EraseWait:
        eraseWaitTest();
        break;
    case WaitEraseStatus:
        checkEraseStatus(data, length);
        break;
    case WaitStopStatus:
        checkStopStatus(data, length);
        break;
    case WaitStartStatus:
        checkStartStatus(data, length);
        break;
    case WaitBlock0:
        checkGetBlock0(data, length);
        break;
    default:
        break;
    }
}

bool SDCardK5Logger::isFinished()
{
    return m_state == TimedOut || m_state == Finished;
}

// Nothing is left to report: each outcome is posted at the moment its final state is set.
void SDCardK5Logger::finish()
{
}

void SDCardK5Logger::sendStop(uint8_t* buffer, int& length)
{
    Logger::logMessage(0, "%s in line:%d STOP", __PRETTY_FUNCTION__, __LINE__);
    put(buffer, length, "msdmss");
    m_timer.start(kAnswerMs);
    m_state = WaitStopStatus;
}

void SDCardK5Logger::sendErase(uint8_t* buffer, int& length)
{
    Logger::logMessage(0, "%s in line:%d ERASE", __PRETTY_FUNCTION__, __LINE__);
    put(buffer, length, "msc");
    m_state = EraseWait;
    post(kSdEraseStarted);
    // Restarts the watch from zero for each pass; without it a repeated erase would count the time
    // of the pass before and be polled too early.
    m_eraseWatch.Start();
}

void SDCardK5Logger::eraseWaitTest()
{
    if (m_eraseWatch.Time() <= m_eraseWaitMs)
        return;
    // Every erase pass gets a zeroed block and fresh counters. m_eraseAttempts is left alone,
    // since it limits the number of passes.
    delete[] m_block;
    m_block = new uint8_t[kBlockBytes]();
    m_answerRetries = 0;
    m_emptyReads = 0;
    m_eraseBusyCount = 0;
    m_state = SendErasePoll;
}

void SDCardK5Logger::sendGetBlock0(uint8_t* buffer, int& length)
{
    // Block 0 may be read several times in one run; a count left at the full size would make the
    // first new byte look like a complete answer.
    m_received = 0;
    put(buffer, length, "msg000000");
    Logger::logMessage(0, "%s in line:%d msg000000", __PRETTY_FUNCTION__, __LINE__);
    m_timer.start(kAnswerMs);
    m_state = WaitBlock0;
}

void SDCardK5Logger::checkStartStatus(uint8_t* data, int length)
{
    if (length == 0)
    {
        ++m_emptyReads;
        m_idleSleep = 2;
        // Milliseconds, as every other client pauses: in seconds a silent ECU took over an hour.
        wxMilliSleep(2);
        // This path uses no timer. 2501 empty reads with a 2 ms pause make at least five seconds
        // of silence, and the count runs on across the status polls.
        if (m_emptyReads > kStartEmptyLimit)
        {
            post(kSdTimeout);
            m_state = TimedOut;
        }
        return;
    }
    switch (data[0])
    {
    // For a start '1' means success and '0' failure; checkStopStatus() takes '0' as success.
    case '1':
        post(kSdLogStarted);
        m_state = Finished;
        break;
    case '0':
        post(kSdCommFailed);
        m_state = Finished;
        break;
    case 'u':
        // The 251st busy answer gives up. Until then the count is posted as a percentage: the 50th
        // gives 50 * 100 / 250 = 20.
        if (++m_startBusyCount > kStartBusyLimit)
        {
            post(kSdStartLogFailed);
            m_state = Finished;
            return;
        }
        wxMilliSleep(static_cast<unsigned long>(m_idleSleep));
        post(kSdStartLogBusy, m_startBusyCount * 100 / kStartBusyLimit);
        m_state = SendStartPoll;
        break;
    default:
        break;
    }
}

// The first byte decides: there is no polling here, so a 'u' also counts as a failed stop. Silence
// is posted as kSdCommFailed and ends in Finished, not in TimedOut.
void SDCardK5Logger::checkStopStatus(uint8_t* data, int length)
{
    if (length == 0)
    {
        if (m_timer.isExpired())
        {
            post(kSdCommFailed);
            m_state = Finished;
        }
        return;
    }
    post(data[0] == '0' ? kSdLogStopped : kSdStopLogFailed);
    m_state = Finished;
}

void SDCardK5Logger::checkEraseStatus(uint8_t* data, int length)
{
    if (length == 0)
    {
        if (m_timer.isExpired())
        {
            post(kSdTimeout);
            m_state = TimedOut;
        }
        return;
    }
    m_emptyReads = 0;
    if (data[0] == '0')
    {
        // A ready card is no proof of an erased one, so block 0 is read next.
        m_state = SendGetBlock0;
    }
    else if (data[0] == 'u')
    {
        Logger::logMessage(0, "%s in line:%d", __PRETTY_FUNCTION__, __LINE__);
        // The count is cleared in eraseWaitTest() alone, so polls that follow a garbled block 0
        // add to the same limit. The eleventh 'u' of a pass fails the erase.
        if (++m_eraseBusyCount > kEraseBusyLimit)
        {
            Logger::logMessage(0, "%s in line:%d ERROR: mss still responding 'u' after 10 tries", __PRETTY_FUNCTION__,
                               __LINE__);
            post(kSdEraseFailed);
            m_state = Finished;
            return;
        }
        m_state = SendErasePoll;
        wxMilliSleep(100);
    }
}

bool SDCardK5Logger::appendToBlock(uint8_t byte)
{
    m_emptyReads = 0;
    if (!m_block)
        m_block = new uint8_t[kBlockBytes]();
    if (m_received < kLoggerAnswerSize)
        m_block[m_received++] = byte;
    // Stays true for further bytes once the block is full; they are dropped until a new request
    // sets m_received to 0.
    return m_received == kLoggerAnswerSize;
}

bool SDCardK5Logger::takeAnswer(const uint8_t* data, int length, int retryState)
{
    if (length == 0)
    {
        // The timer runs from the request and is checked only on an empty read, so an answer that
        // keeps arriving is not cut off.
        if (m_timer.isExpired())
            answerFailed(retryState);
        return false;
    }
    if (!appendToBlock(data[0]))
        return false;
    if (!SDCardFileDownloader::checkBlockCrc(m_block, kLoggerAnswerSize))
    {
        answerFailed(retryState);
        return false;
    }
    return true;
}

void SDCardK5Logger::answerFailed(int retryState)
{
    // Seven failures lead to a new request and the eighth ends the run. For an erase the count
    // starts again with each pass.
    if (++m_answerRetries > kAnswerRetryLimit)
    {
        post(kSdTimeout);
        m_state = TimedOut;
        return;
    }
    m_emptyReads = 0;
    // The retry state must lead to a request that clears m_received: SendVersionRead does so
    // itself, SendErasePoll by way of sendGetBlock0().
    m_state = retryState;
}

void SDCardK5Logger::checkGetBlock0(uint8_t* data, int length)
{
    if (length == 0)
        Logger::logMessage(0, "%s in line:%d", __PRETTY_FUNCTION__, __LINE__);
    // A garbled block 0 says nothing about the erase: it is read again.
    if (!takeAnswer(data, length, SendErasePoll))
        return;
    // Looks at the data bytes without the check bytes, which need not be blank on an erased block.
    if (SDCardFileDownloader::isBlockBlank(m_block, SDCardFileDownloader::kBlockSize))
    {
        post(kSdErased);
        m_state = Finished;
    }
    else if (m_eraseAttempts < kEraseRepeats)
    {
        // Posted before the count goes up, so the repeats report 0, 20, 40, 60 and 80. With the
        // first pass "msc" is sent up to six times before the erase counts as failed.
        post(kSdEraseProgress, m_eraseAttempts * 100 / kEraseRepeats);
        ++m_eraseAttempts;
        m_state = SendErase;
    }
    else
    {
        post(kSdEraseFailed);
        m_state = Finished;
    }
}

void SDCardK5Logger::readVersion(uint8_t* data, int length)
{
    if (!takeAnswer(data, length, SendVersionRead))
        return;
    const FirmwareVersion version = SDCardFileDownloader::getVersion(m_block);
    post(kSdCardVersion, SDCardFileDownloader::getVersionNumber(m_block),
         wxString::Format("%d.%d.%d", version.m_major, version.m_minor, version.m_build));
    // Freed only after both version calls have read from it, and set to null so that the
    // destructor does not free it again.
    delete[] m_block;
    m_block = nullptr;
    m_state = Finished;
}
