// Plays arbitrary ECU answers to the EEPROM reader, byte by byte, as the exchange driver
// would: the reader must stay within its buffers and states whatever the ECU sends.
#include "comm/EepromReaderClient.h"

#include <wx/dynarray.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstddef>
#include <cstdint>

namespace
{
void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

void initOnce()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    wxInitialize();
    // Every CRC failure and retry is logged; the run needs none of it.
    wxLog::EnableLogging(false);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initOnce();
    EepromReaderClient reader(nullptr, nullptr, nullptr, wxArrayInt(), ECUInfo::Man);
    uint8_t buffer[256];
    size_t next = 0;
    int commands = 0;
    while (!reader.isFinished() && next < size)
    {
        int length = 0;
        reader.write(buffer, length);
        check(length >= 0 && length <= static_cast<int>(sizeof(buffer)));
        if (length > 0)
        {
            check(length == 4 && buffer[0] == 'm' && buffer[1] == 'c' && buffer[2] == 'R');
            ++commands;
        }
        // Only bytes, never an empty read: empty reads sleep and would slow the run.
        reader.read(const_cast<uint8_t*>(data + next), 1);
        ++next;
        const int state = reader.getState();
        check(state >= EepromReaderClient::STATE_START_MODE_SWITCH &&
              state <= EepromReaderClient::STATE_BLOCK_FAILED);
        check(reader.getBlockAddress() <= EepromReaderClient::kLastAddress + EepromReaderClient::kAddressStep);
    }
    // Eighteen blocks of five tries at the most.
    check(commands <= 18 * EepromReaderClient::kTriesPerBlock);
    return 0;
}
