#pragma once

#include "foundation/common/QuorObjArray.h"

#include <wx/colour.h>
#include <wx/string.h>

#include <cstdint>

// One coloured range of a gauge scale. The colour is resolved from the theme by name when
// the range is drawn, so it starts out unset.
class ColoredArea
{
public:
    ColoredArea(double minValue, double maxValue, const wxString& colourName, int32_t areaId);
    virtual ~ColoredArea() = default;

    ColoredArea(const ColoredArea&) = default;
    ColoredArea& operator=(const ColoredArea&) = default;

    // The store's row id; -1 while the area is not stored.
    int32_t id;
    double min;
    double max;
    wxColour colour;
    wxString colorname;
};

// Owns copies of its areas; searching compares addresses.
class ColoredAreaRefArray : public QuorObjArray<ColoredArea>
{
public:
    using QuorObjArray<ColoredArea>::QuorObjArray;
    using QuorObjArray<ColoredArea>::Index;

    int Index(const ColoredArea& area, bool fromEnd) const;
};
