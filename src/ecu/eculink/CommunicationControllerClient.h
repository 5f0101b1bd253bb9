#pragma once

#include "ecu/eculink/CommandRequestBase.h"
#include "ecu/eculink/CommunicationTimer.h"

#include <atomic>
#include <cstdint>

class CommunicationBase;

// Base of every protocol client: a passive state machine that the exchange driver calls pass
// after pass on its worker thread (prepare, write, read, isFinished), and finish once after a
// clean end. A client never touches the port's traffic and never blocks on it.
//
// Only request may come from another thread; a client that queues commands guards its queue
// itself. The driver never owns its client.
class CommunicationControllerClient : public CommandRequestBase
{
public:
    // Empty reads in a row after which an expected answer counts as missing. Clients whose
    // device answers later wait through a limit of their own.
    static constexpr int kEmptyReadLimit = 100;

    CommunicationControllerClient() = default;
    ~CommunicationControllerClient() override = default;

    CommunicationControllerClient(const CommunicationControllerClient&) = delete;
    CommunicationControllerClient& operator=(const CommunicationControllerClient&) = delete;

    // Clients that take no commands log and drop them here (null allowed); the requester is
    // not told.
    void request(QuorCommand* command) override;
    // Such a client sends nothing it is handed: false, and the command is dropped.
    bool tryRequest(QuorCommand* command) override;
    // First in every pass, clearing passes included: the place to set up the port.
    virtual bool prepare();
    // The buffer holds 256 bytes and length arrives as 0; a length of 0 sends nothing.
    virtual void write(uint8_t* buffer, int& length) = 0;
    // One byte (length 1) or none (length 0). With none the client pauses before returning,
    // so an idle exchange does not spin the worker thread.
    virtual void read(uint8_t* data, int length) = 0;
    virtual bool isFinished() = 0;
    // Once, after isFinished said true; never after a failure or a stop. Clients report
    // their result here.
    virtual void finish() = 0;
    // A restart hook for an owner that drives the client as a sub-client.
    virtual void reset();
    // Milliseconds the driver waits after sending this client's bytes.
    virtual int getInterWriteDelay();
    virtual int getTimeout();
    virtual void setIdleSleep(int ms);
    virtual int getIdleSleep();
    // Before the exchange: the clock of the client's time-outs and of its own time limits.
    // A client that keeps moments from its construction takes them anew here.
    virtual void setClock(SteadyClock clock);
    // Set by the exchange driver before each pass: the port whose input ends this client's
    // idle waits early. Without one (a sub-client, a client driven by hand) they are idle
    // sleeps.
    void setInputPort(CommunicationBase* port) { m_inputPort.store(port, std::memory_order_release); }

    // Set by the owner before the exchange; a client copies both into its sub-clients.
    int m_timeout = 0;
    int m_interWriteDelay = 0;
    int m_idleSleep = 1;
    CommunicationTimer m_timer;
    CommunicationTimer m_delayTimer;

protected:
    std::chrono::steady_clock::time_point now() const { return readClock(m_clock); }
    // An empty read's pause of up to ms: it ends as soon as the port has input or
    // wakeWaiting was called, so a client can wait as long as its next deadline allows.
    void waitForInput(int ms);
    bool hasInputPort() const { return m_inputPort.load(std::memory_order_acquire) != nullptr; }
    // Any thread: something new for the worker (a command, polling switched on) ends its
    // wait now rather than at its deadline.
    void wakeWaiting();

private:
    SteadyClock m_clock;
    std::atomic<CommunicationBase*> m_inputPort{nullptr};
};
