#pragma once

#include "foundation/common/Observable.h"
#include "foundation/common/ProcessBase.h"
#include "ecu/ecuclients/BootStateListener.h"
#include "ecu/eculink/TimeoutListener.h"

#include <atomic>
#include <cstdint>
#include <memory>

class BootStateDetector;
class CommunicationBase;

// Catches a device in its boot loader: sends "S" on the ECU port over and over until a boot
// loader answers or 10 s pass, and tells its observers the device kind that answered (1 K5,
// 2 Orbel, 3 Brane) or 0. A flood ended by stop reports nothing.
class SFloodProcess : public ProcessBase, public Observable, public BootStateListener, public TimeoutListener
{
public:
    static constexpr int kPriority = 50;
    static constexpr int kTimeoutMs = 10000;
    static constexpr int kBaudRate = 19200;
    // How long a pass waits for a byte: short, so that stop finds the pass ended.
    static constexpr int kReadTimeoutMs = 5;

    // Not owned.
    explicit SFloodProcess(CommunicationBase* port);
    ~SFloodProcess() override;

    bool process() override;
    // The priority is ignored.
    void start(int priority = kPriority) override;
    void stop() override;
    void reset() override {}
    void finished() override;

    void OnBootStateDetected(const FirmwareInfo& info) override;
    void OnTimeout() override;

    int sendRequest();
    int receiveByte();

    bool isStoppedByUser() const { return m_isStopped.load(); }

private:
    CommunicationBase* m_port;
    std::unique_ptr<BootStateDetector> m_detector;
    uint8_t m_receiveBuffer[16] = {};
    uint8_t m_sendBuffer[255] = {};
    std::atomic<bool> m_isStopped{false};
};
