#pragma once

#include <wx/hashmap.h>
#include <wx/string.h>

// Name (compared exactly) to value: the live values, a log record, the defines of a header.
WX_DECLARE_STRING_HASH_MAP(double, DoubleHash);
