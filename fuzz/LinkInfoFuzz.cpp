#include "toolkit/bitmapcanvas/bcLinkInfo.h"

#include "FuzzSupport.h"

#include <wx/strconv.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initFuzzEnvironment();
    return 0;
}

// The first byte: bit 7 chooses the reading (UTF-8 or one byte per character), the rest the
// longest shown text. What the check lets through goes to the desktop's launcher, so it must
// begin with a web scheme and hold nothing a second argument or a shell word could ride on.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t mode = data[0];
    const char* text = reinterpret_cast<const char*>(data + 1);
    const wxString link = (mode & 0x80) ? wxString::FromUTF8(text, size - 1)
                                        : wxString(text, wxConvISO8859_1, size - 1);
    bcLinkInfo info(link, (mode & 1) ? link.Mid(1) : wxString());
    info.m_maxLength = mode & 0x7F;

    if (info.isUrl())
    {
        if (!(link.StartsWith("http://") || link.StartsWith("https://") || link.StartsWith("ftp://") ||
              link.StartsWith("irc://")))
            __builtin_trap();
        for (const wxUniChar c : link)
            if (c.GetValue() <= 0x20 || c.GetValue() >= 0x7F || c == '"')
                __builtin_trap();
    }
    const wxString shown = info.getDisplayText();
    if (info.m_maxLength > 0 && shown.length() > static_cast<size_t>(info.m_maxLength))
        __builtin_trap();
    if (info.m_maxLength == 0 && shown != (info.m_text.empty() ? link : info.m_text))
        __builtin_trap();
    return 0;
}
