#include "formats/description/ConfigFilterKeys.h"

#include "FuzzSupport.h"

#include <wx/strconv.h>

#include <cstddef>
#include <cstdint>

namespace
{
wxString g_path;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initFuzzEnvironment();
    g_path = fuzzTempPath("filter.txt");
    return 0;
}

// The input is a whole filter file. Read from the file and from its text, it must give the
// same keys, never more keys than lines, none holding a line end or an "=".
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!writeFuzzInput(g_path, data, size))
        return 0;
    StringSet fromFile;
    if (!ConfigFilterKeys::readFile(g_path, fromFile))
        __builtin_trap();
    const wxString text(reinterpret_cast<const char*>(data), wxCSConv(wxFONTENCODING_ISO8859_1), size);
    StringSet fromText;
    ConfigFilterKeys::addKeys(text, fromText);
    if (fromFile != fromText)
        __builtin_trap();
    size_t lineEnds = 0;
    for (size_t i = 0; i < size; ++i)
        lineEnds += data[i] == '\n' || data[i] == '\r';
    if (fromText.size() > lineEnds + 1)
        __builtin_trap();
    for (const wxString& key : fromText)
        if (key.Contains("\n") || key.Contains("\r") || key.Contains("="))
            __builtin_trap();
    return 0;
}
