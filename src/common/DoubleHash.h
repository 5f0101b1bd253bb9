#pragma once

#include <wx/hashmap.h>
#include <wx/string.h>

// Values by symbol name: the set of live values handed to viewers.
WX_DECLARE_STRING_HASH_MAP(double, DoubleHash);
