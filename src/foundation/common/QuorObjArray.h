#pragma once

#include <wx/defs.h>

#include <algorithm>
#include <cstddef>
#include <vector>

// Owning array of separately allocated copies, with the interface of a wx object array.
// Unlike the wx one, removing at or past the end is a quiet no-op rather than an assertion,
// because callers remove by indexes they keep beside other arrays.
template <class T>
class QuorObjArray
{
public:
    typedef int (*CMPFUNC)(T** first, T** second);

    QuorObjArray() = default;
    QuorObjArray(const QuorObjArray& other) { copyFrom(other); }
    QuorObjArray& operator=(const QuorObjArray& other)
    {
        if (this != &other)
        {
            Empty();
            copyFrom(other);
        }
        return *this;
    }
    virtual ~QuorObjArray() { Empty(); }

    void Add(const T& item, size_t count = 1) { Insert(item, m_items.size(), count); }
    // Takes over an element allocated by the caller.
    void Add(T* item) { m_items.push_back(item); }

    void Insert(const T& item, size_t index, size_t count = 1)
    {
        if (count == 0)
            return;
        index = std::min(index, m_items.size());
        std::vector<T*> copies;
        copies.reserve(count);
        for (size_t i = 0; i < count; ++i)
            copies.push_back(new T(item));
        m_items.insert(m_items.begin() + index, copies.begin(), copies.end());
    }

    void RemoveAt(size_t index, size_t count = 1)
    {
        if (index >= m_items.size())
            return;
        const size_t end = std::min(m_items.size(), index + count);
        for (size_t i = index; i < end; ++i)
            delete m_items[i];
        m_items.erase(m_items.begin() + index, m_items.begin() + end);
    }

    // Takes an element out without deleting it; the caller owns it afterwards.
    T* Detach(size_t index)
    {
        T* item = m_items.at(index);
        m_items.erase(m_items.begin() + index);
        return item;
    }

    void Empty()
    {
        for (T* item : m_items)
            delete item;
        m_items.clear();
    }
    void Clear() { Empty(); }

    // Looks the element up by its address.
    int Index(const T& item) const
    {
        for (size_t i = 0; i < m_items.size(); ++i)
            if (m_items[i] == &item)
                return static_cast<int>(i);
        return wxNOT_FOUND;
    }

    void Sort(CMPFUNC compare)
    {
        // A merge sort stays inside the array even when a comparator is inconsistent.
        std::stable_sort(m_items.begin(), m_items.end(),
                         [compare](T* a, T* b) { return compare(&a, &b) < 0; });
    }

    size_t GetCount() const { return m_items.size(); }
    size_t size() const { return m_items.size(); }
    bool IsEmpty() const { return m_items.empty(); }
    bool empty() const { return m_items.empty(); }
    void Alloc(size_t count) { m_items.reserve(count); }

    T& Item(size_t index) const { return *m_items.at(index); }
    T& operator[](size_t index) const { return *m_items.at(index); }
    T& Last() const { return *m_items.back(); }

private:
    void copyFrom(const QuorObjArray& other)
    {
        m_items.reserve(other.m_items.size());
        for (const T* item : other.m_items)
            m_items.push_back(new T(*item));
    }

    std::vector<T*> m_items;
};

// Declares a named owning array, so that it can be forward-declared as a class.
#define QUOR_DECLARE_OBJARRAY(T, name)                                                     \
    class name : public QuorObjArray<T>                                                    \
    {                                                                                      \
    public:                                                                                \
        using QuorObjArray<T>::QuorObjArray;                                               \
    }
