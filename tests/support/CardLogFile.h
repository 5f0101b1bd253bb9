#pragma once

#include "ecu/device/QuorLogReader.h"
#include "ecu/eculink/VORUPacket.h"
#include "ecu/eculink/Voru.h"

#include <wx/string.h>

#include <cstdint>
#include <vector>

// A log saved from the SD card as the program's reader opens it: the real-time records behind
// their page bytes, and the GPS packets.
struct CardLogFile
{
    using Bytes = std::vector<uint8_t>;
    // Real-time packets of the file, each record's bytes as the card held them.
    std::vector<Bytes> records;
    int gpsPackets = 0;
    // The first GPS packet's record, after its page bytes.
    Bytes firstGps;
    bool opened = false;
};

inline CardLogFile readCardLogFile(const wxString& path, size_t recordLength)
{
    CardLogFile read;
    QuorLogReader reader;
    reader.open(path);
    read.opened = reader.ParseHeader() >= 0;
    VORUPacket packet;
    while (read.opened && reader.getNext(packet) == 0)
    {
        if (packet.getType() != 7 || packet.getLength() < 3)
            continue;
        if (packet.getPageIndex() == Voru::GPS_PAGE && ++read.gpsPackets == 1)
            read.firstGps.assign(packet.getPayload() + 3, packet.getPayload() + packet.getLength());
        else if (packet.getPageIndex() == QuorLogReader::kRealtimePage && packet.getLength() >= 3 + recordLength)
            read.records.emplace_back(packet.getPayload() + 3, packet.getPayload() + 3 + recordLength);
    }
    return read;
}
