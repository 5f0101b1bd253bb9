#pragma once

#include <cstddef>
#include <mutex>
#include <utility>
#include <vector>

// What a listener is told from the exchange's worker thread, kept under a lock of its own so
// that the test's thread may read it while the worker still reports.
template <typename T>
class LockedList
{
public:
    void add(T item)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_items.push_back(std::move(item));
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_items.clear();
    }

    // A copy: the worker may add to the list while the test walks it.
    std::vector<T> all() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_items;
    }
    T at(size_t index) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_items.at(index);
    }
    size_t size() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_items.size();
    }
    bool empty() const { return size() == 0; }

private:
    mutable std::mutex m_mutex;
    std::vector<T> m_items;
};
