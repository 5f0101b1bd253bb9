/*
 * Runs the trigger-log exchange as a state machine: write turns the current state into a command,
 * read hands the answer bytes to collect or waitMxc, and these choose the state that the next
 * write acts on. Blocks and link reports go to the handler as pending events. State, block and
 * counters are plain members shared by write and read; only m_stopRequest is atomic, as stop sets
 * it from another thread.
 */
#include "ecu/triggerframes/TriggerLogReader.h"

#include "foundation/common/Logger.h"
#include "ecu/eculink/CommunicationEvent.h"
#include "foundation/events/GeneralEvent.h"
#include "foundation/events/RawTriggerLogEvent.h"

#include <wx/buffer.h>
#include <wx/event.h>
#include <wx/utils.h>

#include <cstring>

namespace
{
const uint8_t kAimMarker = 0xA3;
// "Yes," + 21 bytes: the link works, the trigger input is silent.
const int kCheckAnswerWorks = 5;

void logTriggerAt(const char* signature, int line, const char* text)
{
    Logger::log(0, wxString(signature) + wxString::Format(" in line:%d ", line) + text);
}
}

TriggerLogReader::TriggerLogReader(TimeoutListener* timeoutListener, wxEvtHandler* handler)
    : m_timeoutListener(timeoutListener),
      m_handler(handler),
      m_state(STATE_START),
      m_blockLength(0),
      m_emptyReads(0),
      m_restartCount(0),
      m_checkAnswerLength(0),
      m_checkEmptyReads(0),
      m_stopRequest(false)
{
    std::memset(m_block, 0, sizeof(m_block));
    std::memset(m_checkAnswer, 0, sizeof(m_checkAnswer));
    m_restartedAt = now();
}

TriggerLogReader::~TriggerLogReader() = default;

void TriggerLogReader::setClock(SteadyClock clock)
{
    CommunicationControllerClient::setClock(std::move(clock));
    // A time taken from the former clock cannot be compared with the new clock's, so the stopwatch
    // starts again.
    m_restartedAt = now();
}

long TriggerLogReader::stopwatchMs() const
{
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(now() - m_restartedAt).count());
}

void TriggerLogReader::stop()
{
    m_stopRequest = true;
}

void TriggerLogReader::send(const char* command, uint8_t* buffer, int& length)
{
    // The terminating zero is not sent. No buffer size is passed, so the buffer must have room for
    // the longest command.
    const size_t count = std::strlen(command);
    std::memcpy(buffer, command, count);
    length = static_cast<int>(count);
}

void TriggerLogReader::sendFromNewBlock(const char* command, uint8_t* buffer, int& length)
{
    send(command, buffer, length);
    m_blockLength = 0;
    m_emptyReads = 0;
}

void TriggerLogReader::write(uint8_t* buffer, int& length)
{
    // Taken here, on the worker, so a state change of the worker cannot lose the request.
    if (m_stopRequest.exchange(false) && m_state != STATE_STOPPED)
        m_state = STATE_STOP_REQUESTED;

    switch (m_state)
    {
    case STATE_START:
        sendFromNewBlock("mde40", buffer, length);
        m_state = STATE_COLLECTING;
        break;
    case STATE_STOP_REQUESTED:
        logTriggerAt("virtual void TriggerLogReader::write()", 41, "");
        sendFromNewBlock("mde00", buffer, length);
        m_state = STATE_STOPPED;
        break;
    case STATE_RESTART:
        // Counted before the test: restarts 1 to 5 send the command, the sixth sends nothing and
        // leaves "Manmxc" to the next write.
        if (++m_restartCount > kRestartLimit)
        {
            m_state = STATE_CHECK;
            break;
        }
        sendFromNewBlock("Manmde40", buffer, length);
        m_state = STATE_COLLECTING;
        break;
    case STATE_CHECK:
        m_checkEmptyReads = 0;
        // Zeroed so that five more restarts are possible before the link is checked again.
        m_restartCount = 0;
        m_checkAnswerLength = 0;
        send("Manmxc", buffer, length);
        m_state = STATE_WAIT_CHECK;
        break;
    case STATE_FLUSHED:
        // Within 2000 ms of the last restart made here, collecting goes on without a command, so a
        // log with short gaps does not get "Manmde40" after every flush.
        if (stopwatchMs() >= kRestartAfterFlushMs)
        {
            sendFromNewBlock("Manmde40", buffer, length);
            m_restartedAt = now();
        }
        m_state = STATE_COLLECTING;
        break;
    default:
        break;
    }
}

void TriggerLogReader::read(uint8_t* data, int length)
{
    if (m_state == STATE_COLLECTING)
        collect(data, length);
    else if (m_state == STATE_WAIT_CHECK)
        waitMxc(data, length);
}

void TriggerLogReader::collect(uint8_t* data, int length)
{
    if (length > 0)
    {
        // One byte is taken per call, whatever the length.
        m_block[m_blockLength++] = data[0];
        if (m_blockLength >= kBlockSize)
            sendEvent(static_cast<size_t>(kBlockSize));
        return;
    }
    wxMilliSleep(static_cast<unsigned long>(getIdleSleep()));
    // Empty reads add up between bytes: a sent block or a new command clears the counter, an
    // arriving byte does not.
    if (++m_emptyReads < kEmptyReadLimit)
        return;
    m_emptyReads = 0;
    if (m_blockLength == 0)
    {
        m_state = STATE_RESTART;
        return;
    }
    sendEvent(static_cast<size_t>(m_blockLength));
    // AiM data asked for a restart at once; the flush's wait must not swallow it.
    if (m_state != STATE_RESTART)
        m_state = STATE_FLUSHED;
}

bool TriggerLogReader::isFinished()
{
    return m_state == STATE_STOPPED;
}

void TriggerLogReader::finish()
{
    GeneralEvent event(0);
    event.setText(kStoppedText);
    m_handler->AddPendingEvent(event);
}

void TriggerLogReader::waitMxc(uint8_t* data, int length)
{
    if (length < 1)
    {
        wxMilliSleep(1);
        // Here the count is of empty reads in a row, as each byte clears it. kEmptyReadLimit of
        // them are borne; the next one reports the error.
        if (++m_checkEmptyReads <= kEmptyReadLimit)
            return;
        logTriggerAt("void TriggerLogReader::waitMxc()", 142, "COMM DOES NOT WORK");
        m_handler->AddPendingEvent(CommunicationEvent(CommunicationEvent::COMMUNICATION_ERROR));
        m_checkEmptyReads = 0;
        m_state = STATE_RESTART;
        return;
    }

    m_checkEmptyReads = 0;
    m_checkAnswer[m_checkAnswerLength++] = data[0];
    // Nothing is judged before all 25 bytes are in. STATE_CHECK zeroes the length before the next
    // answer, so the index stays within the 32-byte array.
    if (m_checkAnswerLength < kCheckAnswerSize)
        return;
    if (std::memcmp(m_checkAnswer, "Yes,", 4) == 0)
    {
        logTriggerAt("void TriggerLogReader::waitMxc()", 122, "COMM WORX, NO TRIGGER INPUT");
        m_handler->AddPendingEvent(CommunicationEvent(kCheckAnswerWorks));
    }
    else
    {
        logTriggerAt("void TriggerLogReader::waitMxc()", 131,
              "OOPS! SOMETHING STRANGE REPLY CAME FROM THE ECU AFTER MXC COMMAND");
    }
    // Logging is switched on again whatever the answer was, because the check has taken the place
    // of the collecting.
    m_state = STATE_RESTART;
}

bool TriggerLogReader::isAimData(const uint8_t* bytes, size_t size)
{
    int frames = 0;
    // i is the marker's position: the channel is at i - 1, the sum at i + 3. The scan moves on
    // byte by byte, so a block may begin in the middle of a frame. Three frames back to back have
    // their markers at 1, 6 and 11, and the third counts only from a size of 16.
    for (size_t i = 1; i + 4 < size; ++i)
    {
        if (bytes[i] != kAimMarker)
            continue;
        // The sum is compared in its low 8 bits: 0x01, 0xA3, 0x02, 0x10 add up to 0xB6, so a
        // following 0xB6 makes a hit.
        const unsigned sum = static_cast<unsigned>(bytes[i - 1]) + bytes[i] + bytes[i + 1] + bytes[i + 2];
        if ((sum & 0xFF) == bytes[i + 3] && ++frames >= kAimFramesForAimData)
            return true;
    }
    return false;
}

void TriggerLogReader::sendEvent(size_t size)
{
    if (size > static_cast<size_t>(kBlockSize))
        size = static_cast<size_t>(kBlockSize);
    if (isAimData(m_block, size))
    {
        m_blockLength = 0;
        m_emptyReads = 0;
        m_restartCount = 0;
        logTriggerAt("void TriggerLogReader::sendEvent()", 247, "Incoming AIM data -> Manmde40");
        // collect tests for this state after its flush, so it must be set before the return.
        m_state = STATE_RESTART;
        return;
    }
    wxMemoryBuffer bytes(kBlockSize);
    // The bytes are copied, so m_block can be filled again while the event is still waiting in the
    // queue.
    bytes.AppendData(m_block, size);
    RawTriggerLogEvent event(0);
    event.setBuffer(bytes);
    m_handler->AddPendingEvent(event);
    m_blockLength = 0;
    m_emptyReads = 0;
}
