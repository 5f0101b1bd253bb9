// Plays arbitrary ECU answers and command requests to the run-time and page client, as the
// exchange driver would. The first four bytes set the connection record: check types, device
// kind, polling on or off (byte 0), the real-time length (byte 1, refused ones included), the
// error count (byte 2) and the size of page 1 (byte 3 times 2, up to 510). Every further
// byte is received as it is, except that 0xFF starts a pair: 0xFF 0xFF receives 0xFF, 0xFF
// and a byte below 0x80 is a pass without a byte, 0xFF and a higher byte requests a command
// (its low bits choose the kind, the next bytes its page, offset and value). The answer
// timers run with a time-out of 0, so every pass without a byte is an expiry. The client
// must stay inside its buffers, send at most the driver's 256 bytes a pass, keep at most two
// polls outstanding and post only packets that hold what their type promises.
#include "formats/description/VORUDescriptor.h"
#include "ecu/ecuclients/Megatune.h"
#include "ecu/eculink/BurnCommand.h"
#include "ecu/eculink/InputEvent.h"
#include "ecu/eculink/RawCommand.h"
#include "ecu/eculink/ReadAllPageCommand.h"
#include "ecu/eculink/ReadPageCommand.h"
#include "ecu/eculink/StringCommand.h"
#include "ecu/eculink/TxData.h"
#include "ecu/eculink/Voru.h"
#include "ecu/eculink/WritePageCommand.h"

#include "FuzzNoSleep.h"
#include "FuzzSupport.h"

#include <wx/event.h>

#include <cstddef>
#include <cstdint>

namespace
{
// Checks every packet the client posts and drops it.
class CheckingTarget : public wxEvtHandler
{
public:
    explicit CheckingTarget(int realtimeLength) : m_realtimeLength(realtimeLength) {}

    void QueueEvent(wxEvent* event) override
    {
        if (auto* batch = dynamic_cast<InputBatchEvent*>(event))
        {
            // A frame's batch: its rate and time mark, then the frame, or the rate alone before
            // a damaged frame's notice.
            fuzzCheck(!batch->getPackets().empty() && batch->getPackets().size() <= 3);
            for (const VORUPacket& packet : batch->getPackets())
                checkPacket(packet);
        }
        else
        {
            auto* input = dynamic_cast<InputEvent*>(event);
            fuzzCheck(input != nullptr);
            checkPacket(input->getPacket());
        }
        delete event;
    }

private:
    void checkPacket(const VORUPacket& packet) const
    {
        fuzzCheck(packet.getSize() == packet.getLength() + 6u);
        fuzzCheck(packet.getAddress() == 0);
        switch (packet.getType())
        {
        case Voru::REALTIME:
            fuzzCheck(packet.getLength() == m_realtimeLength + 3);
            break;
        case Voru::CLIENT_UPTIME:
        case Voru::REALTIME_RATE:
            fuzzCheck(packet.getLength() == 4);
            break;
        case Voru::PAGE_TRANSFER_STATE:
            fuzzCheck(packet.getLength() == 1);
            break;
        case Voru::PING:
        case Voru::REALTIME_TIMEOUT:
        case Voru::REALTIME_CRC_ERROR:
            fuzzCheck(packet.getLength() == 0);
            break;
        default:
            // Page packets: table data and the two configuration blocks.
            fuzzCheck(packet.getType() == 5 || packet.getType() == 13 || packet.getType() == 14);
            break;
        }
    }

    int m_realtimeLength;
};

VORUDescriptor& descriptor()
{
    static VORUDescriptor voru;
    static bool filled = false;
    if (!filled)
    {
        filled = true;
        voru.addPage(1, "a", "0x57", "VORU_GET_CONFIG_1");
        voru.setVORUConfigInfo("VORU_GET_CONFIG_1", 0, 200, "");
        voru.addPage(2, "b", "w", "VORU_GET_TABLEDATA");
        voru.addVORUTableToPage(2, "VORU_TABLE_RPM");
        voru.addVORUTableToPage(2, "VORU_TABLE_KPA");
        voru.setVORUTableInfo("VORU_TABLE_RPM", 0, 4, "");
        voru.setVORUTableInfo("VORU_TABLE_KPA", 8, 600, "");
        voru.addPage(3, "0x63", "", "VORU_GET_CONFIG_2");
        voru.setVORUConfigInfo("VORU_GET_CONFIG_2", 0, 10, "");
        // A page whose read command has no bytes.
        voru.addPage(4, "", "w", "VORU_GET_CONFIG_2");
        voru.setBurnCommand("B");
    }
    return voru;
}

uint8_t next(const uint8_t* data, size_t size, size_t& at)
{
    return at < size ? data[at++] : 0;
}

void requestCommand(Megatune& client, uint8_t kind, const uint8_t* data, size_t size, size_t& at)
{
    const int page = next(data, size, at) % 6;
    switch (kind & 7)
    {
    case 0:
        client.request(new ReadPageCommand(page));
        break;
    case 1:
        client.request(new ReadAllPageCommand());
        break;
    case 2:
    {
        // Offsets from -8 to 1012: most of them refused.
        const int offset = next(data, size, at) * 4 - 8;
        client.request(new WritePageCommand(page, offset, next(data, size, at)));
        break;
    }
    case 3:
        client.request(new BurnCommand());
        break;
    case 4:
        client.request(new StringCommand("Q", page, (page & 1) != 0));
        break;
    case 5:
    {
        const uint8_t bytes[] = {0x00, 0x7E, static_cast<uint8_t>(page)};
        client.request(new RawCommand(TxData(bytes, 3)));
        break;
    }
    case 6:
        client.request(nullptr);
        break;
    default:
        client.request(new StringCommand(wxString('x', 200u + 20u * static_cast<unsigned>(page)), 0, true));
        break;
    }
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initQuietFuzzEnvironment();
    if (size < 4)
        return 0;
    MegatuneConfig config;
    config.realtimeCheckType = data[0] & 1 ? MegatuneConfig::CRC : MegatuneConfig::LENGTH;
    config.pageCheckType = data[0] & 2 ? MegatuneConfig::CRC : MegatuneConfig::LENGTH;
    config.deviceType = data[0] & 4 ? 2 : 1;
    config.realtimeCommand = data[0] & 16 ? "A." : "D";
    config.realtimeLength = data[1];
    config.rterrorcount = data[2] % 8;
    config.pageSizes[1] = data[3] * 2;
    config.pageSizes[2] = 16;
    config.timeout = 0;
    config.interWriteDelay = 1;

    CheckingTarget target(config.realtimeLength);
    Megatune client(nullptr, &target, config, &descriptor());
    if (data[0] & 8)
        client.enableRealtime();

    uint8_t buffer[Megatune::kSendBufferSize];
    size_t at = 4;
    while (at < size && !client.isFinished())
    {
        uint8_t byte = data[at++];
        bool received = true;
        if (byte == 0xFF && at < size)
        {
            const uint8_t second = data[at++];
            if (second < 0x80)
                received = false;
            else if (second != 0xFF)
            {
                requestCommand(client, second, data, size, at);
                continue;
            }
        }
        client.prepare();
        int length = 0;
        client.write(buffer, length);
        fuzzCheck(length >= 0 && length <= static_cast<int>(sizeof buffer));
        fuzzCheck(client.getInterWriteDelay() >= 0);
        client.read(&byte, received ? 1 : 0);
        fuzzCheck(client.getState() >= Megatune::IDLE && client.getState() <= Megatune::FINISHED);
        fuzzCheck(client.getOutstandingPolls() >= 0 && client.getOutstandingPolls() <= 2);
    }
    return 0;
}
