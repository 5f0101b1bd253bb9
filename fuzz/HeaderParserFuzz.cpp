/*
 * Writes the input to temporary files, parses it and traps when a structure layout does not add
 * up. The member footprints of parsed structures and instances are summed against the stated size,
 * then small instances are expanded into symbols whose end offset must match. The initializer has
 * to run first, as it sets both file paths.
 */
#include "foundation/config/SymbolMgr.h"
#include "formats/lineparsers/HeaderParser.h"
#include "formats/lineparsers/StructSymbolBuilder.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace
{
wxString g_header;
wxString g_makefile;

void checkStructure(const StructDescriptor& s)
{
    long long sum = 0;
    for (const VariableDescriptor& m : s.m_members)
    {
        if (m.m_size < 0 || m.m_count < 0 || m.getFootprint() < 0)
            __builtin_trap();
        sum += m.getFootprint();
    }
    if (sum != s.m_size || s.m_size > HeaderParser::kMaxBytes)
        __builtin_trap();
    s.toString();
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initFuzzEnvironment();
    g_header = fuzzTempPath("input.h");
    g_makefile = fuzzTempPath("makefile");
    return 0;
}

// The input is a makefile, a NUL byte and the header; without a NUL byte it is the header
// alone. Every structure variable with a small enough layout is expanded into symbols too.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto* split = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    // Stays empty without a NUL byte, so a makefile left by an earlier input is not passed on.
    wxString makefile;
    if (split)
    {
        writeFuzzInput(g_makefile, data, static_cast<size_t>(split - data));
        makefile = g_makefile;
        // Must come before data moves, as it measures from the old start: 3 bytes with the NUL at
        // index 1 leave 1.
        size -= static_cast<size_t>(split - data) + 1;
        data = split + 1;
    }
    writeFuzzInput(g_header, data, size);

    HeaderParser parser(makefile);
    parser.parseFile(g_header, true);
    for (const StructDescriptor& s : parser.getStructs())
        checkStructure(s);
    for (const auto& entry : parser.getInstances())
    {
        const StructInstance& instance = entry.second;
        checkStructure(instance.m_struct);
        if (instance.m_count < 0)
            __builtin_trap();
        // The added 1 makes zero-sized structures count too: 5000 of them are skipped.
        if (static_cast<long long>(instance.m_count) * (instance.m_struct.m_size + 1) > 4096)
            continue;
        SymbolMgr symbols;
        StructSymbolBuilder builder(&symbols);
        builder.addInstance(parser.getInstances(), entry.first, 16);
        // Expansion starts at offset 16, so 3 elements of 8 bytes must end at 40.
        if (builder.getOffset() != 16 + instance.m_count * instance.m_struct.m_size)
            __builtin_trap();
        symbols.clear();
    }
    return 0;
}
