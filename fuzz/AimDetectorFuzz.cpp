// Plays arbitrary bytes from an AiM dash to the AiM client as the exchange driver would:
// every packet that reaches the target must stand for one well-formed frame. The first byte
// chooses the channel filter (0: none, else that channel alone); 0xFF pairs stand for a pass
// without a byte.
#include "tuning/aim/aimChannelFilter.h"
#include "tuning/aim/AIMDetector.h"
#include "ecu/eculink/InputEvent.h"
#include "ecu/eculink/VORUPacket.h"

#include "FuzzNoSleep.h"
#include "FuzzSupport.h"

#include <wx/event.h>

#include <cstddef>
#include <cstdint>

namespace
{
class Target : public wxEvtHandler
{
public:
    Target() { Bind(wxEVT_INPUT, &Target::onPacket, this); }
    int filtered = -1;
    int packets = 0;

private:
    void onPacket(InputEvent& event)
    {
        const VORUPacket& packet = event.getPacket();
        fuzzCheck(packet.getAddress() == 0 && packet.getType() == 0x91 && packet.getLength() == 3);
        fuzzCheck(filtered < 0 || packet.getPayload()[0] == filtered);
        ++packets;
    }
};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initQuietFuzzEnvironment();
    if (size == 0)
        return 0;
    Target target;
    aimChannelFilter::clear();
    if (data[0] != 0)
    {
        wxArrayInt shown;
        shown.Add(data[0]);
        aimChannelFilter::set(shown);
        target.filtered = data[0];
    }
    AIMDetector client(&target);
    client.setIdleSleep(0);
    int frameBytes = 0;
    for (size_t i = 1; i < size && !client.isFinished(); ++i)
    {
        uint8_t buffer[256];
        int length = 0;
        client.write(buffer, length);
        fuzzCheck(length == 0);
        if (data[i] == 0xFF && i + 1 < size && data[i + 1] == 0xFF)
        {
            ++i;
            client.read(nullptr, 0);
            continue;
        }
        uint8_t byte = data[i];
        client.read(&byte, 1);
        ++frameBytes;
    }
    // A frame takes its channel from the byte before its start byte, so a frame that follows
    // another at once reuses the channel and needs four bytes; the first needs five.
    fuzzCheck(target.packets * 4 <= frameBytes);
    aimChannelFilter::clear();
    return 0;
}
