#include "parsers/Helper.h"

#include "common/Logger.h"
#include "config/ConfigBase.h"

#include <wx/hashmap.h>

void Helper::getProjectParams(BoolHash& params, const wxString& group)
{
    wxStringToStringHashMap entries;
    ConfigBase::getGroupArray(group, entries);
    for (const auto& entry : entries)
    {
        const bool on = entry.second != "0";
        params[entry.first] = on;
        Logger::logMessage(0, "%s", "Helper::getProjectParams() " + entry.first + wxString::Format(" = %d", on ? 1 : 0));
    }
}

void Helper::getSessionParams(BoolHash& params)
{
    getProjectParams(params, "/sessions/params/");
}
