#include "foundation/config/FirmwareConfigItem.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"

#include <wx/filename.h>

#include <set>

namespace
{
// Project files written on Windows carry "\" and drive letters; here a drive means nothing,
// so "C:\fw\base" is the folder "/fw/base".
wxString portable(const wxString& value)
{
    wxString path = value;
    path.Replace("\\", "/");
    if (path.length() >= 2 && path[1] == ':' && wxIsalpha(path[0]) && path[0] < 128)
        path.erase(0, 2);
    return path;
}

bool isAbsolute(const wxString& path)
{
    return !path.empty() && wxFileName(path).IsAbsolute();
}

wxString programDir()
{
    return DirHelper::getDir(DirHelper::DIR_PROGRAM, true);
}
}

wxString FirmwareConfigItem::getPath() const
{
    wxString path = portable(value);
    const wxString separator(wxFileName::GetPathSeparators()[0]);
    // A chain that loops back on itself would never reach a root.
    std::set<const FirmwareConfigItem*> seen{this};
    for (const FirmwareConfigItem* ancestor = parent; ancestor && seen.insert(ancestor).second;
         ancestor = ancestor->parent)
    {
        if (isAbsolute(path))
            break;
        wxString base = portable(ancestor->value);
        // An empty line adds nothing; joining it would put the path at the file-system root.
        if (base.empty())
            continue;
        if (base.EndsWith(separator))
            base.RemoveLast();
        path = base + separator + path;
    }
    return path;
}

wxString FirmwareConfigItem::getAbsolutePath() const
{
    const wxString path = getPath();
    if (isAbsolute(path))
        return path;
    return programDir() + path;
}

wxString FirmwareConfigItem::getAbsoluteDir() const
{
    return wxFileName(getAbsolutePath()).GetPath(wxPATH_GET_VOLUME);
}

wxString FirmwareConfigItem::getBaseDir() const
{
    return parent ? parent->getPath() : programDir();
}

bool FirmwareConfigItem::isRelative() const
{
    return !isAbsolute(getPath());
}

void FirmwareConfigItem::dump() const
{
    Logger::log(0, " name: " + name + " value: " + value + " type: " + type +
                       wxString::Format(" mandatory: %i:", mandatory ? 1 : 0) +
                       wxString::Format(" active: %i:", active ? 1 : 0) +
                       wxString::Format(" isFile: %i:", isFile ? 1 : 0));
}
