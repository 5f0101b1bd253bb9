#pragma once

#include "foundation/common/RealtimeInputId.h"
#include "ecudata/realtime/RTDataInputRingBufferSync.h"

#include <cstdint>
#include <memory>

class SignalProcessThread;
class VORUPacket;

// The spark tester's input: ring slots of captured or generated sound for the analysis, pulse trains handed on to the
// signal analysis, and for every requested name the analysis's engine speed.
class RTDataInputSignalgen : public RTDataInputRingBufferSync
{
public:
    enum
    {
        ID = kRtInputSignalgen
    };

    RTDataInputSignalgen(RingBuffer* ring, SymbolMgr* symbols, SyncObj* sync);
    ~RTDataInputSignalgen() override;

    double getValue(const wxString& name) override;
    static constexpr unsigned kBytesPerFrame = 4;
    // Waits for a slot only while the input runs; a stopped one has nothing to wait for.
    // With an analysis, every slot is a block of stereo sound for its block pass.
    int updateViewerModel() override;
    static constexpr uint8_t kPulseTrainType = 128;
    // A copy of a received pulse train goes to the analysis, on the caller's thread; packets
    // of other types are not pulse trains and go nowhere.
    void processPacket(const VORUPacket& packet);
    bool isReady() override { return true; }
    int getId() override { return ID; }

    // Over the ring, the manager and the value map: add the input to its manager first.
    void createSignalThread();
    // "s..." 1, "l..." 2, anything else 0.
    void setTriggerType(const wxString& type);

    SignalProcessThread* getSignalThread() const { return m_signalThread.get(); }
    // The last type set, also before a thread exists.
    int getTriggerType() const;

private:
    std::unique_ptr<SignalProcessThread> m_signalThread;
    wxString m_triggerTypeName;
};
