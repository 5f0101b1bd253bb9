#pragma once

#include "toolkit/bitmapcanvas/BorderProviderBase.h"

// Dark above and left, light below and right: the rectangle lies in the surface. No outline.
class SunkenBorderDrawer : public BorderProviderBase
{
public:
    explicit SunkenBorderDrawer(int kind = 0) : BorderProviderBase(kind) {}

    using BorderProviderBase::draw;
    bool draw(wxAgg2* context, const wxRealRect& rect) override;
};
