#include "foundation/config/DeviceFileName.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"

namespace
{
// The refused name goes to the log one line long, whatever it holds.
wxString printable(const wxString& name)
{
    wxString out;
    for (wxUniChar c : name)
    {
        const wxUint32 v = c.GetValue();
        if (v < 0x20 || v == 0x7f)
            out += wxString::Format("\\x%02x", static_cast<unsigned>(v));
        else
            out += c;
    }
    return out;
}
}

wxString DeviceFileName::checked(const wxString& name)
{
    if (DirHelper::isSafeFolderName(name))
        return name;
    Logger::log(Logger::LEVEL_WARNING, "Refused a file name made from device data: \"" + printable(name) + "\"");
    return wxString();
}
