#pragma once

#include "ecu/device/TxDataList.h"
#include "ecu/eculink/ProtocolBase.h"

#include <cstdint>
#include <map>

class wxEvtHandler;

// The AiM dash protocol on the sending side (the AiM test window plays an ECU with it) and
// on the reading side: every good frame read becomes a 0x91 packet posted to the target.
class AIMParser : public ProtocolBase
{
public:
    // Empty reads after which a requested set state counts as done.
    static constexpr int kEmptyReadsForSetState = 10;

    // The target is not owned and may be null (then frames read are only kept).
    explicit AIMParser(wxEvtHandler* eventTarget);
    ~AIMParser() override;

    AIMParser(const AIMParser&) = delete;
    AIMParser& operator=(const AIMParser&) = delete;

    // Appends the channel's frame with its current value; nothing for an unknown channel.
    void queueChannelFrame(uint8_t channel);

    // Always 0. Frames may arrive in pieces over several calls.
    int parse(const uint8_t* bytes, int count) override;
    // The oldest queued frame into the buffer (5 bytes), its count into length and as the
    // result; 0 with the length untouched when nothing waits.
    int tx(uint8_t* buffer, int* length) override;
    int getDeviceMode() const override;
    int getState() const override { return 0; }
    void resetSetState() override;
    void requestSetState() override;
    void clearSetStateDone() override;
    bool isSetStateDone() const override { return m_setStateDone; }

    // Channel, value high, value low and checksum of the frame read last.
    const uint8_t* getLastFrame() const { return m_lastFrame; }
    size_t getQueuedCount() const { return m_txQueue.GetCount(); }

    // Channel id to value; only the low 16 bits of a value go out. Ordered, so a sender that
    // walks it goes by ascending channel id.
    std::map<uint32_t, int32_t> m_channelValues;

private:
    wxEvtHandler* m_eventTarget;
    TxDataList m_txQueue;
    uint8_t m_rxState;
    uint8_t m_prevByte;
    uint8_t m_rxSum;
    uint8_t m_lastFrame[4];
    bool m_setStateRequested;
    bool m_setStateDone;
    int m_emptyReads;
};
