/*
 * Compares all eight fields, numbers as text, so multipliers "1" and "1.0" count as different.
 */
#include "tuning/aim/AIMCustomValues.h"

bool AIMCustomValues::operator==(const AIMCustomValues& other) const
{
    return channel == other.channel && a == other.a && b == other.b && dotTitle == other.dotTitle &&
           dot == other.dot && conversion == other.conversion && dotTop == other.dotTop &&
           dotBottom == other.dotBottom;
}
