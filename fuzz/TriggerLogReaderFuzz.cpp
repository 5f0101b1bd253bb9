// Plays arbitrary ECU bytes to the trigger-log reader, as the exchange driver would: blocks
// handed on stay within 128 bytes, the reader only ever sends its four commands, and the AiM
// test (run on the whole input too) never reads outside the bytes it is given. A 0xFF pair
// stands for 100 passes without a byte; 0xFF and another byte is that byte. A stop after the
// input must end the reader with "mde00".
#include "foundation/events/RawTriggerLogEvent.h"
#include "ecu/triggerframes/TriggerLogReader.h"

#include "FuzzNoSleep.h"
#include "FuzzSupport.h"

#include <wx/event.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
class BlockCheck : public wxEvtHandler
{
public:
    BlockCheck()
    {
        Bind(wxEVT_RAW_TRIGGER_LOG, [](RawTriggerLogEvent& e) {
            fuzzCheck(e.getBuffer().GetDataLen() >= 1 && e.getBuffer().GetDataLen() <= 128);
        });
    }

    // Runs what the reader posted; wx takes one pending event per call.
    void drain()
    {
        while (m_pendingEvents && !m_pendingEvents->IsEmpty())
            ProcessPendingEvents();
    }
};

bool isCommand(const uint8_t* buffer, int length)
{
    for (const char* command : {"mde40", "mde00", "Manmde40", "Manmxc"})
    {
        if (static_cast<size_t>(length) == std::strlen(command) && std::memcmp(buffer, command, std::strlen(command)) == 0)
            return true;
    }
    return false;
}

bool pass(TriggerLogReader& reader, const uint8_t* byte)
{
    uint8_t buffer[256];
    int length = 0;
    reader.write(buffer, length);
    fuzzCheck(length == 0 || isCommand(buffer, length));
    uint8_t in = byte ? *byte : 0;
    reader.read(&in, byte ? 1 : 0);
    fuzzCheck(reader.getBlockLength() >= 0 && reader.getBlockLength() < TriggerLogReader::kBlockSize);
    return !reader.isFinished();
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initQuietFuzzEnvironment();
    // The AiM test alone, on a copy of exactly the input's size so any overread is caught.
    const std::vector<uint8_t> copy(data, data + size);
    TriggerLogReader::isAimData(copy.data(), copy.size());

    BlockCheck handler;
    TriggerLogReader reader(nullptr, &handler);
    for (size_t next = 0; next < size;)
    {
        uint8_t byte = data[next++];
        if (byte == 0xFF && next < size)
        {
            const bool idle = data[next] == 0xFF;
            byte = data[next++];
            if (idle)
            {
                for (int i = 0; i < TriggerLogReader::kEmptyReadLimit + 2; ++i)
                    pass(reader, nullptr);
                handler.drain();
                continue;
            }
        }
        pass(reader, &byte);
        handler.drain();
    }
    reader.stop();
    uint8_t buffer[256];
    int length = 0;
    reader.write(buffer, length);
    fuzzCheck(length == 5 && std::memcmp(buffer, "mde00", 5) == 0);
    fuzzCheck(reader.isFinished());
    handler.drain();
    return 0;
}
