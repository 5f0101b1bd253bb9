/*
 * Keeps the keys and titles of the texts in one constant list, from which both the ordered key
 * list and the starting size table are made.
 */
#include "viewers/gauges/GraphFontSizes.h"

#include <wx/string.h>
#include <wx/variant.h>

namespace
{
struct FontSizeEntry
{
    const char* key;
    const char* title;
};

// This order is the one keys() returns. A FontSizeTable sorts by key instead, so walking one
// starts with "maxval" and "minval".
const FontSizeEntry kFontSizes[] = {{"title", "Title"},          {"value", "Value"}, {"minval", "Minimum value"},
                                    {"maxval", "Maximum value"}, {"ticks", "Ticks"}, {"unit", "Unit"}};
} // namespace

const std::vector<const char*>& GraphFontSizes::keys()
{
    static const std::vector<const char*> all = [] {
        std::vector<const char*> names;
        for (const FontSizeEntry& entry : kFontSizes)
            names.push_back(entry.key);
        return names;
    }();
    return all;
}

void GraphFontSizes::fillDefaults(FontSizeTable& sizes)
{
    for (const FontSizeEntry& entry : kFontSizes)
    {
        // Creates the entry or overwrites its size and title; other keys already in the table
        // stay.
        wxVariantHash& size = sizes[wxString::FromAscii(entry.key)];
        size[wxS("value")] = wxVariant(kDefaultSize);
        size[wxS("title")] = wxVariant(wxString::FromAscii(entry.title));
    }
}
