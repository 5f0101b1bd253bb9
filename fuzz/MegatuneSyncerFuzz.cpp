// Plays arbitrary ECU answers to the page synchroniser as the exchange driver would, against a
// small page layout: the syncer must stay within its buffers, keep the record consistent and
// end (or at least not spin) whatever the ECU sends.
//
// Input: byte 0 picks the record (bit 0 real-time CRC, bit 1 page CRC, bit 2 page size and CRC
// request, bit 3 the display instead of the K5, bit 4 the "A" fallback allowed), byte 1 the
// time-out count (1 to 8), then one byte a pass; 0xFF n is n & 15 passes without a byte, 0xFE
// ends the answer and pause timers at once.
#include "formats/description/VORUDescriptor.h"
#include "ecu/ecuclients/MegatuneConfig.h"
#include "ecu/ecuclients/MegatuneSyncer.h"

#include "FuzzNoSleep.h"
#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>

namespace
{
void fillDescriptor(VORUDescriptor& voru)
{
    voru.addPage(1, "P1", "W1", "VORU_GET_CONFIG_1");
    voru.setVORUConfigInfo("VORU_GET_CONFIG_1", 0, 40, "");
    // No page number at index 1.
    voru.addPage(-1, "P9", "W9", "VORU_GET_NOTHING");
    voru.addPage(2, "0x32", "W2", "VORU_GET_TABLEDATA");
    voru.addVORUTableToPage(2, "VORU_TABLE_RPM");
    voru.addVORUTableToPage(2, "VORU_TABLE_VE");
    voru.setVORUTableInfo("VORU_TABLE_RPM", 0, 16, "");
    voru.setVORUTableInfo("VORU_TABLE_VE", 500, 12, "");
    // No read command.
    voru.addPage(3, "", "W3", "VORU_GET_CONFIG_2");
    voru.addPage(4, "P4", "W4", "VORU_GET_CONFIG_2");
    voru.setVORUConfigInfo("VORU_GET_CONFIG_2", 0, 255, "");
    voru.addQt2EcuId(1, 0);
    voru.addQt2EcuId(2, 1);
    voru.addQt2EcuId(4, 3);
}

const size_t kSilentTail = 4000;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initQuietFuzzEnvironment();
    if (size < 2)
        return 0;
    static VORUDescriptor voru;
    static bool filled = false;
    if (!filled)
    {
        fillDescriptor(voru);
        filled = true;
    }

    MegatuneConfig config;
    const uint8_t choice = data[0];
    config.realtimeCheckType = (choice & 0x01) ? MegatuneConfig::CRC : MegatuneConfig::LENGTH;
    config.pageCheckType = (choice & 0x02) ? MegatuneConfig::CRC : MegatuneConfig::LENGTH;
    config.ecuPageCrc = (choice & 0x04) != 0;
    config.deviceType = (choice & 0x08) ? 2 : 1;
    config.altRealtimeCommandAllowed = (choice & 0x10) != 0;
    config.realtimeCommand = config.deviceType == 1 ? "D" : "A.";
    config.syncMinAnswer = config.deviceType == 1 ? 50 : 30;
    config.syncBufferSize = 128;

    MegatuneSyncer syncer(nullptr, nullptr, nullptr, &voru, &config);
    syncer.m_timeout = 1 + (data[1] & 0x07);

    uint8_t buffer[256];
    size_t next = 2;
    size_t silent = 0;
    size_t passes = 0;
    const size_t passLimit = size * 16 + kSilentTail;
    while (!syncer.isFinished() && passes < passLimit)
    {
        ++passes;
        int length = 0;
        syncer.write(buffer, length);
        fuzzCheck(length >= 0 && length <= static_cast<int>(sizeof(buffer)));
        if (syncer.isFinished())
            break;
        if (silent > 0)
        {
            --silent;
            syncer.read(buffer, 0);
        }
        else if (next < size && data[next] == 0xFF && next + 1 < size)
        {
            silent = data[next + 1] & 0x0F;
            next += 2;
            syncer.read(buffer, 0);
        }
        else if (next < size && data[next] == 0xFE)
        {
            ++next;
            syncer.m_timer.start(0);
            syncer.m_delayTimer.start(0);
            syncer.read(buffer, 0);
        }
        else if (next < size)
        {
            uint8_t byte = data[next++];
            syncer.read(&byte, 1);
        }
        else
        {
            // The device has gone quiet: time-outs may end the exchange.
            syncer.m_timer.start(0);
            syncer.m_delayTimer.start(0);
            syncer.read(buffer, 0);
        }
        const int state = syncer.getState();
        fuzzCheck(state >= MegatuneSyncer::REQUEST_RT && state <= MegatuneSyncer::SYNCED);
        fuzzCheck(syncer.getPageIndex() >= 0 && syncer.getPageIndex() <= voru.getPageCount());
        fuzzCheck(config.pageCount == static_cast<int32_t>(config.pages.GetCount()));
    }
    if (syncer.isFinished())
        syncer.finish();
    for (const auto& entry : config.pageSizes)
        fuzzCheck(entry.second >= 0 && entry.second <= MegatuneSyncer::kBufferSize + 2);
    return 0;
}
