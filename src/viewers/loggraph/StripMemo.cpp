/*
 * Caches drawn strips in an open-addressing hash table whose slots hold indexes into the entries,
 * which in turn hold offsets into one shared pixel buffer. Callers should try find first and call
 * keep only on a miss, since keep does not check whether the pair is already there.
 */
#include "viewers/loggraph/StripMemo.h"

#include "toolkit/drawing/wxAgg.h"
#include "viewers/loggraph/GraphColumn.h"

#include <cstring>

void StripMemo::clear()
{
    // Without entries the slots are all empty already, so the refill is spared.
    if (!m_entries.empty())
        m_slots.assign(m_slots.size(), kEmpty);
    m_entries.clear();
    m_pixels.clear();
}

const StripMemo::Strip* StripMemo::find(size_t symbol, double cur, double prev) const
{
    if (m_slots.empty())
        return nullptr;
    const Key key{symbol, bitsOf(cur), bitsOf(prev)};
    // Linear probing; kSlots is a power of two, so the mask wraps slot 8191 to 0.
    for (size_t slot = hashOf(key) & (kSlots - 1);; slot = (slot + 1) & (kSlots - 1))
    {
        const uint32_t entry = m_slots[slot];
        if (entry == kEmpty)
            return nullptr;
        if (m_entries[entry].key == key)
            return &m_entries[entry].strip;
    }
}

const StripMemo::Strip* StripMemo::keep(size_t symbol, double cur, double prev, bool shown, int top,
                                        const wxRect& rect, const wxAgg& canvas)
{
    // A pair that leaves no trace takes no pixels but still gets an entry, so find can answer for
    // it.
    const size_t count = shown ? static_cast<size_t>(canvas.getWidth()) * static_cast<size_t>(rect.height) : 0;
    // Half the slots at most, so that a search always meets an empty one soon.
    if (m_entries.size() >= kMaxEntries || m_pixels.size() + count * 4 > kMaxPixelBytes)
        return nullptr;
    if (m_slots.empty())
    {
        m_slots.assign(kSlots, kEmpty);
        // Reserved to the limit, so push_back never moves the entries and returned Strip pointers
        // hold until clear. Pixel pointers may not outlive the next keep, which can move that
        // buffer.
        m_entries.reserve(kMaxEntries);
    }
    const Key key{symbol, bitsOf(cur), bitsOf(prev)};
    size_t slot = hashOf(key) & (kSlots - 1);
    while (m_slots[slot] != kEmpty)
        slot = (slot + 1) & (kSlots - 1);
    m_slots[slot] = static_cast<uint32_t>(m_entries.size());
    Entry entry;
    entry.key = key;
    entry.strip.shown = shown;
    entry.strip.top = top;
    entry.strip.rect = rect;
    // Taken before the resize, so it marks where the new pixels begin.
    entry.strip.offset = m_pixels.size();
    m_entries.push_back(entry);
    m_pixels.resize(m_pixels.size() + count * 4);
    GraphColumn::packPixels(canvas.getRgbData(), canvas.getAlphaData(), count, m_pixels.data() + entry.strip.offset);
    return &m_entries.back().strip;
}

size_t StripMemo::hashOf(const Key& key)
{
    uint64_t h = key.cur * 0x9E3779B97F4A7C15ULL;
    h ^= key.prev + 0x632BE59BD9B4E019ULL + (h << 6) + (h >> 2);
    h ^= key.symbol * 0xC2B2AE3D27D4EB4FULL;
    // Folds high bits into the low ones, as the slot mask keeps just 13 bits.
    return static_cast<size_t>(h ^ (h >> 29));
}

// Bits, not values: a pair is the same only when it draws the same, NaN included.
uint64_t StripMemo::bitsOf(double value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
