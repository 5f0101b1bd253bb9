// Any text as a layer's URL template with column, row and zoom from the first 12 bytes
// (`TileDesc::getURL`). Only the first "%x", "%y" and "%zoom" are filled, each with its
// number in decimal digits: every placeholder present loses one occurrence, the text grows
// by the digits and shrinks by the placeholders, and the relative path is "zoom/x/y". A tile is valid only with a template longer than 10 characters and numbers in
// range.
#include "foundation/maps/MapLayerDesc.h"
#include "foundation/maps/TileDesc.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace
{
int numberAt(const uint8_t* data, size_t offset)
{
    int32_t value = 0;
    std::memcpy(&value, data + offset, sizeof(value));
    return value;
}

size_t count(const wxString& text, const char* placeholder)
{
    size_t n = 0;
    for (size_t at = text.find(placeholder); at != wxString::npos; at = text.find(placeholder, at + 1))
        ++n;
    return n;
}

size_t digits(int value)
{
    return wxString::Format("%d", value).length();
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initFuzzEnvironment();
    if (size < 12)
        return 0;
    const int x = numberAt(data, 0);
    const int y = numberAt(data, 4);
    const int zoom = numberAt(data, 8);
    const wxString templ = wxString::FromUTF8(reinterpret_cast<const char*>(data + 12), size - 12);
    MapLayerDesc layer("fuzz", templ, "/cache", wxBITMAP_TYPE_PNG);
    const TileDesc tile(x, y, zoom, &layer);
    const wxString url = tile.getURL();

    // Digits never make or break a placeholder, so each one present loses exactly one
    // occurrence and the text changes by its length and the digits of its number.
    size_t expected = templ.length();
    const struct
    {
        const char* placeholder;
        int value;
    } fills[] = {{"%x", x}, {"%y", y}, {"%zoom", zoom}};
    for (const auto& fill : fills)
    {
        const size_t before = count(templ, fill.placeholder);
        if (count(url, fill.placeholder) != (before > 0 ? before - 1 : 0))
            __builtin_trap();
        if (before > 0)
            expected = expected - std::strlen(fill.placeholder) + digits(fill.value);
    }
    if (url.length() != expected)
        __builtin_trap();
    if (tile.getRelativePath() != wxString::Format("%d/%d/%d", zoom, x, y))
        __builtin_trap();
    const bool inRange = x >= 0 && y >= 0 && zoom >= 0 && zoom <= 18;
    if (tile.isValid() != (inRange && templ.length() > 10))
        __builtin_trap();
    return 0;
}
