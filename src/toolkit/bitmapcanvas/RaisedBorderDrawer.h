#pragma once

#include "toolkit/bitmapcanvas/BorderProviderBase.h"

// Light above and left, dark below and right: the rectangle stands out. The fill gets an
// outline in the caller's pen colour first, which the edges then cover.
class RaisedBorderDrawer : public BorderProviderBase
{
public:
    RaisedBorderDrawer() : BorderProviderBase(0) {}

    using BorderProviderBase::draw;
    bool draw(wxAgg2* context, const wxRealRect& rect) override;
};
