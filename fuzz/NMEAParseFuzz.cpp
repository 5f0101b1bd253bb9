// The NMEA parser over any byte stream, as a GPS port delivers it: every answer is one of
// the parser's own, and a completed sentence leaves a record whose error byte is 0 or 1.
#include "ecu/gps/NMEAParse.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    NMEAParse parser;
    for (size_t i = 0; i < size; ++i)
    {
        const int answer = parser.parseChar(data[i]);
        if (answer != -2 && answer != -1 && answer != 14 && answer != 23 && answer != 30 && answer != 31)
            __builtin_trap();
        if (answer == 14 && parser.gpsdata.errorbyte != 0 && parser.gpsdata.errorbyte != 1)
            __builtin_trap();
    }
    uint8_t packed[NMEAParse::kPackedSize];
    parser.packFix(packed);
    parser.unpackFix();
    return 0;
}
