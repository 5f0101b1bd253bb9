// Any blocks of ECU bytes handed to the trigger-log manager of a live source as the capture
// controller hands them over (TriggerLogManager::OnRawTriggerLogEvent). Each block is a length
// byte and up to that many bytes. The log keeps every byte in order, each frame end counts
// at most once, and what follows the last end byte waits for the next block.
#include "FuzzSupport.h"

#include "ecu/device/QuorDeviceControllerBase.h"
#include "foundation/events/RawTriggerLogEvent.h"
#include "viewers/triggerlog/TriggerLogEvt.h"
#include "viewers/triggerlog/TriggerLogManager.h"

#include <wx/buffer.h>

#include <cstddef>
#include <cstdint>

namespace
{
// Only what the manager asks of a device: its identity, a quiet stop and a restart.
class IdleDevice : public QuorDeviceControllerBase
{
public:
    int stops = 0;
    int restarts = 0;
    void startDevice(int) override {}
    void stopDevice(bool quiet) override { stops += quiet ? 1 : 100; }
    void restartDetection() override { ++restarts; }
    bool isConnected() const override { return false; }
    void changeBaudRate(size_t) override {}
    void request(QuorCommand*) override {}
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initQuietFuzzEnvironment();
    IdleDevice device;
    device.getFirmwareInfo()->setSerialNumber("K5_fuzz");
    size_t ends = 0;
    size_t trailing = 0;
    {
        TriggerLogManager manager(&device, wxEmptyString, nullptr, TriggerLogManager::kModeK5);
        fuzzCheck(device.stops == 1 && manager.isSourceEcu());
        auto* log = dynamic_cast<TriggerLogEvt*>(manager.getLog());
        fuzzCheck(log != nullptr);
        size_t at = 0;
        while (at < size)
        {
            const size_t length = data[at++];
            const size_t take = length < size - at ? length : size - at;
            RawTriggerLogEvent event;
            wxMemoryBuffer buffer;
            buffer.AppendData(data + at, take);
            event.setBuffer(buffer);
            manager.OnRawTriggerLogEvent(event);
            for (size_t i = 0; i < take; ++i)
            {
                const bool end = data[at + i] == 0x7E;
                ends += end ? 1 : 0;
                trailing = end ? 0 : trailing + 1;
            }
            at += take;
        }
        size_t total = 0;
        for (size_t i = 0; i < size;)
        {
            const size_t length = data[i++];
            const size_t take = length < size - i ? length : size - i;
            for (size_t k = 0; k < take; ++k, ++total)
                fuzzCheck(total < log->m_rawBytes.size() && log->m_rawBytes[total] == data[i + k]);
            i += take;
        }
        fuzzCheck(log->m_rawBytes.size() == total);
        size_t counted = 0;
        for (const auto& [result, count] : log->m_frameCounts)
        {
            fuzzCheck(count > 0);
            counted += static_cast<size_t>(count);
        }
        fuzzCheck(counted <= ends);
        fuzzCheck(log->getFrameBytes().size() == trailing);
        // Nothing was started, so nothing is written and the close only empties the frame.
        fuzzCheck(!manager.isWriting());
        manager.handleCommand(TriggerLogManager::CMD_CLOSE);
        fuzzCheck(log->getFrameBytes().empty());
    }
    fuzzCheck(device.restarts == 1);
    return 0;
}
