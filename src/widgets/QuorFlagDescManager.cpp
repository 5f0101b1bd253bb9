/*
 * Keeps groups in a list, where repeated titles stay, and flags in a map, where repeated names
 * replace.
 */
#include "widgets/QuorFlagDescManager.h"

void QuorFlagDescManager::addGroup(const wxString& title)
{
    wxVariantHash group;
    group[wxS("title")] = wxVariant(title);
    m_groups.push_back(group);
}

void QuorFlagDescManager::addFlag(const wxString& name, const wxString& groupTitle)
{
    // Starting afresh drops the properties of an earlier flag of that name.
    QuorFlagDesc flag;
    flag.properties[wxS("group_title")] = wxVariant(groupTitle);
    m_descriptors[name] = flag;
}

void QuorFlagDescManager::clear()
{
    m_groups.clear();
    m_descriptors.clear();
}
