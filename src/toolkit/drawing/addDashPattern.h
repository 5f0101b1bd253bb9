#pragma once

// Gives an AGG dash converter its pattern: pairs of dash and gap lengths, started half a gap
// into the first dash. Without a whole pair the line gets even dashes of ten.
template <class Dash>
void addDashPattern(Dash& dash, const double* pattern, int pairs)
{
    if (pattern != nullptr && pairs > 0)
    {
        for (int k = 0; k < pairs; ++k)
            dash.add_dash(pattern[2 * k], pattern[2 * k + 1]);
        dash.dash_start(pattern[0] + 0.5 * pattern[1]);
    }
    else
    {
        dash.add_dash(10, 10);
        dash.dash_start(15);
    }
}
