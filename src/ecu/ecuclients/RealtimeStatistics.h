#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>

// What the run-time client has taken from the ECU: real-time frames, frames refused for
// their CRC or as repeated or out of order, waits that expired, and page answers refused for
// their CRC or left incomplete, and the last page that came whole but of another size.
// The client's worker counts, the GUI reads, so every count is atomic and the page record
// locked; one object may outlive several clients.
class RealtimeStatistics
{
public:
    void addPacket()
    {
        m_lastPacketAt.store(std::chrono::steady_clock::now().time_since_epoch().count(), std::memory_order_relaxed);
        // Released after the time: whoever sees the new count sees its time too.
        m_packets.fetch_add(1, std::memory_order_release);
    }
    void addCrcError() { m_crcErrors.fetch_add(1, std::memory_order_relaxed); }
    void addTimeout() { m_timeouts.fetch_add(1, std::memory_order_relaxed); }
    void addStaleFrame() { m_staleFrames.fetch_add(1, std::memory_order_relaxed); }
    void addPageError() { m_pageErrors.fetch_add(1, std::memory_order_relaxed); }

    // A page answer that came whole, its CRC right, with another number of bytes than the page
    // has: no line error, the ECU's page is not the page expected. Sizes without the CRC.
    struct PageOfAnotherSize
    {
        int page = -1;
        int expected = 0;
        int received = 0;
        bool operator==(const PageOfAnotherSize& other) const
        {
            return page == other.page && expected == other.expected && received == other.received;
        }
        bool operator!=(const PageOfAnotherSize& other) const { return !(*this == other); }
    };
    void notePageOfAnotherSize(const PageOfAnotherSize& page)
    {
        std::lock_guard<std::mutex> lock(m_pageSizeLock);
        m_pageOfAnotherSize = page;
    }
    // The last one noted since the last take; page -1 for none.
    PageOfAnotherSize takePageOfAnotherSize()
    {
        std::lock_guard<std::mutex> lock(m_pageSizeLock);
        const PageOfAnotherSize taken = m_pageOfAnotherSize;
        m_pageOfAnotherSize = PageOfAnotherSize();
        return taken;
    }

    unsigned getPackets() const { return m_packets.load(std::memory_order_acquire); }
    // When the newest frame was counted, on the steady clock; its epoch before the first.
    std::chrono::steady_clock::time_point getLastPacketTime() const
    {
        return std::chrono::steady_clock::time_point(
            std::chrono::steady_clock::duration(m_lastPacketAt.load(std::memory_order_relaxed)));
    }
    unsigned getCrcErrors() const { return m_crcErrors.load(std::memory_order_relaxed); }
    unsigned getTimeouts() const { return m_timeouts.load(std::memory_order_relaxed); }
    unsigned getStaleFrames() const { return m_staleFrames.load(std::memory_order_relaxed); }
    unsigned getPageErrors() const { return m_pageErrors.load(std::memory_order_relaxed); }
    // Answers that came but were damaged on the way: the line's errors, not a silent device.
    unsigned getLineErrors() const { return getCrcErrors() + getPageErrors(); }

private:
    std::atomic<unsigned> m_packets{0};
    std::atomic<int64_t> m_lastPacketAt{0};
    std::atomic<unsigned> m_crcErrors{0};
    std::atomic<unsigned> m_timeouts{0};
    std::atomic<unsigned> m_staleFrames{0};
    std::atomic<unsigned> m_pageErrors{0};
    std::mutex m_pageSizeLock;
    PageOfAnotherSize m_pageOfAnotherSize;
};
