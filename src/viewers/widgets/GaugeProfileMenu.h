#pragma once

#include <wx/event.h>

#include <unordered_map>
#include <vector>

class MultiSymbolGaugeDescMgr;
class wxMenu;

// The profile list in a multi-symbol gauge's menu: one radio item a stored profile, the
// gauge's own checked, then the two editor entries. Every menu takes fresh ids; the ids of
// the menu before are unbound first, so a pick never reaches a stale handler.
class GaugeProfileMenu
{
public:
    // Appends the "Profiles..." submenu to menu; a pick of a profile goes to onSelected.
    // openEditorId and editProfileId are the gauge's own ids for the two editor entries.
    template <class Gauge>
    void build(Gauge* gauge, void (Gauge::*onSelected)(wxCommandEvent&), wxMenu* menu,
               MultiSymbolGaugeDescMgr* store, int currentProfileId, int openEditorId,
               int editProfileId)
    {
        release(gauge, onSelected);
        wxMenu* profiles = fillProfiles(store, currentProfileId);
        for (int id : m_boundIds)
            gauge->Bind(wxEVT_MENU, onSelected, gauge, id);
        appendEditorEntries(profiles, menu, openEditorId, editProfileId);
    }

    template <class Gauge>
    void release(Gauge* gauge, void (Gauge::*onSelected)(wxCommandEvent&))
    {
        for (int id : m_boundIds)
            gauge->Unbind(wxEVT_MENU, onSelected, gauge, id);
        m_boundIds.clear();
    }

    // Menu id -> profile id of the last menu built.
    const std::unordered_map<int, int>& profiles() const { return m_profiles; }
    // The profile the menu id picks; false for an id of no profile item.
    bool profileFor(int menuId, int& profileId) const;

private:
    wxMenu* fillProfiles(MultiSymbolGaugeDescMgr* store, int currentProfileId);
    static void appendEditorEntries(wxMenu* profiles, wxMenu* menu, int openEditorId,
                                    int editProfileId);

    std::unordered_map<int, int> m_profiles;
    std::vector<int> m_boundIds;
};
