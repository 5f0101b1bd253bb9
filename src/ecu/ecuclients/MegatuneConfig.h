#pragma once

#include "foundation/config/FirmwareVersion.h"
#include "ecu/eculink/VORUPacketList.h"

#include <wx/string.h>

#include <cstdint>
#include <map>

// What the device controller learned about the connected device for the run-time and page
// client and the page synchroniser: how answers are checked, the real-time poll, the page
// sizes and CRCs the ECU reported, the page packets collected, and the link's timing. The
// synchroniser fills it in place; the run-time client works on a copy, so a copy owns copies
// of the page packets.
class MegatuneConfig
{
public:
    enum CheckType
    {
        LENGTH = 0,
        CRC = 1,
        TRIGGER = 2
    };

    MegatuneConfig();
    MegatuneConfig(const MegatuneConfig& other);
    MegatuneConfig& operator=(const MegatuneConfig& other);
    ~MegatuneConfig();

    // Deletes the page packets and resets pageCount.
    void clearPages();
    // Takes the packet over and counts it.
    void addPage(VORUPacket* packet);

    // The least number of bytes a real-time answer must have when the line falls silent.
    int32_t syncMinAnswer = 50;
    // A real-time answer being measured starts over after this many bytes.
    int32_t syncBufferSize = 128;
    int32_t realtimeCheckType = LENGTH;
    int32_t isK5 = 0;
    // With CRC a page size includes the two CRC bytes.
    int32_t pageCheckType = LENGTH;
    // The ECU answers the page size and CRC request.
    bool ecuPageCrc = false;
    // The K5 ECU that does not answer its poll may still be tried with "A".
    bool altRealtimeCommandAllowed = false;
    int32_t deviceType = -1;
    FirmwareVersion firmwareVersion;
    wxString realtimeCommand;
    int32_t realtimeLength = 100;
    // The page byte written into the real-time packets.
    int32_t realtimePacketId = 1;
    // Page number to the answer length and to the page CRC the ECU reported.
    std::map<int32_t, int32_t> pageSizes;
    std::map<int32_t, uint32_t> pageCrcs;
    // Owned; DeleteContents is on.
    VORUPacketList pages;
    int32_t pageCount = 0;
    // Answer time-out (ms), pause after a write (ms), silent periods tolerated in a row.
    int32_t timeout = 10;
    int32_t interWriteDelay = 0;
    int32_t rterrorcount = 3;
    // Bits per second of the serial line the ECU answers on; 0 for a link without one (TCP).
    int32_t lineBaudRate = 0;
    // For a link without a line rate: real-time polls a second, or when 0 the rate a serial
    // line of pacingBaudRate would carry the poll and its answer at; both 0: no pacing.
    int32_t pollRate = 0;
    int32_t pacingBaudRate = 0;

private:
    void copyPages(const VORUPacketList& from);
};
