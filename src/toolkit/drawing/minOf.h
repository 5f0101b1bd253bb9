#pragma once

// The smaller of two reals; a when they are equal or when either is not a number.
inline double minOf(double a, double b)
{
    return a > b ? b : a;
}
