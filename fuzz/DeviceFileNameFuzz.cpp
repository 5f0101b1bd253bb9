// Text from a device or a file header as a file name (`DeviceFileName::checked`): the first
// byte chooses how the rest becomes text, modulo 3: UTF-8, Latin-1 (every byte a character,
// control characters too), or characters of three bytes each, so values that are no
// character at all come in as well. A taken name is the text unchanged, a safe folder name
// that stays one entry of the folder it is put in; a refused one is empty and leaves one log
// line without a control character.
#include "foundation/common/DirHelper.h"
#include "foundation/config/DeviceFileName.h"

#include "FuzzSupport.h"

#include <wx/filename.h>

#include <cstddef>
#include <cstdint>

namespace
{
// The warning of a refused name; an error stops the run as everywhere.
class LineCountingLog : public wxLog
{
public:
    int lines = 0;
    bool controlSeen = false;

protected:
    void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo&) override
    {
        if (level <= wxLOG_Error)
            __builtin_trap();
        ++lines;
        for (wxUniChar c : text)
            if (c.GetValue() < 0x20 || c.GetValue() == 0x7f)
                controlSeen = true;
    }
};

LineCountingLog* g_log = nullptr;

wxString textOf(uint8_t mode, const uint8_t* data, size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    switch (mode % 3)
    {
    case 0:
        return wxString::FromUTF8(bytes, size);
    case 1:
        return wxString(bytes, wxConvISO8859_1, size);
    default:
    {
        wxString text;
        for (size_t i = 0; i + 2 < size; i += 3)
        {
            const wxUint32 value = (static_cast<wxUint32>(data[i]) << 16) | (static_cast<wxUint32>(data[i + 1]) << 8) |
                                   data[i + 2];
            text += wxUniChar(value);
        }
        return text;
    }
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initFuzzEnvironment();
    g_log = new LineCountingLog;
    delete wxLog::SetActiveTarget(g_log);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const wxString name = textOf(data[0], data + 1, size - 1);
    g_log->lines = 0;
    g_log->controlSeen = false;
    const wxString checked = DeviceFileName::checked(name);
    if (checked.empty())
    {
        fuzzCheck(!DirHelper::isSafeFolderName(name));
        fuzzCheck(g_log->lines == 1 && !g_log->controlSeen);
        return 0;
    }
    fuzzCheck(checked == name);
    fuzzCheck(DirHelper::isSafeFolderName(checked));
    fuzzCheck(g_log->lines == 0);
    const wxString folder = "/tmp/folder";
    const wxFileName path(folder + "/" + checked);
    fuzzCheck(path.GetPath() == folder && path.GetFullName() == checked);
    return 0;
}
