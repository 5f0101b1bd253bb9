// Reads arbitrary bytes as a table file of the table() function: the file always reads, and
// no key outside the records gives a value.
#include "foundation/common/DirHelper.h"
#include "formats/expressions/ExpressionFvTable.h"

#include "FuzzSupport.h"

#include <wx/filefn.h>
#include <wx/utils.h>

#include <cstddef>
#include <cstdint>

namespace
{
wxString g_configDir;
}

// Keys outside a table are logged as errors: quiet, they are what the target tries.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initQuietFuzzEnvironment();
    wxUnsetEnv("QUORDIR_RW");
    const wxString root = fuzzTempPath("tree");
    wxMkdir(root);
    DirHelper::init(root);
    g_configDir = DirHelper::getDir(DirHelper::DIR_CONFIG, true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Tables stay cached under their names for the process, so every input gets a new name;
    // the file goes at once, the cached values stay (a few bytes each).
    static unsigned long count = 0;
    const wxString name = wxString::Format("t%lu.tbl", ++count);
    const wxString path = g_configDir + name;
    if (!writeFuzzInput(path, data, size))
        return 0;
    const bool read = ExpressionFvTable::loadTable(name);
    wxRemoveFile(path);
    fuzzCheck(read);
    // A record is at least one character for each of its four fields with a separator
    // between them and an end of line.
    const int most = static_cast<int>(size / 8) + 1;
    fuzzCheck(ExpressionFvTable::getTableValue(name, -1) == -1.0);
    fuzzCheck(ExpressionFvTable::getTableValue(name, most) == -1.0);
    for (int key = 0; key < most; ++key)
        ExpressionFvTable::getTableValue(name, key);
    return 0;
}
