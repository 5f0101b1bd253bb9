#pragma once

#include "formats/description/VORUDescriptor.h"

// The VORU packet types: what a packet's type byte means to its producers and consumers.
namespace Voru
{
enum PacketType
{
    // A command was written to the ECU; no payload.
    PING = 1,
    // Table id, then the table's bytes. Configuration pages are sent as packets of their
    // descriptor kind.
    TABLE_DATA = VORUDescriptor::VORU_GET_TABLEDATA,
    // 0, 0, real-time page, then the frame bytes.
    REALTIME = 7,
    // A whole configuration block of the first or second kind.
    CONFIG_1 = VORUDescriptor::VORU_GET_CONFIG_1,
    CONFIG_2 = VORUDescriptor::VORU_GET_CONFIG_2,
    // Two bytes, then page 1 from offset 0.
    RAW_PAGE_1 = 63,
    // Row address (4 bytes, most significant first), then eight 32-bit values, least
    // significant byte first.
    OFFSET_FRAME = 65,
    PULSE_TRAIN = 128,
    // One line of configuration text without its line end, then a 0 byte.
    CONFIG_TEXT_LINE = 140,
    CONFIG_DOWNLOAD_DONE = 143,
    // No real-time answer came in time; no payload.
    REALTIME_TIMEOUT = 144,
    // Channel id, value high byte, value low byte.
    AIM_CHANNEL = VORUDescriptor::VORU_AIM_CHANNEL,
    // One byte: PAGE_TRANSFER_START or PAGE_TRANSFER_DONE around a set of pages, or a mark,
    // MARK_STARTED or MARK_STOPPED.
    PAGE_TRANSFER_STATE = 146,
    // Milliseconds since the run-time client was made, 4 bytes, most significant first.
    CLIENT_UPTIME = 147,
    // Real-time frames counted in the previous second, 4 bytes, most significant first.
    REALTIME_RATE = 148,
    OFFSET_READING_START = 149,
    // A real-time answer failed its CRC; no payload.
    REALTIME_CRC_ERROR = 150
};

// The page byte of a REALTIME packet.
enum RealtimePage
{
    // The ECU's output channels.
    OUTPUT_CHANNEL_PAGE = VORUDescriptor::VORU_OUTPUT_CHANNEL_PAGE,
    // Position, altitude and speed from the GPS receiver, the long form with date and time.
    GPS_PAGE = VORUDescriptor::VORU_GPS_PAGE
};

// Payload of PAGE_TRANSFER_STATE: table and configuration packets come between a start and a
// done.
enum PageTransferState
{
    PAGE_TRANSFER_START = 2,
    PAGE_TRANSFER_DONE = 3,
    // Marks in the live data: a data acquisition's start and stop; a marker set from the
    // menu goes as a start.
    MARK_STARTED = 0,
    MARK_STOPPED = 1
};
}
