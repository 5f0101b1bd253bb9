#include "foundation/common/OrderedStringHash.h"

void OrderedStringHash::set(const wxString& key, const wxString& value)
{
    if (m_map.find(key) == m_map.end())
        m_keys.Add(key);
    m_map[key] = value;
}

void OrderedStringHash::clear()
{
    m_keys.Clear();
    m_map.clear();
}
