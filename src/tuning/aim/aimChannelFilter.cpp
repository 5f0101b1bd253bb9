/*
 * One channel list is shared by the whole process, and every call holds the same mutex while it
 * touches that list.
 */
#include "tuning/aim/aimChannelFilter.h"

#include <mutex>

namespace
{
std::mutex& filterMutex()
{
    static std::mutex mutex;
    return mutex;
}

wxArrayInt& filterChannels()
{
    static wxArrayInt channels;
    return channels;
}
}

namespace aimChannelFilter
{
void set(const wxArrayInt& channels)
{
    std::lock_guard<std::mutex> lock(filterMutex());
    filterChannels() = channels;
}

void clear()
{
    std::lock_guard<std::mutex> lock(filterMutex());
    filterChannels().clear();
}

wxArrayInt get()
{
    std::lock_guard<std::mutex> lock(filterMutex());
    // The copy is made before the lock is released, so the caller gets no reference into the
    // shared list.
    return filterChannels();
}

bool passes(int channel)
{
    std::lock_guard<std::mutex> lock(filterMutex());
    const wxArrayInt& channels = filterChannels();
    return channels.empty() || channels.Index(channel) != wxNOT_FOUND;
}
}
