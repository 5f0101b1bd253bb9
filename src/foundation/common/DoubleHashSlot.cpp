#include "foundation/common/DoubleHashSlot.h"

double* DoubleHashSlot::lookUp(DoubleHash& map, const wxString& name)
{
    const DoubleHash::iterator found = map.find(name);
    m_entry = found != map.end() ? &found->second : nullptr;
    m_map = &map;
    m_stamp = map.stamp();
    m_name = name;
    return m_entry;
}

void DoubleHashSlot::forget()
{
    m_map = nullptr;
    m_entry = nullptr;
    m_name.clear();
}
