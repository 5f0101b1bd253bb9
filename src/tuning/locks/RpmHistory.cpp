/*
 * Keeps the samples in a ring of four slots: push() writes at m_head and steps it on, and rate()
 * walks back from there.
 */
#include "tuning/locks/RpmHistory.h"

#include "tuning/locks/LockCommandBuilder.h"

RpmHistory::RpmHistory()
{
    m_watch.Start();
}

long RpmHistory::now() const
{
    return m_clock ? m_clock() : m_watch.Time();
}

int RpmHistory::push(int value)
{
    const int slot = m_head;
    m_values[slot] = value;
    m_times[slot] = now();
    ++m_count;
    m_head = nextIndex(m_head);
    return slot;
}

int RpmHistory::rate() const
{
    if (m_count <= 3)
        return 0;
    // After a write to slot 0 the head is 1, so newest is 0 and older is 2; 800 rpm, then 850 rpm
    // 100 ms later, gives 500.
    const int newest = prevIndex(m_head);
    const int older = prevIndex(prevIndex(newest));
    if (m_times[newest] == m_times[older])
        return 0;
    // In real numbers: two samples far apart must not overflow the difference.
    const double perSecond = (double(m_values[newest]) - double(m_values[older])) * 1000.0 /
                             double(m_times[newest] - m_times[older]);
    return LockCommandBuilder::saturated(perSecond);
}
