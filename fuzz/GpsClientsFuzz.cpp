// The GPS side's readers of outside bytes. The first byte chooses: 0, the reading client fed
// the rest as a receiver would send it (0xFF pairs stand for a pass without a byte): every
// packet it posts is a long position packet; 1, the rest as the payload of a type-7 packet
// for the track converter (the second byte as its type when odd): a point only for page 32
// and 17 bytes or more, and its altitude inside the 23-bit field; 2, the rest as the bytes a
// search try collected: one verdict, found only with "$GPGGA" in the bytes.
#include "ecu/device/VORU2GPSConverter.h"
#include "ecu/eculink/InputEvent.h"
#include "ecu/eculink/VORUPacket.h"
#include "ecu/gps/GPSCommunicationEvent.h"
#include "ecu/gps/GPSDetectorClient.h"
#include "ecu/gps/GpsCommClient.h"

#include "FuzzSupport.h"

#include <wx/app.h>
#include <wx/event.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace
{
class GpsTarget : public wxEvtHandler
{
public:
    GpsTarget()
    {
        Bind(wxEVT_INPUT, &GpsTarget::onPacket, this);
        Bind(wxEVT_GPS_COMMUNICATION, &GpsTarget::onVerdict, this);
    }
    int packets = 0;
    int verdicts = 0;
    int lastCode = -1;

private:
    void onPacket(InputEvent& event)
    {
        const VORUPacket& packet = event.getPacket();
        fuzzCheck(packet.getType() == 7 && packet.getLength() == GpsCommClient::kPayloadSize);
        fuzzCheck(packet.getPageIndex() == 32 && packet.getPayload()[16] == 0xFF);
        ++packets;
    }
    void onVerdict(GPSCommunicationEvent& event)
    {
        lastCode = event.code;
        ++verdicts;
    }
};

void readingClient(const uint8_t* data, size_t size)
{
    GpsTarget target;
    GpsCommClient client(&target);
    client.setIdleSleep(0);
    client.setSilentPause(0);
    for (size_t i = 0; i < size; ++i)
    {
        if (data[i] == 0xFF && i + 1 < size && data[i + 1] == 0xFF)
        {
            ++i;
            client.read(nullptr, 0);
            continue;
        }
        uint8_t byte = data[i];
        client.read(&byte, 1);
    }
    wxTheApp->ProcessPendingEvents();
}

void trackConverter(const uint8_t* data, size_t size)
{
    if (size == 0)
        return;
    const uint8_t type = (data[0] & 1) != 0 ? data[0] : 7;
    const size_t length = std::min<size_t>(size - 1, VORUPacket::MAX_PAYLOAD);
    const VORUPacket packet(1, type, static_cast<uint8_t>(length), length > 0 ? data + 1 : nullptr, 0);
    VORU2GPSConverter converter;
    converter.processPacket(&packet);
    converter.processPacket(&packet);
    const bool point = type == 7 && length >= VORU2GPSConverter::kMinPayload && data[3] == 32;
    fuzzCheck(converter.getPointCount() == (point ? 2u : 0u));
    for (const GPSPoint& p : converter.getPoints())
    {
        fuzzCheck(p.altitude >= -1000.0 && p.altitude < 837861.0);
        fuzzCheck(p.distance == 0.0);
    }
}

void detector(const uint8_t* data, size_t size)
{
    GpsTarget target;
    GPSDetectorClient client(&target);
    client.setCollected(data, static_cast<int>(size));
    client.finish();
    wxTheApp->ProcessPendingEvents();
    fuzzCheck(target.verdicts == 1);
    const std::string kept(reinterpret_cast<const char*>(data), std::min<size_t>(size, GPSDetectorClient::kCapacity - 1));
    const bool gga = kept.find("$GPGGA") != std::string::npos;
    fuzzCheck(target.lastCode == (gga ? GPSCommunicationEvent::GPS_DETECT_FOUND : GPSCommunicationEvent::GPS_DETECT_NO_GGA));
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initQuietFuzzEnvironment();
    if (size == 0)
        return 0;
    switch (data[0] % 3)
    {
    case 0:
        readingClient(data + 1, size - 1);
        break;
    case 1:
        trackConverter(data + 1, size - 1);
        break;
    default:
        detector(data + 1, size - 1);
        break;
    }
    return 0;
}
