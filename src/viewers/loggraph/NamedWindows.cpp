/*
 * Maps names to window ids in one static map made on first use. Registering a name again replaces
 * its id; a lookup resolves the id through wxWidgets and erases the entry if that window is gone
 * or being deleted.
 */
#include "viewers/loggraph/NamedWindows.h"

#include <wx/window.h>

#include <map>

namespace
{
std::map<wxString, wxWindowID>& namedWindowIds()
{
    static std::map<wxString, wxWindowID> ids;
    return ids;
}
}

void registerNamedWindow(const wxString& name, wxWindow* window)
{
    if (window == nullptr)
        return;
    namedWindowIds()[name] = window->GetId();
}

wxWindow* findNamedWindow(const wxString& name)
{
    auto& ids = namedWindowIds();
    const auto found = ids.find(name);
    if (found == ids.end())
        return nullptr;
    wxWindow* window = wxWindow::FindWindowById(found->second);
    if (window == nullptr || window->IsBeingDeleted())
    {
        ids.erase(found);
        return nullptr;
    }
    return window;
}
