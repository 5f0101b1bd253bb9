#pragma once

#include "foundation/common/QuorObjArray.h"
#include "foundation/common/wxVariantHash.h"
#include "toolkit/gaugestores/QuorFlagStateDesc.h"

#include <wx/hashmap.h>
#include <wx/string.h>

// One flag: its properties ("id", "name", "title", "autosize", "group_id", "group_title",
// "help_file") and its states by value. A copy shares nothing with its source.
class QuorFlagDesc
{
public:
    QuorFlagDesc();
    QuorFlagDesc(const QuorFlagDesc&) = default;
    QuorFlagDesc& operator=(const QuorFlagDesc&) = default;
    virtual ~QuorFlagDesc();

    wxVariantHash properties;
    QuorFlagStateDescHash states;
};

// Flags by name, names compared with case.
WX_DECLARE_STRING_HASH_MAP(QuorFlagDesc, QuorFlagDescHash);

// Owning list of descriptor copies.
class QuorFlagDescArray : public QuorObjArray<QuorFlagDesc>
{
public:
    using QuorObjArray<QuorFlagDesc>::QuorObjArray;
    void DoEmpty() { Empty(); }
};

// Title order without regard to case, for QuorFlagDescArray::Sort.
int compareFlagDescsByTitle(QuorFlagDesc** first, QuorFlagDesc** second);
