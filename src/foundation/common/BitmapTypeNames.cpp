/*
 * Translates the names of wxWidgets bitmap type constants into their numbers. The static list is
 * copied into a hash map on the first call of any function here, and later calls only read that
 * map. Calling initBitmapTypeNames is optional and merely moves this work to an earlier moment.
 */
#include "foundation/common/BitmapTypeNames.h"

#include <wx/hashmap.h>

namespace
{
WX_DECLARE_STRING_HASH_MAP(int, BitmapTypeNameHash);

// The numbers are written out by hand and must agree with the wxBitmapType enumeration. They are
// not continuous: after 31 comes 50.
const struct
{
    const char* name;
    int value;
} kBitmapTypes[] = {
    {"wxBITMAP_TYPE_INVALID", 0},
    {"wxBITMAP_TYPE_BMP", 1},
    {"wxBITMAP_TYPE_BMP_RESOURCE", 2},
    {"wxBITMAP_TYPE_ICO", 3},
    {"wxBITMAP_TYPE_ICO_RESOURCE", 4},
    {"wxBITMAP_TYPE_CUR", 5},
    {"wxBITMAP_TYPE_CUR_RESOURCE", 6},
    {"wxBITMAP_TYPE_XBM", 7},
    {"wxBITMAP_TYPE_XBM_DATA", 8},
    {"wxBITMAP_TYPE_XPM", 9},
    {"wxBITMAP_TYPE_XPM_DATA", 10},
    {"wxBITMAP_TYPE_TIF", 11},
    {"wxBITMAP_TYPE_TIF_RESOURCE", 12},
    {"wxBITMAP_TYPE_GIF", 13},
    {"wxBITMAP_TYPE_GIF_RESOURCE", 14},
    {"wxBITMAP_TYPE_PNG", 15},
    {"wxBITMAP_TYPE_PNG_RESOURCE", 16},
    {"wxBITMAP_TYPE_JPEG", 17},
    {"wxBITMAP_TYPE_JPEG_RESOURCE", 18},
    {"wxBITMAP_TYPE_PNM", 19},
    {"wxBITMAP_TYPE_PNM_RESOURCE", 20},
    {"wxBITMAP_TYPE_PCX", 21},
    {"wxBITMAP_TYPE_PCX_RESOURCE", 22},
    {"wxBITMAP_TYPE_PICT", 23},
    {"wxBITMAP_TYPE_PICT_RESOURCE", 24},
    {"wxBITMAP_TYPE_ICON", 25},
    {"wxBITMAP_TYPE_ICON_RESOURCE", 26},
    {"wxBITMAP_TYPE_ANI", 27},
    {"wxBITMAP_TYPE_IFF", 28},
    {"wxBITMAP_TYPE_TGA", 29},
    {"wxBITMAP_TYPE_MACCURSOR", 30},
    {"wxBITMAP_TYPE_MACCURSOR_RESOURCE", 31},
    {"wxBITMAP_TYPE_ANY", 50},
};

// Filled once on first use, so a lookup before start-up still finds every name and readers
// on other threads never see it half-built.
const BitmapTypeNameHash& bitmapTypeNames()
{
    static const BitmapTypeNameHash names = [] {
        BitmapTypeNameHash table;
        for (const auto& entry : kBitmapTypes)
            table[entry.name] = entry.value;
        return table;
    }();
    return names;
}
}

void initBitmapTypeNames()
{
    bitmapTypeNames();
}

int getBitmapTypeByName(const wxString& name)
{
    const BitmapTypeNameHash& names = bitmapTypeNames();
    const auto it = names.find(name);
    // Names must match exactly, case and prefix included: "wxBITMAP_TYPE_PNG" gives 15, but "PNG"
    // gives 0. That is also the value of wxBITMAP_TYPE_INVALID, so the result alone cannot tell an
    // unknown name from that one.
    return it == names.end() ? 0 : it->second;
}

// Second name for the same lookup, with the same 0 for unknown names.
int bitmapTypeFromName(const wxString& name)
{
    return getBitmapTypeByName(name);
}
