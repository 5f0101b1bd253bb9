#pragma once

#include <wx/hashmap.h>
#include <wx/string.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

// One flagged record: its real-time index and the symbol's signed value there.
class CalcModelResult
{
public:
    CalcModelResult() = default;
    CalcModelResult(int32_t index, double value) : rtidx(index), diff(value) {}

    int32_t rtidx = 0;
    double diff = 0.0;
};

// In the order of collection, so the indexes never go down.
using CalcModelResultArray = std::vector<CalcModelResult>;
// By symbol name; a name is present only once a result was collected for it.
using CalcModelResultHash = std::unordered_map<wxString, CalcModelResultArray, wxStringHash, wxStringEqual>;
