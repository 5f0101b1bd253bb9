// A data log's packets put into the log buffer (QUORLogBuffer), then every question the log
// history asks of it. The first byte chooses: even, the rest is a run of packets, each a
// type choice (one of the kinds the buffer sorts, or 8 for the next byte as the type), a
// payload length and the payload, cut where the input ends; odd, the rest is a whole log
// file (loadLogFromFile), whose reading the progress answer stops after as many blocks as
// the first byte's upper seven bits say (0: never). Every record must be found again where its
// kind says, every time must be a number, and a stopped reading leaves nothing behind.
#include "ecu/device/QUORLogBuffer.h"
#include "ecu/eculink/VORUPacket.h"
#include "ecu/eculink/Voru.h"

#include "FuzzSupport.h"

#include <wx/hashmap.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
const uint8_t kTypes[] = {Voru::TABLE_DATA,          Voru::CONFIG_1,      Voru::CONFIG_2,
                          Voru::REALTIME,            Voru::OFFSET_FRAME,  Voru::PAGE_TRANSFER_STATE,
                          Voru::CLIENT_UPTIME,       Voru::OFFSET_READING_START};

void addPackets(QUORLogBuffer& buffer, const uint8_t* data, size_t size)
{
    size_t next = 0;
    while (next + 2 <= size)
    {
        const unsigned choice = data[next++] % (sizeof kTypes + 1);
        uint8_t type = 0;
        if (choice < sizeof kTypes)
            type = kTypes[choice];
        else
            type = data[next++];
        if (next >= size)
            break;
        const size_t wanted = data[next++];
        const size_t length = wanted < size - next ? wanted : size - next;
        const VORUPacket packet(0x01, type, static_cast<uint8_t>(length), length ? data + next : nullptr);
        next += length;
        const int before = buffer.getRecords(QUORLogBuffer::KIND_ALL);
        const int position = buffer.addPacket(packet);
        const int after = buffer.getRecords(QUORLogBuffer::KIND_ALL);
        // Only a refused GPS fix is not kept.
        fuzzCheck(after == before + 1 || (after == before && position == 0));
        fuzzCheck(position >= 0);
    }
}

void checkBuffer(QUORLogBuffer& buffer)
{
    const int all = buffer.getRecords(QUORLogBuffer::KIND_ALL);
    int kinds = 0;
    for (int kind : {1, 2, 4, 8, 16, 32, 512})
        kinds += buffer.getRecords(kind);
    fuzzCheck(kinds <= all);

    buffer.setCursor(0);
    int walked = 0;
    while (buffer.getNextPacket())
        ++walked;
    fuzzCheck(walked == all);
    fuzzCheck(!buffer.getPacket(-1) && !buffer.getPacket(all));
    fuzzCheck(buffer.getTime(-1) == -1.0);

    const int realtime = buffer.getRecords(QUORLogBuffer::KIND_REALTIME);
    int previous = -1;
    for (int position = 0; position < realtime; ++position)
    {
        const int index = buffer.getValue(position, QUORLogBuffer::KIND_REALTIME);
        fuzzCheck(index > previous && index < all);
        previous = index;
        fuzzCheck(buffer.getRawValue(position, QUORLogBuffer::KIND_REALTIME) == buffer.getPacket(index));
        fuzzCheck(buffer.findRealtimePosition(index, 0) == position);
        fuzzCheck(buffer.findNextRealtimePosition(index) == position);
        const double time = buffer.getTime(position);
        fuzzCheck(std::isfinite(time));
        const int config = buffer.getLastConfigRecord(position);
        // 0 also stands for no configuration record before.
        fuzzCheck(config == 0 || (config > 0 && config < index));
        int gpsPosition = -2;
        const VORUPacket* fix = buffer.getGpsRecord(position, gpsPosition);
        fuzzCheck(fix ? gpsPosition >= 0 && fix == buffer.getRawValue(gpsPosition, QUORLogBuffer::KIND_GPS)
                      : gpsPosition == -1);
        std::vector<const VORUPacket*> values;
        buffer.collectValues(position, values);
        for (const VORUPacket* value : values)
            fuzzCheck(value != nullptr);
    }
    fuzzCheck(buffer.getValue(realtime, QUORLogBuffer::KIND_REALTIME) == -1);
    fuzzCheck(buffer.getLastConfigRecord(realtime) == -1);

    for (int kind : {2, 4, 8, 16, 32})
    {
        const int count = buffer.getRecords(kind);
        for (int position = 0; position < count; ++position)
        {
            const VORUPacket* packet = buffer.getRawValue(position, kind);
            fuzzCheck(packet != nullptr);
        }
        fuzzCheck(!buffer.getRawValue(count, kind));
    }

    // A log taken over elsewhere answers the same.
    QUORLogBuffer other;
    other.swap(buffer);
    fuzzCheck(other.getRecords(QUORLogBuffer::KIND_ALL) == all && buffer.getRecords(QUORLogBuffer::KIND_ALL) == 0);
    buffer.swap(other);
    fuzzCheck(buffer.getRecords(QUORLogBuffer::KIND_REALTIME) == realtime);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initQuietFuzzEnvironment();
    if (size == 0)
        return 0;
    QUORLogBuffer buffer;
    if ((data[0] & 1) == 0)
    {
        addPackets(buffer, data + 1, size - 1);
        checkBuffer(buffer);
        buffer.clearbuffer();
        fuzzCheck(buffer.getRecords(QUORLogBuffer::KIND_ALL) == 0 && buffer.getCursor() == -1);
        return 0;
    }

    static const wxString path = fuzzTempPath("fuzz.quorlog");
    if (!writeFuzzInput(path, data + 1, size - 1))
        return 0;
    const int stopAfter = data[0] >> 1;
    int blocks = 0;
    const auto progress = [&](int, int) { return stopAfter == 0 || ++blocks < stopAfter; };
    wxStringToStringHashMap header;
    int version = -1;
    const bool loaded = buffer.loadLogFromFile(path, header, version, progress);
    if (!loaded)
        fuzzCheck(buffer.getRecords(QUORLogBuffer::KIND_ALL) == 0);
    checkBuffer(buffer);
    return 0;
}
