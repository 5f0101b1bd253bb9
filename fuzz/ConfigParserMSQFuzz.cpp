/*
 * Writes each input to one temporary file and parses it twice, each time into a fresh
 * FirmwareConfigData, trapping when the resulting tables break the limits on their number or size.
 */
#include "formats/filereaders/ConfigParserMSQ.h"
#include "formats/filereaders/FirmwareConfigData.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>

namespace
{
wxString g_path;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initFuzzEnvironment();
    g_path = fuzzTempPath("input.msq");
    return 0;
}

// The input is a whole MSQ file, read with and without load halving.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!writeFuzzInput(g_path, data, size))
        return 0;
    for (bool halve : {false, true})
    {
        FirmwareConfigData target;
        ConfigParserMSQ parser(target, halve);
        parser.parseFile(g_path, true);
        // Names and stored tables must match in number, three at most. A file that yields no table
        // passes, since the loop below then has nothing to visit.
        if (target.tableNames.size() != target.tableValueH.size() || target.tableValueH.size() > 3)
            __builtin_trap();
        for (const auto& entry : target.tableValueH)
        {
            const FirmwareConfigData::ByteTable& table = *entry.second;
            if (table.getRows() < 1 || table.getRows() > 32 || table.getColumns() < 1 ||
                table.getColumns() > 32)
                __builtin_trap();
        }
    }
    return 0;
}
