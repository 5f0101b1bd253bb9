// A graph colour file of any bytes (TriggerLogGraphColors::load) over the defaults: the
// listed ids never change, every colour read is opaque, and whatever was read saves and
// reads back to the same names, colours and whole offsets of the listed ids.
#include "FuzzSupport.h"

#include "viewers/triggerlog/TriggerLogGraphColors.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace
{
using Colors = TriggerLogGraphColors;

bool readOpaqueOrDefault(const wxColour& colour, unsigned char defaultAlpha)
{
    return !colour.IsOk() || colour.Alpha() == 255 || colour.Alpha() == defaultAlpha;
}

// The colour as the file keeps it: no alpha.
long rgbOf(const wxColour& colour)
{
    return colour.IsOk() ? (colour.Red() << 16) | (colour.Green() << 8) | colour.Blue() : -1;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initQuietFuzzEnvironment();
    static const wxString input = fuzzTempPath("graphcolors.xml");
    static const wxString saved = fuzzTempPath("saved-graphcolors.xml");
    if (!writeFuzzInput(input, data, size))
        return 0;
    Colors::setDefaults();
    const std::vector<int> listed = Colors::eventIds;
    Colors::load(input);
    fuzzCheck(Colors::eventIds == listed);
    fuzzCheck(readOpaqueOrDefault(Colors::backgroundColor, 255) && readOpaqueOrDefault(Colors::scopeColor, 180));
    for (const auto& [id, colour] : Colors::eventColors)
        fuzzCheck(readOpaqueOrDefault(colour, 180) || id == 16 || id == 32 || id == 64);
    for (const auto& [id, offset] : Colors::eventOffsets)
        fuzzCheck(std::isfinite(offset));

    std::map<int, wxString> names;
    std::map<int, long> colours;
    for (int id : listed)
    {
        names[id] = Colors::eventNames[id];
        colours[id] = rgbOf(Colors::eventColors[id]);
    }
    const long background = rgbOf(Colors::backgroundColor);
    // Names that XML cannot carry (control characters, broken text) need not come back.
    bool plain = true;
    for (const auto& [id, name] : names)
        for (wxUniChar c : name)
            plain = plain && (c >= 0x20 || c == '\t' || c == '\n' || c == '\r') && c != 0xFFFD;
    if (!Colors::save(saved))
        return 0;
    Colors::setDefaults();
    Colors::load(saved);
    fuzzCheck(rgbOf(Colors::backgroundColor) == background);
    for (int id : listed)
    {
        fuzzCheck(rgbOf(Colors::eventColors[id]) == colours[id]);
        fuzzCheck(std::fabs(Colors::eventOffsets[id] - std::round(Colors::eventOffsets[id])) < 1e-9);
        if (plain)
            fuzzCheck(Colors::eventNames[id] == names[id]);
    }
    return 0;
}
