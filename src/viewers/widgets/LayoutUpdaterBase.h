#pragma once

#include "foundation/common/wxVariantHash.h"

// Told when a widget changed its own size, so that whoever lays the widgets out can follow;
// the record holds "size_diff" (old size minus new, a wxSizeEx) and "sender_id".
class LayoutUpdaterBase
{
public:
    virtual ~LayoutUpdaterBase() = default;
    virtual void UpdateLayout(wxVariantHash& changes) = 0;
};
