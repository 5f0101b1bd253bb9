/*
 * Describes one web panel and maps its local folder into the web cache directory. isValid() is
 * more than a query: it creates a missing folder.
 */
#include "web/WebPanelDesc.h"

#include "common/DirHelper.h"

#include <wx/filefn.h>
#include <wx/filename.h>

WebPanelDesc::WebPanelDesc(const wxString& panelTitle) : title(panelTitle), filePattern("*") {}

bool WebPanelDesc::isValid() const
{
    if (localFolder.empty())
        return false;
    const wxString folder = DirHelper::getDir(DirHelper::DIR_WEBCACHE, true) + localFolder;
    if (!wxDirExists(folder))
        wxFileName::Mkdir(folder, 0777);
    // The folder is tested again because Mkdir may have failed; a base server needs at least 5
    // characters.
    return baseServer.length() > 4 && !categories.empty() && wxDirExists(folder);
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
