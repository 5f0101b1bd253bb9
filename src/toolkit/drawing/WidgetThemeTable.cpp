/*
 * Sets up a theme's table and derives its mixed pointer colour channel by channel.
 */
#include "toolkit/drawing/WidgetThemeTable.h"

namespace
{
// An unset colour mixes as black rather than tripping wx's checks.
unsigned channelOf(const wxColour& colour, unsigned (*get)(const wxColour&))
{
    return colour.IsOk() ? get(colour) : 0;
}
}

// The 100 is the hash map's starting size, not a limit on the named colours.
WidgetThemeTable::WidgetThemeTable() : m_colorDefines(100) {}

wxColour WidgetThemeTable::getMixedPointerColour() const
{
    auto red = [](const wxColour& c) -> unsigned { return c.Red(); };
    auto green = [](const wxColour& c) -> unsigned { return c.Green(); };
    auto blue = [](const wxColour& c) -> unsigned { return c.Blue(); };
    // The sums are unsigned ints, so 255 + 255 can't wrap; the shift rounds down: 255 and 30 give
    // 142.
    return wxColour((channelOf(m_faceBackground, red) + channelOf(m_facePointer, red)) >> 1,
                    (channelOf(m_faceBackground, green) + channelOf(m_facePointer, green)) >> 1,
                    (channelOf(m_faceBackground, blue) + channelOf(m_facePointer, blue)) >> 1, 255);
}
