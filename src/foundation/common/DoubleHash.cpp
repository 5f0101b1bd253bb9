#include "foundation/common/DoubleHash.h"

#include <atomic>

namespace
{
// Maps live on several threads.
std::atomic<uint64_t> g_lastStamp{0};
}

DoubleHash::DoubleHash(size_type hint) : m_table(hint), m_stamp(++g_lastStamp) {}

DoubleHash::DoubleHash(const DoubleHash& other) : m_table(other.m_table), m_stamp(++g_lastStamp) {}

DoubleHash& DoubleHash::operator=(const DoubleHash& other)
{
    if (&other != this)
    {
        m_table = other.m_table;
        restamp();
    }
    return *this;
}

double& DoubleHash::addEntry(const wxString& key)
{
    double& entry = m_table[key];
    restamp();
    return entry;
}

DoubleHash::Insert_Result DoubleHash::insert(const value_type& entry)
{
    Insert_Result result = m_table.insert(entry);
    if (result.second)
        restamp();
    return result;
}

DoubleHash::size_type DoubleHash::erase(const wxString& key)
{
    const size_type erased = m_table.erase(key);
    if (erased != 0)
        restamp();
    return erased;
}

void DoubleHash::erase(const iterator& position)
{
    m_table.erase(position);
    restamp();
}

void DoubleHash::clear()
{
    m_table.clear();
    restamp();
}

void DoubleHash::restamp()
{
    m_stamp = ++g_lastStamp;
}
