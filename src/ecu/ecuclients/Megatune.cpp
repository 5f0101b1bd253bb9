#include "ecu/ecuclients/Megatune.h"

#include "foundation/common/Logger.h"
#include "foundation/common/Math.h"
#include "foundation/config/Symbol.h"
#include "formats/description/MTConfigData.h"
#include "formats/description/VORUDescriptor.h"
#include "ecu/eculink/BurnCommand.h"
#include "ecu/eculink/InputEvent.h"
#include "ecu/eculink/RawCommand.h"
#include "ecu/eculink/ReadAllPageCommand.h"
#include "ecu/eculink/ReadPageCommand.h"
#include "ecu/eculink/StringCommand.h"
#include "ecu/eculink/TimeoutListener.h"
#include "ecu/eculink/VORUPacket.h"
#include "ecu/eculink/VORUPacketHelper.h"
#include "ecu/eculink/VORUPacketList.h"
#include "ecu/eculink/Voru.h"
#include "ecu/eculink/WritePageCommand.h"

#include <wx/event.h>
#include <wx/string.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace
{
const int kTerminatedDevice = 2;

// The signature and line in front of a text that is logged as it stands: command texts come
// from the firmware description and may hold anything, '%' included.
void logText(const char* signature, int line, const wxString& text)
{
    Logger::log(0, wxString(signature) + wxString::Format(" in line:%d ", line) + text);
}

// One byte per character up to a first NUL; what ISO 8859-1 cannot hold becomes '?'.
std::vector<uint8_t> latin1Bytes(const wxString& text)
{
    std::vector<uint8_t> bytes;
    for (wxUniChar c : text)
    {
        const wxUniChar::value_type value = c.GetValue();
        if (value == 0)
            break;
        bytes.push_back(value <= 0xFF ? static_cast<uint8_t>(value) : static_cast<uint8_t>('?'));
    }
    return bytes;
}

unsigned nonNegative(int ms)
{
    return static_cast<unsigned>(std::max(0, ms));
}

// The ECU's seconds in every real-time answer.
const char* const kEcuClockName = "secl";

// The ECU's clock as the description of the page layout places it; false when it has none.
bool ecuClockOf(const VORUDescriptor* descriptor, int& offset, int& bytes, double& ticksPerSecond)
{
    const MTConfigData* description = MTConfigData::getGlobal();
    if (descriptor == nullptr || description == nullptr || descriptor != &description->m_voruDescriptor)
        return false;
    const Symbol* clock = description->getSymbol(kEcuClockName);
    if (clock == nullptr || clock->m_recordId != Voru::OUTPUT_CHANNEL_PAGE || !clock->m_expr.empty() ||
        clock->m_bitLo != -1 || clock->m_signed || !(clock->m_scale > 0.0))
        return false;
    offset = clock->getOffset();
    bytes = clock->m_sizeOf;
    ticksPerSecond = 1.0 / clock->m_scale;
    return true;
}
}

Megatune::Megatune(TimeoutListener* listener, wxEvtHandler* target, const MegatuneConfig& config,
                   VORUDescriptor* descriptor)
    : m_config(config), m_descriptor(descriptor), m_listener(listener), m_target(target)
{
    startClock();
    const std::vector<uint8_t> poll = latin1Bytes(m_config.realtimeCommand);
    if (static_cast<int>(poll.size()) <= kSendBufferSize)
        m_pollData = TxData(poll.data(), static_cast<int32_t>(poll.size()));
    // A serial line carries ten bits a byte: polls sent faster than the answers fit on it
    // only pile frames up where the line does not limit them (a pseudo-terminal, a USB
    // device that ignores the rate).
    if (m_config.lineBaudRate > 0 && m_config.realtimeLength > 0)
        m_pollInterval = std::chrono::microseconds(static_cast<int64_t>(m_config.realtimeLength) * 10 * 1000000 /
                                                   m_config.lineBaudRate);
    // A link with no line to limit it (TCP) answers at once: unpaced it would spin the CPU.
    else if (m_config.pollRate > 0)
        m_pollInterval = std::chrono::microseconds(1000000 / m_config.pollRate);
    else if (m_config.pacingBaudRate > 0 && m_config.realtimeLength > 0)
        m_pollInterval = std::chrono::microseconds(
            (static_cast<int64_t>(poll.size()) + m_config.realtimeLength) * 10 * 1000000 / m_config.pacingBaudRate);
    std::chrono::microseconds inFlight{0};
    if (m_config.lineBaudRate > 0)
    {
        // A slow line leaves gaps of a few byte times between the bytes of one answer.
        const std::chrono::microseconds byteTime(10 * 1000000LL / m_config.lineBaudRate);
        m_quietGap = std::max(m_quietGap, 4 * byteTime);
        m_settleGap = std::max(m_settleGap, 3 * byteTime);
        inFlight = 2 * std::max(m_config.realtimeLength, 0) * byteTime;
    }
    else
    {
        // Over TCP an answer comes in bursts with the network's pauses between them: only
        // one that stops for the whole time-out counts as cut short.
        m_quietGap = std::max(m_quietGap, std::chrono::microseconds(
                                              std::chrono::milliseconds(nonNegative(m_config.timeout))));
    }
    // However short the time-out, a drain waits for the answers it may still have to let pass.
    const auto drainLimit = std::chrono::duration_cast<std::chrono::milliseconds>(m_quietGap + inFlight);
    m_drainLimitMs = std::max(m_config.timeout, static_cast<int>(drainLimit.count()));
    if (!realtimeLengthUsable())
        Logger::logMessage(0, "%s in line:%d realtimeLength: %d, realtimeCommand of %d bytes: real-time polling refused",
                           __PRETTY_FUNCTION__, __LINE__, m_config.realtimeLength, static_cast<int>(poll.size()));
    int clockOffset = -1;
    int clockBytes = 0;
    double ticksPerSecond = 0.0;
    if (ecuClockOf(descriptor, clockOffset, clockBytes, ticksPerSecond))
        setFrameClock(clockOffset, clockBytes, ticksPerSecond);
}

Megatune::~Megatune()
{
    if (m_staleFrames > 0)
        Logger::logMessage(0, "%s in line:%d %u real-time answers refused as repeated or out of order",
                           __PRETTY_FUNCTION__, __LINE__, m_staleFrames);
}

void Megatune::setFrameClock(int offset, int bytes, double ticksPerSecond)
{
    m_clockOffset = -1;
    m_clockBytes = 0;
    m_frameOrder = RealtimeFrameOrder();
    const int dataLength = m_config.realtimeLength - (m_config.realtimeCheckType == MegatuneConfig::CRC ? 2 : 0);
    if (offset < 0 || bytes < 1 || bytes > 2 || offset + bytes > dataLength || !(ticksPerSecond > 0.0))
    {
        if (offset >= 0)
            Logger::logMessage(0,
                               "%s in line:%d the ECU's clock (%d bytes at %d) does not fit the %d bytes of a "
                               "real-time answer: repeated answers cannot be told",
                               __PRETTY_FUNCTION__, __LINE__, bytes, offset, dataLength);
        return;
    }
    m_clockOffset = offset;
    m_clockBytes = bytes;
    m_frameOrder = RealtimeFrameOrder(1u << (8 * bytes), ticksPerSecond);
}

void Megatune::setClock(SteadyClock clock)
{
    CommunicationControllerClient::setClock(std::move(clock));
    startClock();
}

void Megatune::startClock()
{
    m_startTime = now();
    m_rateSecond = secondOf(m_startTime);
    m_crcErrorSecond = m_rateSecond;
    // The first poll leaves at once and starts the grid.
    m_nextPoll = m_startTime;
}

int64_t Megatune::secondOf(PollClock::time_point time)
{
    return std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
}

bool Megatune::realtimeLengthUsable() const
{
    // A CRC answer holds at least its two CRC bytes; a longer answer than a packet carries
    // would reach the program cut or with a wrapped length.
    const int least = m_config.realtimeCheckType == MegatuneConfig::CRC ? 2 : 1;
    const bool pollFits = static_cast<int>(latin1Bytes(m_config.realtimeCommand).size()) <= kSendBufferSize;
    return pollFits && m_config.realtimeLength >= least && m_config.realtimeLength <= kMaxRealtimeLength;
}

void Megatune::enableRealtime()
{
    if (!realtimeLengthUsable())
    {
        Logger::logMessage(0, "%s in line:%d real-time polling refused - realtimeLength: %d", __PRETTY_FUNCTION__,
                           __LINE__, m_config.realtimeLength);
        return;
    }
    m_realtimeEnabled = true;
    wakeWaiting();
}

void Megatune::request(QuorCommand* command)
{
    if (command == nullptr)
    {
        Logger::logMessage(0, "%s in line:%d ERROR - command is NULL!", __PRETTY_FUNCTION__, __LINE__);
        return;
    }
    std::unique_ptr<QuorCommand> owned(command);
    if (dynamic_cast<ReadAllPageCommand*>(command) != nullptr)
    {
        auto pageRequest = std::make_unique<PageRequest>();
        std::vector<std::unique_ptr<QuorCommand>> reads;
        const int count = m_descriptor ? m_descriptor->getPageCount() : 0;
        for (int position = 0; position < count; ++position)
        {
            const int page = m_descriptor->getPageIdAt(position);
            if (page == -1)
                continue;
            reads.push_back(std::make_unique<ReadPageCommand>(page));
            pageRequest->pages.insert(page);
        }
        // One holding, so the worker never meets a page read before its request.
        wxCriticalSectionLocker lock(m_commandLock);
        if (!pageRequest->pages.empty())
            m_pageRequests.push_back(std::move(pageRequest));
        for (std::unique_ptr<QuorCommand>& read : reads)
            m_commands.push_back(std::move(read));
        wakeWaiting();
        return;
    }
    if (const auto* read = dynamic_cast<ReadPageCommand*>(command))
    {
        if (m_descriptor == nullptr || !m_descriptor->hasPage(read->page))
        {
            Logger::logMessage(0, "%s in line:%d Page doesn't exist: %d", __PRETTY_FUNCTION__, __LINE__, read->page);
            return;
        }
        auto pageRequest = std::make_unique<PageRequest>();
        pageRequest->pages.insert(read->page);
        wxCriticalSectionLocker lock(m_commandLock);
        m_pageRequests.push_back(std::move(pageRequest));
        m_commands.push_back(std::move(owned));
        wakeWaiting();
        return;
    }
    wxCriticalSectionLocker lock(m_commandLock);
    m_commands.push_back(std::move(owned));
    wakeWaiting();
}

bool Megatune::tryRequest(QuorCommand* command)
{
    bool accepted = command != nullptr;
    if (const auto* write = dynamic_cast<WritePageCommand*>(command))
    {
        const wxString text = m_descriptor ? m_descriptor->getPageWriteCommand(write->page) : wxString();
        accepted = write->offset >= 0 && write->offset <= 0xFF && createTxData(text, 0) != nullptr;
    }
    else if (dynamic_cast<BurnCommand*>(command) != nullptr)
    {
        const wxString text = m_descriptor ? m_descriptor->getBurnCommand() : wxString();
        accepted = createTxData(text, m_config.deviceType) != nullptr;
    }
    else if (const auto* read = dynamic_cast<ReadPageCommand*>(command))
    {
        accepted = m_descriptor != nullptr && m_descriptor->hasPage(read->page);
    }
    if (!accepted)
    {
        if (command != nullptr)
            Logger::logMessage(0, "%s in line:%d refused: %s", __PRETTY_FUNCTION__, __LINE__,
                               QuorCommand::kindName(command));
        // request logs what it logs for these and releases the command.
        if (command == nullptr || dynamic_cast<ReadPageCommand*>(command) != nullptr)
            request(command);
        else
            delete command;
        return false;
    }
    request(command);
    return true;
}

size_t Megatune::withdrawCommands()
{
    wxCriticalSectionLocker lock(m_commandLock);
    const size_t count = m_commands.size();
    m_commands.clear();
    m_pageRequests.clear();
    if (count > 0)
        Logger::logMessage(0, "%s in line:%d %d queued commands withdrawn", __PRETTY_FUNCTION__, __LINE__,
                           static_cast<int>(count));
    return count;
}

void Megatune::write(uint8_t* buffer, int& length)
{
    if (m_state != IDLE)
        return;
    wxCriticalSectionLocker lock(m_commandLock);
    m_interWriteDelay = 0;
    m_sendAck = false;
    if (!m_commands.empty())
    {
        // A command never cuts into a real-time answer still on the line.
        if (m_outstandingPolls > 0)
        {
            m_state = WAIT_RT;
            return;
        }
        const std::unique_ptr<QuorCommand> command = std::move(m_commands.front());
        m_commands.pop_front();
        if (execute(command.get()))
        {
            if (m_txData.len > 0)
                std::memcpy(buffer, m_txData.data, static_cast<size_t>(m_txData.len));
            length = m_txData.len;
        }
        else
        {
            m_state = IDLE;
        }
        return;
    }
    if (m_realtimeEnabled)
    {
        if (!pollDue())
        {
            // The rest of the answer on the line is still read; the next poll waits.
            if (m_outstandingPolls > 0)
                m_state = WAIT_RT;
            return;
        }
        m_expectedRxSize = m_config.realtimeLength;
        m_txData = m_pollData;
        if (m_txData.len > 0)
            std::memcpy(buffer, m_txData.data, static_cast<size_t>(m_txData.len));
        length = m_txData.len;
        ++m_outstandingPolls;
        m_timer.start(nonNegative(m_config.timeout));
        m_state = WAIT_RT;
    }
}

void Megatune::read(uint8_t* data, int length)
{
    // The driver reads only once the bytes of its write went out without an error: a write or a
    // burn is acknowledged then, never for bytes a dying link did not take.
    if (m_ackWhenSent)
    {
        m_ackWhenSent = false;
        postEmpty(Voru::PING);
    }
    const bool received = length > 0 && data != nullptr;
    if (received)
        m_quietSeen = false;
    switch (m_state)
    {
    case IDLE:
        idleSleep();
        break;
    case WAIT_RT:
        if (received)
            readRealtimeByte(data[0]);
        else
            waitRealtime();
        break;
    case WAIT_PAGE:
        if (received)
            readPageByte(data[0]);
        else
            waitPage();
        break;
    case CRC_DRAIN:
        if (received)
            drainByte();
        else
            drainQuiet();
        break;
    case WAIT_COMMAND:
        // The ECU's answer to a text or raw command is let pass, never read.
        if (m_commandPause > 0)
        {
            idleSleep();
            --m_commandPause;
        }
        else
        {
            m_state = IDLE;
        }
        if (m_sendAck)
        {
            postEmpty(Voru::PING);
            m_sendAck = false;
        }
        break;
    default:
        break;
    }
}

bool Megatune::isFinished()
{
    return m_state == FINISHED;
}

void Megatune::finish()
{
    if (m_listener != nullptr)
        m_listener->OnTimeout();
}

int Megatune::getInterWriteDelay()
{
    if (m_state == WAIT_RT || m_state == WAIT_PAGE)
        return m_config.interWriteDelay;
    return m_interWriteDelay;
}

bool Megatune::execute(QuorCommand* command)
{
    if (const auto* read = dynamic_cast<ReadPageCommand*>(command))
        return readPage(read->page);
    if (const auto* write = dynamic_cast<WritePageCommand*>(command))
        return writePageByte(write->page, write->offset, write->value);
    if (dynamic_cast<BurnCommand*>(command) != nullptr)
        return burn();
    if (const auto* text = dynamic_cast<StringCommand*>(command))
    {
        logText(__PRETTY_FUNCTION__, __LINE__,
                "stringCmd: " + text->stringCmd +
                    wxString::Format(", sleepAfterWrite: %d, sendAck: %d", text->sleepAfterWrite, int(text->sendAck)));
        const TxData bytes(text->stringCmd);
        if (!setTxData(bytes))
            return false;
        m_sendAck = text->sendAck;
        m_commandPause = kCommandPausePasses;
        m_interWriteDelay = text->sleepAfterWrite;
        m_state = WAIT_COMMAND;
        return true;
    }
    if (const auto* raw = dynamic_cast<RawCommand*>(command))
    {
        if (!setTxData(raw->data))
            return false;
        m_commandPause = kCommandPausePasses;
        m_state = WAIT_COMMAND;
        return true;
    }
    return false;
}

bool Megatune::writePageByte(int page, int offset, uint8_t value)
{
    m_state = IDLE;
    // Only one offset byte reaches the ECU: a higher offset would overwrite another byte.
    if (offset < 0 || offset > 0xFF)
    {
        Logger::logMessage(0, "%s in line:%d write refused - page: %d, offset: %d outside 0-255, value: %d",
                           __PRETTY_FUNCTION__, __LINE__, page, offset, int(value));
        return false;
    }
    const wxString text = m_descriptor ? m_descriptor->getPageWriteCommand(page) : wxString();
    const std::unique_ptr<TxData> first = createTxData(text, 0);
    if (!first)
    {
        logText(__PRETTY_FUNCTION__, __LINE__,
                wxString::Format("write refused - page: %d, no write command: ", page) + text);
        return false;
    }
    const uint8_t bytes[] = {first->data[0], static_cast<uint8_t>(offset), value, '.'};
    m_txData = TxData(bytes, m_config.deviceType == kTerminatedDevice ? 4 : 3);
    m_ackWhenSent = true;
    return true;
}

bool Megatune::burn()
{
    m_state = IDLE;
    const wxString text = m_descriptor ? m_descriptor->getBurnCommand() : wxString();
    const std::unique_ptr<TxData> bytes = createTxData(text, m_config.deviceType);
    // Acknowledging a burn that sent nothing would report the configuration as stored.
    if (!bytes)
    {
        logText(__PRETTY_FUNCTION__, __LINE__, "burn refused - no burn command: " + text);
        return false;
    }
    if (!setTxData(*bytes))
        return false;
    m_ackWhenSent = true;
    return true;
}

bool Megatune::readPage(int page)
{
    m_page = page;
    m_state = IDLE;
    const wxString text = m_descriptor ? m_descriptor->getPageReadCommand(page) : wxString();
    const std::unique_ptr<TxData> bytes = createTxData(text, m_config.deviceType);
    if (!bytes)
    {
        logText(__PRETTY_FUNCTION__, __LINE__, "INVALID COMMAND - " + text);
        dropPage(page);
        return false;
    }
    const auto size = m_config.pageSizes.find(page);
    const int expected = size == m_config.pageSizes.end() ? 0 : size->second;
    if (expected > kMaxAnswerSize)
    {
        Logger::logMessage(0, "%s in line:%d page %d not read - answer of %d bytes does not fit the %d-byte buffer",
                           __PRETTY_FUNCTION__, __LINE__, page, expected, int(kMaxAnswerSize));
        dropPage(page);
        return false;
    }
    if (!setTxData(*bytes))
    {
        dropPage(page);
        return false;
    }
    {
        wxCriticalSectionLocker lock(m_commandLock);
        if (!m_pageRequests.empty() && !m_pageRequests.front()->announced)
        {
            m_pageRequests.front()->announced = true;
            postPageTransfer(Voru::PAGE_TRANSFER_START);
        }
    }
    m_expectedRxSize = expected;
    m_rxDataLength = 0;
    m_pageTimeoutCount = 0;
    m_pageOverrun = false;
    const int timeout = m_config.timeout + kPageTimeoutExtraMs;
    m_timer.start(nonNegative(timeout));
    m_state = WAIT_PAGE;
    Logger::logMessage(0, "%s in line:%d timeout: %d", __PRETTY_FUNCTION__, __LINE__, timeout);
    logText(__PRETTY_FUNCTION__, __LINE__,
            wxString::Format("m_page: %d, m_expectedRxSize: %d, readCommand: ", m_page, m_expectedRxSize) + text);
    return true;
}

void Megatune::postPacket(const VORUPacket& packet)
{
    if (m_target == nullptr)
        return;
    InputEvent event(0);
    event.setPacket(packet);
    m_target->AddPendingEvent(event);
}

size_t Megatune::getCommandCount()
{
    wxCriticalSectionLocker lock(m_commandLock);
    return m_commands.size();
}

size_t Megatune::getPageRequestCount()
{
    wxCriticalSectionLocker lock(m_commandLock);
    return m_pageRequests.size();
}

std::deque<std::unordered_set<int32_t>> Megatune::getPageRequestPages()
{
    wxCriticalSectionLocker lock(m_commandLock);
    std::deque<std::unordered_set<int32_t>> pages;
    for (const std::unique_ptr<PageRequest>& pageRequest : m_pageRequests)
        pages.push_back(pageRequest->pages);
    return pages;
}

void Megatune::readRealtimeByte(uint8_t byte)
{
    // A usable real-time length keeps the answer inside the buffer; the test only guards it.
    if (kRxHeaderSize + m_rxDataLength < kRxBufferSize)
        m_rxBuffer[kRxHeaderSize + m_rxDataLength] = byte;
    ++m_rxDataLength;
    const bool crcMode = m_config.realtimeCheckType == MegatuneConfig::CRC;
    if (crcMode && m_rxDataLength <= m_config.realtimeLength - 2)
        m_crc = Math::crc16Update(m_crc, byte);
    // The next poll may leave while the rest of this answer is still coming.
    if (m_rxDataLength == kPipelineByte && m_outstandingPolls <= 1)
        m_state = IDLE;
    const bool complete =
        crcMode ? m_rxDataLength >= m_config.realtimeLength : m_rxDataLength == m_config.realtimeLength;
    if (complete)
        completeFrame();
}

void Megatune::waitRealtime()
{
    idleSleep();
    // Waiting on for the rest would wait for bytes the line lost, until the link timed out.
    if (m_rxDataLength > 0 && lineQuietFor(m_quietGap))
    {
        shortAnswer();
        return;
    }
    if (!m_timer.isExpired())
        return;
    ++m_timeoutCount;
    if (m_timeoutCount > m_config.rterrorcount)
    {
        Logger::logMessage(0, "%s in line:%d no real-time answer after %d time-outs", __PRETTY_FUNCTION__, __LINE__,
                           m_timeoutCount);
        m_state = FINISHED;
        return;
    }
    if (m_statistics)
        m_statistics->addTimeout();
    postEmpty(Voru::REALTIME_TIMEOUT);
    m_timer.start(nonNegative(m_config.timeout));
}

void Megatune::completeFrame()
{
    // The rate, the time mark and the frame go in one event: one wake-up of the GUI thread
    // a frame instead of two.
    InputBatchEvent batch(0);
    const int rate = countPerSecond(m_rateSecond, m_rateCount);
    if (rate >= 0)
        batch.add(valuePacket(Voru::REALTIME_RATE, static_cast<uint32_t>(rate)));
    if (m_outstandingPolls > 0)
        --m_outstandingPolls;
    const bool crcMode = m_config.realtimeCheckType == MegatuneConfig::CRC;
    if (crcMode)
    {
        const int end = kRxHeaderSize + m_rxDataLength;
        m_rxCrc = static_cast<uint16_t>(m_rxBuffer[end - 2] | (m_rxBuffer[end - 1] << 8));
        if (m_rxCrc != m_crc)
        {
            postBatch(batch);
            realtimeCrcError();
            return;
        }
    }
    if (staleFrame())
    {
        // The ECU answered: the link is alive, but the answer is no reading.
        postBatch(batch);
        frameDone();
        return;
    }
    const auto sinceStart = std::chrono::duration_cast<std::chrono::milliseconds>(now() - m_startTime);
    batch.add(valuePacket(Voru::CLIENT_UPTIME, static_cast<uint32_t>(sinceStart.count())));
    m_rxBuffer[0] = 0;
    m_rxBuffer[1] = 0;
    m_rxBuffer[2] = static_cast<uint8_t>(m_config.realtimePacketId);
    if (m_statistics)
        m_statistics->addPacket();
    batch.add(VORUPacket(0, Voru::REALTIME, static_cast<uint8_t>(m_config.realtimeLength + kRxHeaderSize), m_rxBuffer));
    postBatch(batch);
    frameDone();
}

bool Megatune::staleFrame()
{
    if (m_clockOffset < 0 || !m_frameOrder.isChecking())
        return false;
    uint32_t counter = 0;
    for (int i = 0; i < m_clockBytes; ++i)
        counter = counter << 8 | m_rxBuffer[kRxHeaderSize + m_clockOffset + i];
    const uint32_t last = m_frameOrder.lastCounter();
    const RealtimeFrameOrder::Verdict verdict = m_frameOrder.check(counter, now());
    if (verdict == RealtimeFrameOrder::RESTARTED)
        Logger::logMessage(0, "%s in line:%d the ECU's clock started again at %u (was %u): following it",
                           __PRETTY_FUNCTION__, __LINE__, counter, last);
    if (verdict != RealtimeFrameOrder::STALE)
        return false;
    if (m_staleFrames++ == 0)
        Logger::logMessage(0,
                           "%s in line:%d real-time answer refused: the ECU's clock in it (%u) does not follow the "
                           "last answer's (%u), a repeated or out-of-order answer; more are only counted",
                           __PRETTY_FUNCTION__, __LINE__, counter, last);
    if (m_statistics)
        m_statistics->addStaleFrame();
    return true;
}

void Megatune::frameDone()
{
    m_rxDataLength = 0;
    m_timeoutCount = 0;
    if (m_config.realtimeCheckType == MegatuneConfig::CRC)
    {
        m_crc = 0xFFFF;
        m_rxCrc = 0;
    }
    m_timer.start(nonNegative(m_config.timeout));
    m_state = IDLE;
}

void Megatune::realtimeCrcError()
{
    if (m_statistics)
        m_statistics->addCrcError();
    postEmpty(Voru::REALTIME_CRC_ERROR);
    Logger::logMessage(0, "%s in line:%d CRC ERROR m_crc: %4X, m_rxCrc: %04X", __PRETTY_FUNCTION__, __LINE__,
                       unsigned(m_crc), unsigned(m_rxCrc));
    if (tooManyFrameErrors(__PRETTY_FUNCTION__, __LINE__))
        return;
    m_drainOwed = m_outstandingPolls * m_expectedRxSize;
    m_rxDataLength = 0;
    m_timer.start(nonNegative(m_drainLimitMs));
    m_state = CRC_DRAIN;
}

void Megatune::shortAnswer()
{
    if (m_statistics)
        m_statistics->addCrcError();
    postEmpty(Voru::REALTIME_CRC_ERROR);
    Logger::logMessage(0, "%s in line:%d real-time answer cut short: %d of %d bytes, then the line fell quiet",
                       __PRETTY_FUNCTION__, __LINE__, m_rxDataLength, m_expectedRxSize);
    if (tooManyFrameErrors(__PRETTY_FUNCTION__, __LINE__))
        return;
    m_outstandingPolls = 0;
    resetAfterDrain();
}

bool Megatune::tooManyFrameErrors(const char* signature, int line)
{
    const int errors = countPerSecond(m_crcErrorSecond, m_crcErrorCount);
    Logger::logMessage(0, "%s in line:%d crcErrorsPerSec: %d", signature, line, errors);
    if (errors <= kMaxCrcErrorsPerSecond)
        return false;
    m_state = FINISHED;
    return true;
}

bool Megatune::lineQuietFor(std::chrono::microseconds gap)
{
    const PollClock::time_point time = now();
    if (!m_quietSeen)
    {
        m_quietSeen = true;
        m_quietSince = time;
    }
    return time - m_quietSince >= gap;
}

void Megatune::drainByte()
{
    // Counted only: after a dropped or an added byte the count no longer says where the
    // ECU's answers end, so only the quiet line ends a drain.
    ++m_rxDataLength;
}

void Megatune::drainQuiet()
{
    idleSleep();
    // Exactly what the polls in flight owed (a flipped bit): a moment's quiet will do. More
    // or fewer bytes: the line added or lost some, and the next poll waits until the ECU
    // has surely finished, or its answer would be read out of step.
    const bool owedAll = m_rxDataLength == m_drainOwed;
    if (!lineQuietFor(owedAll ? m_settleGap : m_quietGap) && !m_timer.isExpired())
        return;
    m_outstandingPolls = 0;
    resetAfterDrain();
}

void Megatune::resetAfterDrain()
{
    m_crc = 0xFFFF;
    m_rxCrc = 0;
    m_rxDataLength = 0;
    m_timeoutCount = 0;
    m_timer.start(nonNegative(m_config.timeout));
    m_state = IDLE;
}

void Megatune::readPageByte(uint8_t byte)
{
    // readPage refuses pages that do not fit, so this only guards.
    if (kRxHeaderSize + m_rxDataLength < kRxBufferSize)
        m_rxBuffer[kRxHeaderSize + m_rxDataLength] = byte;
    ++m_rxDataLength;
    if (m_pageOverrun)
    {
        // A line that never falls quiet is judged at the answer's time-out.
        if (m_timer.isExpired())
            pageRefused();
        return;
    }
    if (m_rxDataLength < m_expectedRxSize)
        return;
    int size = std::min(m_rxDataLength, int(kMaxAnswerSize));
    if (m_config.pageCheckType == MegatuneConfig::CRC)
    {
        if (!checkPacketCrc(m_rxBuffer + kRxHeaderSize, static_cast<unsigned>(size)))
        {
            // Garbled on the way, or the first bytes of a longer page whose CRC is still to
            // come: told apart once the line is quiet. A page of no known size is judged now.
            m_pageOverrun = true;
            if (m_expectedRxSize < 2)
                pageRefused();
            return;
        }
        size -= 2;
    }
    if (m_descriptor != nullptr)
    {
        VORUPacketList packets =
            VORUPacketHelper::pageToPackets(*m_descriptor, m_rxBuffer + kRxHeaderSize, static_cast<size_t>(size), m_page);
        for (VORUPacket* packet : packets)
        {
            postPacket(*packet);
            delete packet;
        }
        packets.Clear();
    }
    handlePageRequest();
    m_rxDataLength = 0;
    m_state = IDLE;
}

void Megatune::waitPage()
{
    idleSleep();
    if (m_pageOverrun)
    {
        if (lineQuietFor(m_quietGap) || m_timer.isExpired())
            pageRefused();
        return;
    }
    if (!m_timer.isExpired())
        return;
    Logger::logMessage(0, "%s in line:%d m_expectedRxSize: %d", __PRETTY_FUNCTION__, __LINE__, m_expectedRxSize);
    Logger::logMessage(0, "%s in line:%d m_rxDataLength: %d", __PRETTY_FUNCTION__, __LINE__, m_rxDataLength);
    if (m_pageTimeoutCount < kPageTimeoutExtensions)
    {
        ++m_pageTimeoutCount;
        m_timer.start(nonNegative(m_config.timeout + kPageTimeoutExtraMs));
        return;
    }
    pageRefused();
}

void Megatune::pageRefused()
{
    m_state = FINISHED;
    const int count = m_rxDataLength;
    const bool whole = m_config.pageCheckType == MegatuneConfig::CRC && m_expectedRxSize >= 2 && count >= 2 &&
                       count != m_expectedRxSize && count <= kMaxAnswerSize &&
                       checkPacketCrc(m_rxBuffer + kRxHeaderSize, static_cast<unsigned>(count));
    if (whole)
    {
        Logger::logMessage(0, "%s in line:%d page %d: a whole answer of %d bytes where %d are expected",
                           __PRETTY_FUNCTION__, __LINE__, m_page, count, m_expectedRxSize);
        if (m_statistics)
            m_statistics->notePageOfAnotherSize({m_page, m_expectedRxSize - 2, count - 2});
        return;
    }
    if (m_pageOverrun)
        Logger::logMessage(0, "%s in line:%d page %d: CRC error in the answer of %d bytes", __PRETTY_FUNCTION__,
                           __LINE__, m_page, std::min(count, int(kMaxAnswerSize)));
    // Part of the answer came: bytes lost on the line, not a device that stayed silent.
    if (count > 0 && m_statistics)
        m_statistics->addPageError();
}

void Megatune::handlePageRequest()
{
    wxCriticalSectionLocker lock(m_commandLock);
    if (m_pageRequests.empty())
    {
        Logger::logMessage(0, "%s in line:%d TODO!", __PRETTY_FUNCTION__, __LINE__);
        return;
    }
    PageRequest& oldest = *m_pageRequests.front();
    if (oldest.pages.erase(m_page) == 0)
    {
        Logger::logMessage(0, "%s in line:%d TODO!", __PRETTY_FUNCTION__, __LINE__);
        return;
    }
    if (oldest.pages.empty())
    {
        m_pageRequests.pop_front();
        postPageTransfer(Voru::PAGE_TRANSFER_DONE);
    }
}

void Megatune::dropPage(int page)
{
    // Left in its request, the page would keep that request and every later one open.
    wxCriticalSectionLocker lock(m_commandLock);
    for (auto it = m_pageRequests.begin(); it != m_pageRequests.end(); ++it)
    {
        PageRequest& pageRequest = **it;
        if (pageRequest.pages.erase(page) == 0)
            continue;
        Logger::logMessage(0, "%s in line:%d page %d dropped from its page request, %d pages left", __PRETTY_FUNCTION__,
                           __LINE__, page, static_cast<int>(pageRequest.pages.size()));
        if (pageRequest.pages.empty())
        {
            // The requester sees a start and an end for every request, read or not.
            const bool announced = pageRequest.announced;
            m_pageRequests.erase(it);
            if (!announced)
                postPageTransfer(Voru::PAGE_TRANSFER_START);
            postPageTransfer(Voru::PAGE_TRANSFER_DONE);
        }
        return;
    }
}

void Megatune::postPageTransfer(uint8_t step)
{
    postPacket(VORUPacket(0, Voru::PAGE_TRANSFER_STATE, 1, &step));
}

VORUPacket Megatune::valuePacket(uint8_t type, uint32_t value)
{
    const uint8_t bytes[] = {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                             static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    return VORUPacket(0, type, 4, bytes);
}

void Megatune::postValue(uint8_t type, uint32_t value)
{
    postPacket(valuePacket(type, value));
}

void Megatune::postBatch(const InputBatchEvent& batch)
{
    if (m_target == nullptr || batch.getPackets().empty())
        return;
    m_target->AddPendingEvent(batch);
}

void Megatune::postEmpty(uint8_t type)
{
    postPacket(VORUPacket(0, type, 0));
}

int Megatune::countPerSecond(int64_t& second, int32_t& count) const
{
    const int64_t current = secondOf(now());
    if (current == second)
    {
        ++count;
        return -1;
    }
    const int reported = count;
    second = current;
    count = 0;
    return reported;
}

bool Megatune::setTxData(const TxData& data)
{
    if (data.len > kSendBufferSize)
    {
        Logger::logMessage(0, "%s in line:%d command of %d bytes not sent - the send buffer holds %d",
                           __PRETTY_FUNCTION__, __LINE__, data.len, int(kSendBufferSize));
        return false;
    }
    m_txData = data;
    return true;
}

bool Megatune::pollDue()
{
    if (m_pollInterval.count() <= 0)
        return true;
    const PollClock::time_point time = now();
    if (time < m_nextPoll)
        return false;
    // Slots on a fixed grid: a poll that left late lets the next one leave early, at most one
    // interval's worth, so a jittery line keeps its full rate.
    m_nextPoll = std::max(m_nextPoll, time - m_pollInterval) + m_pollInterval;
    return true;
}

void Megatune::idleSleep()
{
    if (m_idleSleep <= 0)
        return;
    // The pause after a command is counted in passes, bytes or not.
    if (m_state == WAIT_COMMAND)
        wxMilliSleep(static_cast<unsigned long>(m_idleSleep));
    else
        waitForInput(m_state == IDLE ? idleWaitMs() : m_idleSleep);
}

int Megatune::idleWaitMs()
{
    {
        wxCriticalSectionLocker lock(m_commandLock);
        if (!m_commands.empty())
            return m_idleSleep;
    }
    // Nothing to poll: only a request or polling switched on brings work, and both wake it.
    if (!m_realtimeEnabled)
        return kLongestIdleWaitMs;
    if (m_pollInterval.count() <= 0 || m_outstandingPolls > 0)
        return m_idleSleep;
    // Until the next poll's slot, rounded up so that it has come when the wait ends.
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(m_nextPoll - now()).count();
    if (left <= 0)
        return 0;
    return static_cast<int>(std::min<int64_t>((left + 999) / 1000, kLongestIdleWaitMs));
}
