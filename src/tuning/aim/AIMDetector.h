#pragma once

#include "tuning/aim/FSMAIM.h"
#include "ecu/eculink/CommunicationControllerClient.h"

#include <wx/event.h>

#include <cstdint>
#include <mutex>

class InputEvent;

// The client on an AiM dash logger's port. Channel-value packets (VORU type 0x91) handed to
// its event handler go out as five-byte AiM frames in the next pass; frames read from the
// dash come back as 0x91 packets, handed to the target at once on the worker thread. After
// more than 40 passes in a row without a byte it ends and posts "TIMEOUT" to the target.
class AIMDetector : public CommunicationControllerClient, public wxEvtHandler
{
public:
    static constexpr int kTxBufferSize = 256;
    static constexpr int kEmptyReadLimit = 40;
    static constexpr int kEmptyReadSleepMs = 2;
    static constexpr int kFinished = 2;
    // The text of the event that tells the dash has fallen silent.
    static constexpr const char* kTimeoutText = "TIMEOUT";

    // The target is not owned and may be null; it must take the packets on the worker thread.
    explicit AIMDetector(wxEvtHandler* target);
    ~AIMDetector() override;

    // From any thread, through the client's event handler.
    void OnVORUInputEvent(InputEvent& event);

    void write(uint8_t* buffer, int& length) override;
    void read(uint8_t* data, int length) override;
    bool isFinished() override;
    void finish() override;

    int getEmptyReads() const { return m_emptyReads; }
    int getQueuedBytes();
    // The channel, value high and low byte of the last good frame from the dash.
    const uint8_t* getLastPayload() const { return m_lastPayload; }

private:
    int m_finished;
    wxEvtHandler* m_target;
    std::mutex m_txMutex;
    uint8_t m_txBuff[kTxBufferSize];
    int m_txLength;
    FSMAIM* m_fsm;
    int m_emptyReads;
    uint8_t m_lastPayload[3];
};
