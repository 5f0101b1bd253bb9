#pragma once

#include <wx/gdicmn.h>

#include <cstddef>
#include <cstdint>
#include <vector>

class wxAgg;

// The strips one rendering pass of the log graph has drawn, by symbol and by the pair of
// values drawn. A strip depends on nothing else within a pass, and a screen of a log repeats
// pairs all the time (a steady temperature, an engine at idle), so each pair goes through
// the rasterizer once. Bounded, held in a few flat buffers (thousands of small blocks would
// stay behind in the heap), and gone with the pass.
class StripMemo
{
public:
    struct Strip
    {
        // False: the pair leaves no trace in the lane.
        bool shown = false;
        int top = 0;
        wxRect rect;
        // Into the pixels, four bytes a pixel as a column keeps them.
        size_t offset = 0;
    };

    // Forgets every strip and keeps the buffers.
    void clear();
    const Strip* find(size_t symbol, double cur, double prev) const;
    const unsigned char* pixels(const Strip& strip) const { return m_pixels.data() + strip.offset; }
    // The canvas's top rows as the strip of the pair, while there is room; null when there
    // is none.
    const Strip* keep(size_t symbol, double cur, double prev, bool shown, int top, const wxRect& rect,
                      const wxAgg& canvas);

private:
    static constexpr size_t kSlots = 1u << 13;
    static constexpr size_t kMaxEntries = kSlots / 2;
    static constexpr size_t kMaxPixelBytes = 2u << 20;
    static constexpr uint32_t kEmpty = UINT32_MAX;

    struct Key
    {
        size_t symbol;
        uint64_t cur;
        uint64_t prev;
        bool operator==(const Key& other) const
        {
            return symbol == other.symbol && cur == other.cur && prev == other.prev;
        }
    };
    struct Entry
    {
        Key key;
        Strip strip;
    };
    static size_t hashOf(const Key& key);
    static uint64_t bitsOf(double value);

    std::vector<uint32_t> m_slots;
    std::vector<Entry> m_entries;
    std::vector<unsigned char> m_pixels;
};
