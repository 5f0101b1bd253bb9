#include "parsers/FirmwareConfigData.h"
#include "parsers/FirmwareConfigParser.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>

namespace
{
wxString g_path;

void checkTarget(const FirmwareConfigData& data)
{
    if (data.m_scalarOrder.size() != data.m_scalars.size() || data.m_scalarLines.size() != data.m_scalars.size())
        __builtin_trap();
    if (data.m_scalarLineCount < static_cast<int>(data.m_scalars.size()))
        __builtin_trap();
    if (data.m_tableOrder.size() != data.m_tables.size())
        __builtin_trap();
    for (const auto& entry : data.m_tables)
    {
        const FirmwareConfigData::ByteTable& table = *entry.second;
        if (table.getRows() < 1 || table.getRows() > 32 || table.getColumns() < 1 || table.getColumns() > 32)
            __builtin_trap();
    }
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initFuzzEnvironment();
    g_path = fuzzTempPath("input.quorcfg");
    return 0;
}

// The input is a whole configuration text file, read whole and by its header alone.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!writeFuzzInput(g_path, data, size))
        return 0;

    FirmwareConfigData whole;
    FirmwareConfigParser reader(whole);
    reader.parseFile(g_path, true);
    checkTarget(whole);

    FirmwareConfigData header;
    FirmwareConfigParser headerReader(header);
    headerReader.parseHeaderOnly(g_path);
    checkTarget(header);
    if (header.m_scalars.size() > 1 || header.m_header.size() > whole.m_header.size())
        __builtin_trap();
    return 0;
}
