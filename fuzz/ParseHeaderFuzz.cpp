// Reads arbitrary bytes as a firmware C header for its configuration structures: every
// symbol lands on one of their pages at an offset within the structure, and the target
// index holds exactly the names of the list.
#include "foundation/config/Symbol.h"
#include "formats/lineparsers/ParseHeader.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <set>

namespace
{
wxString g_path;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initFuzzEnvironment();
    g_path = fuzzTempPath("config.h");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!writeFuzzInput(g_path, data, size))
        return 0;
    SymbolTable target;
    {
        ParseHeader reader(target);
        reader.parseFile(g_path, true);
        std::set<wxString> names;
        for (const Symbol* symbol : reader.getSymbols())
        {
            fuzzCheck(symbol->m_pageNo == 5 || symbol->m_pageNo == 9 || symbol->m_pageNo == 16);
            fuzzCheck(symbol->getOffset() >= 0);
            names.insert(symbol->m_name);
        }
        fuzzCheck(names.size() == target.size());
        for (const auto& entry : target)
            fuzzCheck(names.count(entry.first) == 1 && entry.second->m_name == entry.first);
    }
    for (auto& entry : target)
        delete entry.second;
    return 0;
}
