#pragma once

#include "formats/lineparsers/StructDescriptor.h"

#include <wx/string.h>

#include <map>

// A variable of a structure type that a firmware header declares: its layout and how many
// elements it has (1 for a plain variable, N for name[N]).
struct StructInstance
{
    StructDescriptor m_struct;
    int m_count = 1;
};

// Variable name (compared exactly) to its instance.
using StructInstanceMap = std::map<wxString, StructInstance>;
