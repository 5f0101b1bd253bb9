#pragma once

#include "common/wxVariantHash.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <map>
#include <vector>

// One flag descriptor; its properties hold "group_title", the title of the flag's group.
struct QuorFlagDesc
{
    wxVariantHash properties;
};

// The flag descriptor store beside the gauge descriptors: the flag groups in stored order
// (each a property set with its "title") and the flags by symbol name. Its database side comes
// with the descriptor store itself; until then it keeps what it is given in memory.
class QuorFlagDescManager
{
public:
    void addGroup(const wxString& title);
    // Adds or replaces the flag's descriptor.
    void addFlag(const wxString& name, const wxString& groupTitle);
    void clear();

    const std::vector<wxVariantHash>& getGroups() const { return m_groups; }
    const std::map<wxString, QuorFlagDesc>& getDescriptors() const { return m_descriptors; }

private:
    std::vector<wxVariantHash> m_groups;
    std::map<wxString, QuorFlagDesc> m_descriptors;
};
