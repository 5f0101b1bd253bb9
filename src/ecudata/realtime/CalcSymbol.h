#pragma once

#include <wx/string.h>

#include <vector>

// One row of the calculated-model limits: a value is flagged when its size lies strictly
// between the two limits.
class CalcSymbol
{
public:
    CalcSymbol() = default;
    CalcSymbol(const wxString& name, double minimum, double maximum)
        : symbol_name(name), diff_limit_min(minimum), diff_limit_max(maximum)
    {
    }

    wxString symbol_name;
    double diff_limit_min = 0.0;
    double diff_limit_max = 0.0;
};

// In the order the database gave the rows; a name listed twice has two entries.
using CalcSymbolArray = std::vector<CalcSymbol>;
