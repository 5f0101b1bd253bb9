#pragma once

#include <wx/hashmap.h>
#include <wx/string.h>

using StatChartFunction = double (*)(double);

// The functions charts can sample by name; one table for the whole program.
WX_DECLARE_STRING_HASH_MAP(StatChartFunction, StatChartFunctionHash);
