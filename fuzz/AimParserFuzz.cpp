// Any bytes from an AiM line into the AiM frame parser, in any split: the first byte seeds
// the piece sizes. The packets posted must be the same as for the whole input in one call,
// each must stand for a frame whose sum checks, and a frame needs four bytes at the least.
#include "tuning/aim/AIMParser.h"
#include "ecu/eculink/InputEvent.h"
#include "ecu/eculink/VORUPacket.h"

#include "FuzzSupport.h"

#include <wx/app.h>
#include <wx/event.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
class ParsedFrames : public wxEvtHandler
{
public:
    ParsedFrames() { Bind(wxEVT_INPUT, &ParsedFrames::onPacket, this); }
    std::vector<std::vector<uint8_t>> payloads;

private:
    void onPacket(InputEvent& event)
    {
        const VORUPacket& packet = event.getPacket();
        fuzzCheck(event.GetId() == 0);
        fuzzCheck(packet.getAddress() == 0 && packet.getType() == 0x91 && packet.getLength() == 3);
        const uint8_t* p = packet.getPayload();
        payloads.emplace_back(p, p + 3);
    }
};

std::vector<std::vector<uint8_t>> parsed(const uint8_t* data, size_t size, uint8_t seed)
{
    ParsedFrames frames;
    AIMParser parser(&frames);
    size_t at = 0;
    unsigned step = seed;
    while (at < size)
    {
        // seed 0: all at once; otherwise pieces of 0 to 7 bytes.
        size_t piece = seed == 0 ? size : (step = step * 1103515245u + 12345u) >> 16 & 7u;
        if (piece > size - at)
            piece = size - at;
        parser.parse(data + at, static_cast<int>(piece));
        at += piece;
    }
    // Delivers everything posted, and nothing when nothing was.
    wxTheApp->ProcessPendingEvents();
    return frames.payloads;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initQuietFuzzEnvironment();
    if (size == 0)
        return 0;
    const auto whole = parsed(data + 1, size - 1, 0);
    const auto split = parsed(data + 1, size - 1, static_cast<uint8_t>(data[0] | 1));
    fuzzCheck(whole == split);
    fuzzCheck(whole.size() * 4 <= size - 1);
    return 0;
}
