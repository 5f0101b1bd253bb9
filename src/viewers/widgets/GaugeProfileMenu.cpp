#include "viewers/widgets/GaugeProfileMenu.h"

#include "toolkit/gaugestores/MultiSymbolGaugeDesc.h"
#include "toolkit/gaugestores/MultiSymbolGaugeDescMgr.h"

#include <wx/menu.h>

bool GaugeProfileMenu::profileFor(int menuId, int& profileId) const
{
    const auto found = m_profiles.find(menuId);
    if (found == m_profiles.end())
        return false;
    profileId = found->second;
    return true;
}

wxMenu* GaugeProfileMenu::fillProfiles(MultiSymbolGaugeDescMgr* store, int currentProfileId)
{
    auto* profiles = new wxMenu;
    m_profiles.clear();
    if (store == nullptr)
        return profiles;
    for (const auto& entry : store->descriptors)
    {
        const int id = wxNewId();
        m_profiles[id] = entry.first;
        wxMenuItem* item = profiles->AppendRadioItem(id, entry.second.getName(), wxEmptyString);
        if (entry.first == currentProfileId)
            item->Check(true);
        m_boundIds.push_back(id);
    }
    return profiles;
}

void GaugeProfileMenu::appendEditorEntries(wxMenu* profiles, wxMenu* menu, int openEditorId,
                                           int editProfileId)
{
    profiles->AppendSeparator();
    profiles->Append(editProfileId, wxS("Edit selected profile"));
    profiles->Append(openEditorId, wxS("Open descriptor editor"));
    menu->AppendSubMenu(profiles, wxS("Profiles..."));
}
