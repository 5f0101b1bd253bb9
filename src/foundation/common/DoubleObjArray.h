#pragma once

#include <wx/dynarray.h>

// Doubles allocated one by one and owned by the array: Add(value, n) appends n copies, the
// destructor deletes every element.
WX_DECLARE_OBJARRAY(double, DoubleObjArray);
