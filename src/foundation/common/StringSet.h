#pragma once

#include <wx/hashmap.h>
#include <wx/string.h>

#include <unordered_set>

// Texts compared exactly (case-sensitive); duplicates collapse.
using StringSet = std::unordered_set<wxString, wxStringHash, wxStringEqual>;
