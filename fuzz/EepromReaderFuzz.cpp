// Plays arbitrary ECU answers to the EEPROM reader, byte by byte, as the exchange driver
// would: the reader must stay within its buffers and states whatever the ECU sends.
#include "ecu/ecuclients/EepromReaderClient.h"

#include "FuzzSupport.h"

#include <wx/dynarray.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initQuietFuzzEnvironment();
    EepromReaderClient reader(nullptr, nullptr, nullptr, wxArrayInt(), ECUInfo::Man);
    uint8_t buffer[256];
    size_t next = 0;
    int commands = 0;
    while (!reader.isFinished() && next < size)
    {
        int length = 0;
        reader.write(buffer, length);
        fuzzCheck(length >= 0 && length <= static_cast<int>(sizeof(buffer)));
        if (length > 0)
        {
            fuzzCheck(length == 4 && buffer[0] == 'm' && buffer[1] == 'c' && buffer[2] == 'R');
            ++commands;
        }
        // Only bytes, never an empty read: empty reads sleep and would slow the run.
        reader.read(const_cast<uint8_t*>(data + next), 1);
        ++next;
        const int state = reader.getState();
        fuzzCheck(state >= EepromReaderClient::STATE_START_MODE_SWITCH &&
              state <= EepromReaderClient::STATE_BLOCK_FAILED);
        fuzzCheck(reader.getBlockAddress() <= EepromReaderClient::kLastAddress + EepromReaderClient::kAddressStep);
    }
    // Eighteen blocks of five tries at the most.
    fuzzCheck(commands <= 18 * EepromReaderClient::kTriesPerBlock);
    return 0;
}
