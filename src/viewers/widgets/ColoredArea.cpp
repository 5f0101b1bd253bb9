/*
 * Builds one colour range of a gauge scale and finds a given range in its array by address, from
 * either end.
 */
#include "viewers/widgets/ColoredArea.h"

ColoredArea::ColoredArea(double minValue, double maxValue, const wxString& colourName, int32_t areaId)
    : id(areaId)
    , min(minValue)
    , max(maxValue)
    , colorname(colourName)
{
}

int ColoredAreaRefArray::Index(const ColoredArea& area, bool fromEnd) const
{
    if (!fromEnd)
        return Index(area);
    // i runs from the count down to 1 because an unsigned index can't go below zero.
    for (size_t i = GetCount(); i > 0; --i)
    {
        if (&Item(i - 1) == &area)
            return static_cast<int>(i - 1);
    }
    return wxNOT_FOUND;
}
