#pragma once

#include "ecu/ecuclients/MegatuneConfig.h"
#include "ecu/ecuclients/PageRequest.h"
#include "ecu/ecuclients/RealtimeFrameOrder.h"
#include "ecu/ecuclients/RealtimeStatistics.h"
#include "ecu/eculink/CommunicationControllerClient.h"
#include "ecu/eculink/QuorCommand.h"
#include "ecu/eculink/TxData.h"

#include <wx/thread.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <unordered_set>

class InputBatchEvent;
class TimeoutListener;
class VORUDescriptor;
class VORUPacket;
class wxEvtHandler;

// Both queues own what they hold; oldest first.
using QuorCommandList = std::deque<std::unique_ptr<QuorCommand>>;
using PageRequestList = std::deque<std::unique_ptr<PageRequest>>;

// The client of the connected ECU: polls the real-time data, executes the queued commands
// between two polls and reads pages on request. On a serial line a poll leaves no sooner
// than the line could have carried the answer before it. Every answer leaves as a VORU
// packet posted to the target. A frame damaged on the line, cut short or lengthened by it
// costs that frame: the client lets the line fall quiet and polls on in step with the ECU.
// It ends by itself only when the ECU stops answering or answers garbage, and then tells its
// listener.
//
// request and enableRealtime may come from any thread; everything else runs on the exchange
// driver's worker thread.
class Megatune : public CommunicationControllerClient
{
public:
    enum State
    {
        IDLE = 0,
        WAIT_RT = 1,
        WAIT_PAGE = 2,
        WAIT_COMMAND = 3,
        CRC_DRAIN = 4,
        FINISHED = 5
    };


    static constexpr int kRxBufferSize = 512;
    // Bytes 0 to 2 take the header of a real-time packet.
    static constexpr int kRxHeaderSize = 3;
    static constexpr int kMaxAnswerSize = kRxBufferSize - kRxHeaderSize;
    // A real-time packet carries the header and the answer in its 255 payload bytes.
    static constexpr int kMaxRealtimeLength = 255 - kRxHeaderSize;
    // The exchange driver's send buffer.
    static constexpr int kSendBufferSize = 256;
    static constexpr int kCommandPausePasses = 50;
    static constexpr int kPageTimeoutExtraMs = 200;
    // Page-answer time-outs extended before the client gives up.
    static constexpr int kPageTimeoutExtensions = 3;
    // CRC errors counted in a second that end the client when the next second reports them.
    static constexpr int kMaxCrcErrorsPerSecond = 4;
    // The answer byte at which the next poll may already go out.
    static constexpr int kPipelineByte = 33;
    // The longest wait of an idle client; requests and polling switched on end it sooner.
    static constexpr int kLongestIdleWaitMs = 250;
    // No byte for this long: the line has nothing more of an answer. Longer than the gaps a
    // USB serial adapter leaves inside one answer.
    static constexpr int kQuietGapMs = 30;
    // After exactly the bytes the polls in flight still owed, this much quiet shows that no
    // stray bytes follow them.
    static constexpr int kSettleGapMs = 5;

    using PollClock = std::chrono::steady_clock;

    Megatune(TimeoutListener* listener, wxEvtHandler* target, const MegatuneConfig& config,
             VORUDescriptor* descriptor);
    ~Megatune() override;

    // Turns real-time polling on; nothing turns it off again.
    void enableRealtime();
    // Between two polls; zero when they are not paced.
    std::chrono::microseconds getPollInterval() const { return m_pollInterval; }
    // Where the frames, CRC errors and time-outs are counted as they happen; set before the
    // client starts.
    void setStatistics(std::shared_ptr<RealtimeStatistics> statistics) { m_statistics = std::move(statistics); }
    // The time marks, the per-second counts and the poll slots start again from the clock's now.
    void setClock(SteadyClock clock) override;
    void request(QuorCommand* command) override;
    // False, with the command released, for what this client would refuse to send: a byte
    // write beyond one offset byte or without a write command, a burn without bytes, a page
    // read of an undeclared page, no command at all.
    bool tryRequest(QuorCommand* command) override;
    // Drops every queued command and page request not yet sent (a command already on the
    // line finishes); answers how many commands went.
    size_t withdrawCommands();
    void write(uint8_t* buffer, int& length) override;
    void read(uint8_t* data, int length) override;
    bool isFinished() override;
    void finish() override;
    // The configured inter-write delay after a poll or a page read, otherwise what the last
    // command asked for.
    int getInterWriteDelay() override;

    // Prepares the bytes of one command; false when there is nothing to send.
    bool execute(QuorCommand* command);
    bool readPage(int page);
    bool writePageByte(int page, int offset, uint8_t value);
    bool burn();
    // Queues a copy at the target; the worker never waits for the GUI thread.
    void postPacket(const VORUPacket& packet);

    // Where the ECU's own clock lies in a real-time answer: an unsigned big-endian count of
    // 1 or 2 bytes at the offset of the answer's data, with its ticks a second. Answers it
    // shows as repeated or out of order are neither posted nor counted as live frames. The
    // constructor takes "secl" of the description the page layout belongs to; an offset
    // below 0 checks nothing.
    void setFrameClock(int offset, int bytes, double ticksPerSecond);
    bool checksFrameOrder() const { return m_frameOrder.isChecking(); }
    // Answers refused as repeated or out of order.
    unsigned getStaleFrames() const { return m_staleFrames; }

    // How long the line must stay quiet before the client polls on after a damaged answer.
    std::chrono::microseconds getQuietGap() const { return m_quietGap; }
    int getState() const { return m_state; }
    int getOutstandingPolls() const { return m_outstandingPolls; }
    bool isRealtimeEnabled() const { return m_realtimeEnabled; }
    size_t getCommandCount();
    size_t getPageRequestCount();
    // The pages still to be read of each queued request, oldest first.
    std::deque<std::unordered_set<int32_t>> getPageRequestPages();

private:
    bool realtimeLengthUsable() const;
    void readRealtimeByte(uint8_t byte);
    void waitRealtime();
    void completeFrame();
    // True when the ECU's clock in the answer shows it repeated or out of order.
    bool staleFrame();
    // The answer was taken in or refused: the next one starts.
    void frameDone();
    void realtimeCrcError();
    // Part of an answer and then a quiet line: the rest was lost on the way.
    void shortAnswer();
    // Counts a damaged frame in its second and logs the count under the caller's name; true
    // when that ended the client.
    bool tooManyFrameErrors(const char* signature, int line);
    // True once no byte has come for the gap; the first empty pass after a byte starts it.
    bool lineQuietFor(std::chrono::microseconds gap);
    void drainByte();
    void drainQuiet();
    void resetAfterDrain();
    void readPageByte(uint8_t byte);
    void waitPage();
    // The page answer is not taken and the client ends: a whole answer of another size is
    // noted for the user, the bytes of one the line damaged or cut short count as a line error.
    void pageRefused();
    // The page has been read: the oldest request loses it.
    void handlePageRequest();
    // The page will never be read: the oldest request that holds it loses it.
    void dropPage(int page);
    void postPageTransfer(uint8_t step);
    static VORUPacket valuePacket(uint8_t type, uint32_t value);
    void postValue(uint8_t type, uint32_t value);
    void postEmpty(uint8_t type);
    // Queues the packets at the target as one event; an empty batch is not sent.
    void postBatch(const InputBatchEvent& batch);
    // Counts one event in the second it happens in; the count of the second before, or -1
    // when the event came in the same second.
    int countPerSecond(int64_t& second, int32_t& count) const;
    // The moments the counts, the time marks and the polls start from.
    void startClock();
    static int64_t secondOf(std::chrono::steady_clock::time_point time);
    // False (logged) when the bytes do not fit the send buffer.
    bool setTxData(const TxData& data);
    // An empty pass's pause: while an answer is awaited the idle sleep, ended early by input;
    // between polls a wait for the next poll's slot or a request.
    void idleSleep();
    int idleWaitMs();
    // True when the next real-time poll may leave now; it then takes its slot.
    bool pollDue();

    MegatuneConfig m_config;
    VORUDescriptor* m_descriptor;
    TimeoutListener* m_listener;
    wxEvtHandler* m_target;
    int32_t m_state = IDLE;
    QuorCommandList m_commands;
    PageRequestList m_pageRequests;
    wxCriticalSection m_commandLock;
    std::atomic<bool> m_realtimeEnabled{false};
    TxData m_txData;
    // The poll's bytes, made once.
    TxData m_pollData;
    uint8_t m_rxBuffer[kRxBufferSize] = {};
    int32_t m_rxDataLength = 0;
    int32_t m_expectedRxSize = 0;
    int32_t m_page = -1;
    int32_t m_outstandingPolls = 0;
    int32_t m_timeoutCount = 0;
    int32_t m_pageTimeoutCount = 0;
    // The page's size came without a valid CRC: the rest of a longer answer may follow, and the
    // answer is judged once the line is quiet.
    bool m_pageOverrun = false;
    uint16_t m_crc = 0xFFFF;
    uint16_t m_rxCrc = 0;
    int32_t m_commandPause = 0;
    bool m_sendAck = false;
    // A page write or burn handed to the driver, acknowledged at the read after it was sent.
    bool m_ackWhenSent = false;
    int64_t m_rateSecond = 0;
    int32_t m_rateCount = 0;
    int64_t m_crcErrorSecond = 0;
    int32_t m_crcErrorCount = 0;
    std::chrono::steady_clock::time_point m_startTime;
    std::shared_ptr<RealtimeStatistics> m_statistics;
    // The line time of one answer at the line's rate; 0: no pacing.
    std::chrono::microseconds m_pollInterval{0};
    PollClock::time_point m_nextPoll{};
    std::chrono::microseconds m_quietGap{std::chrono::milliseconds(kQuietGapMs)};
    std::chrono::microseconds m_settleGap{std::chrono::milliseconds(kSettleGapMs)};
    // The longest a drain waits for the quiet line: a line that never falls quiet is polled
    // again, and its errors end the client.
    int m_drainLimitMs = 0;
    // Bytes the polls in flight still owed when the drain began.
    int32_t m_drainOwed = 0;
    // The ECU's clock in the answers: its place, and the answers it refused.
    int m_clockOffset = -1;
    int m_clockBytes = 0;
    RealtimeFrameOrder m_frameOrder;
    unsigned m_staleFrames = 0;
    // The first empty pass since the last byte, and whether there has been one.
    PollClock::time_point m_quietSince{};
    bool m_quietSeen = false;
};
