#include "foundation/web/WebPanelDesc.h"

#include "foundation/common/DirHelper.h"

#include <wx/filefn.h>
#include <wx/filename.h>

WebPanelDesc::WebPanelDesc(const wxString& panelTitle) : title(panelTitle), filePattern("*") {}

bool WebPanelDesc::isValid() const
{
    return whatIsMissing().empty();
}

wxString WebPanelDesc::whatIsMissing() const
{
    if (localFolder.empty())
        return "The panel names no folder for its packages.";
    const wxString folder = DirHelper::getDir(DirHelper::DIR_WEBCACHE, true) + localFolder;
    if (!wxDirExists(folder))
        wxFileName::Mkdir(folder, 0777);
    if (baseServer.length() <= 4)
        return "No web server is set: give its address as \"baseserver\" in the group [webservice] of "
               "k5gui.cfg (with \"handler\", the script that lists the packages).";
    if (categories.empty())
        return "The panel names no kind of package to list.";
    if (!wxDirExists(folder))
        return "The package folder " + folder + " cannot be made.";
    return wxString();
}

wxString WebPanelDesc::localPath() const
{
    if (localFolder.empty())
        return wxString();
    return DirHelper::getDir(DirHelper::DIR_WEBCACHE, true) + localFolder + wxFileName::GetPathSeparator();
}

wxString WebPanelDesc::packagePath(const wxString& fileName) const
{
    return DirHelper::getDir(DirHelper::DIR_WEBCACHE, true) + localFolder + wxFileName::GetPathSeparator() + fileName;
}
