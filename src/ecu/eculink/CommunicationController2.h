#pragma once

#include "foundation/common/ProcessBase.h"

#include <wx/event.h>

#include <atomic>
#include <cstdint>

class CommunicationBase;
class CommunicationControllerClient;
class CommunicationControllerErrorHandler;

// An owner posts this to itself to start a driver from the GUI thread.
wxDECLARE_EVENT(wxEVT_COMMUNICATION_START, wxCommandEvent);
// Private to the error handler: start the watchdog, and the port has been closed.
wxDECLARE_EVENT(wxEVT_COMMUNICATION_WATCHDOG, wxCommandEvent);
wxDECLARE_EVENT(wxEVT_COMMUNICATION_CLOSED, wxCommandEvent);

// Runs one protocol client against one port on a worker thread of priority 50: opens the
// port when needed, discards stale input when asked, sends what the client writes and hands
// it the answer one byte per pass until the client is finished. A clean end lets the client
// report (finish); a failure is reported to the event handler as a CommunicationEvent.
//
// The owner sets client, port and event handler (none of them owned) and calls start on the
// GUI thread. A listener called from the client's finish may register the next client
// there; it is started by posting wxEVT_COMMUNICATION_START and calling start in its handler.
class CommunicationController2 : public ProcessBase
{
public:
    // Why the last exchange ended.
    enum Status
    {
        STATUS_NONE = 0,
        STATUS_READ_ERROR = 1,
        STATUS_CANNOT_OPEN = 3,
        STATUS_FAILURE = 4
    };

    CommunicationController2();
    CommunicationController2(wxEvtHandler* eventHandler, CommunicationControllerClient* client,
                             CommunicationBase* port);
    ~CommunicationController2() override;

    bool process() override;
    // Always at priority 50. Does nothing while a worker thread exists.
    void start(int priority) override;
    // Ends the exchange without any report, unless a failure ended it first.
    void stop() override;
    void reset() override;
    void finished() override;

    void setClient(CommunicationControllerClient* client);
    CommunicationController2* setCommunicationBase(CommunicationBase* port);
    void setEventHandler(wxEvtHandler* eventHandler);
    // The first count passes of the next exchange only read and drop one byte, the first of
    // them after a pause of sleepMs.
    void setClearingReads(int count, int sleepMs);
    // What is left of the clearing set for the next exchange; both count down as it runs.
    int getClearingReadCount() const { return m_clearingReadCount; }
    int getSleepBeforeClearing() const { return m_sleepBeforeClearing; }
    // Bytes the port gave the client since its last request of this exchange: 0 when that
    // request met silence, more when an answer came, whole or not.
    int getAnswerBytes() const { return m_answerBytes.load(std::memory_order_relaxed); }
    bool hasError() const { return m_status != STATUS_NONE; }
    int getStatus() const { return m_status; }

    CommunicationBase* getCommunicationBase() const { return m_commBase; }
    // Counts the ports set, from 1: a failure reported with another number than this one's was
    // that of a port set before.
    unsigned getPortNumber() const { return m_portNumber.load(); }
    wxEvtHandler* getEventHandler() const { return m_eventHandler; }

    static constexpr int kPriority = 50;

private:
    CommunicationControllerErrorHandler* m_errorHandler;
    CommunicationControllerClient* m_client;
    CommunicationBase* m_commBase;
    wxEvtHandler* m_eventHandler;
    uint8_t m_readBuffer[16];
    uint8_t m_writeBuffer[256];
    int m_status;
    // The stop flag is the process base's m_stopped: set by stop, cleared by start.
    int m_sleepBeforeClearing;
    int m_clearingReadCount;
    std::atomic<int> m_answerBytes{0};
    std::atomic<unsigned> m_portNumber{0};
};
