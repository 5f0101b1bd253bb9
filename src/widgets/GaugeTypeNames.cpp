/*
 * Looks up a gauge type's name in a fixed table that needs no registration before use.
 */
#include "widgets/GaugeTypeNames.h"

#include <iterator>

namespace
{
struct GaugeTypeName
{
    int type;
    const char* name;
};

// Holds the same pairs as kTypes in GaugeSetIO.cpp, so a new type has to be entered in both.
const GaugeTypeName kNames[] = {
    {0, "QuorGauge"},   {1, "Digital"},    {2, "Text"},          {3, "Graph"},
    {4, "Flag"},        {5, "ArcBar"},     {6, "table"},         {7, "MultiGraph"},
    {8, "Differ"},      {9, "table3d"},    {10, "ExpressionGrid"}, {11, "Compass"},
    {12, "GPS route"},  {13, "ColumnsGauge"}, {14, "UserConfigGauge"}, {15, "CustomValue"},
    {50, "GraphHWA"},   {51, "table3dhwa"},
};
} // namespace

wxString gaugeTypeName(int gaugeType)
{
    // Searched rather than indexed, because the ids jump from 15 to 50.
    for (const GaugeTypeName& entry : kNames)
    {
        if (entry.type == gaugeType)
            return wxString::FromAscii(entry.name);
    }
    return wxString();
}
