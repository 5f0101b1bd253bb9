#pragma once

#include <wx/hashmap.h>
#include <wx/string.h>

#include <cstdint>

// Values by symbol name: the set of live values handed to viewers. It stamps itself whenever
// its set of keys changes (a key added or removed, the map emptied or copied over), so that
// whoever keeps a pointer to an entry can tell with one comparison whether it still stands.
// Stamps come from one counter for all maps: a map made where another one was never repeats
// a stamp of it. Values written through entries or iterators do not stamp.
class DoubleHash
{
    // wx's own table, whose order of a walk callers have always seen.
    WX_DECLARE_STRING_HASH_MAP(double, Table);

public:
    using key_type = Table::key_type;
    using mapped_type = Table::mapped_type;
    using value_type = Table::value_type;
    using size_type = Table::size_type;
    using iterator = Table::iterator;
    using const_iterator = Table::const_iterator;
    using Insert_Result = Table::Insert_Result;

    explicit DoubleHash(size_type hint = 100);
    DoubleHash(const DoubleHash& other);
    DoubleHash& operator=(const DoubleHash& other);
    ~DoubleHash() = default;

    // Moves on whenever the set of keys changes.
    uint64_t stamp() const { return m_stamp; }

    // The entry of the key, made with 0 when absent.
    double& operator[](const wxString& key)
    {
        const iterator found = m_table.find(key);
        if (found != m_table.end())
            return found->second;
        return addEntry(key);
    }
    Insert_Result insert(const value_type& entry);
    size_type erase(const wxString& key);
    void erase(const iterator& position);
    void clear();

    iterator find(const wxString& key) { return m_table.find(key); }
    const_iterator find(const wxString& key) const { return m_table.find(key); }
    size_type count(const wxString& key) const { return find(key) != end() ? 1u : 0u; }
    iterator begin() { return m_table.begin(); }
    iterator end() { return m_table.end(); }
    const_iterator begin() const { return m_table.begin(); }
    const_iterator end() const { return m_table.end(); }
    size_type size() const { return m_table.size(); }
    bool empty() const { return m_table.empty(); }

private:
    double& addEntry(const wxString& key);
    void restamp();

    Table m_table;
    uint64_t m_stamp;
};
