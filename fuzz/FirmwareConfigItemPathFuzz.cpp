// Paths of project and firmware file lines: the input is up to four line values separated
// by NUL bytes, each the parent of the next, and at most one more byte that links the chain
// back on itself. Every path ends, holds no "\", and is made absolute only by putting the
// program directory before a relative one.
#include "foundation/common/DirHelper.h"
#include "foundation/config/FirmwareConfigItem.h"

#include "FuzzSupport.h"

#include <wx/utils.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
void prepare()
{
    static FuzzTempDir dir;
    static bool done = false;
    if (done)
        return;
    done = true;
    initQuietFuzzEnvironment();
    wxUnsetEnv("QUORDIR_RW");
    DirHelper::init(dir.path());
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    prepare();
    std::vector<std::string> values(1);
    for (size_t i = 0; i < size && values.size() <= 4; ++i)
    {
        if (data[i] == 0)
            values.emplace_back();
        else
            values.back() += char(data[i]);
    }
    const bool loop = values.size() > 4;
    if (loop)
        values.pop_back();

    std::vector<FirmwareConfigItem> lines(values.size());
    for (size_t i = 0; i < lines.size(); ++i)
    {
        lines[i].value = wxString::FromUTF8(values[i].data(), values[i].size());
        lines[i].parent = i ? &lines[i - 1] : nullptr;
    }
    if (loop)
        lines[0].parent = &lines.back();

    const wxString programDir = DirHelper::getDir(DirHelper::DIR_PROGRAM, true);
    for (const FirmwareConfigItem& line : lines)
    {
        const wxString path = line.getPath();
        if (path.Contains("\\"))
            __builtin_trap();
        const wxString absolute = line.getAbsolutePath();
        if (!line.isRelative() && absolute != path)
            __builtin_trap();
        if (line.isRelative() && absolute != programDir + path)
            __builtin_trap();
        line.getAbsoluteDir();
        line.getBaseDir();
    }
    return 0;
}
